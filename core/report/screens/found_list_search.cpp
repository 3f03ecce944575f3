/*
 * Searches a table for records that contain one or two texts, lists the matches and lets the user
 * print the list or pick a code from it. SearchRecordTexts walks the records and has
 * FoundListFields turn each match into a line, which goes to a callback. FoundListSearch runs the
 * search function held in its Table, gathers the lines into List2 and leaves the clicked line's
 * code in PickedCode. The form either opens the table itself or works on the one its caller has
 * open, and Form_Unload ends each case differently.
 */
#include "found_list_search.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QListView>
#include <QStringList>
#include <utility>

#include "core/formats.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "found_list.h"
#include "platform/table/table.h"
#include "platform/ui/app.h"
#include "platform/ui/text_codec.h"
#include "platform/ui/vb.h"

namespace core {
namespace {

// The two numbers are equal but index different things: this one the table slots, the next one
// TagHandles.
constexpr int kSearchSlot = 1;
constexpr int kCodeTagSlot = 1;

} // namespace

namespace {

// The null entry is the place of the postcode field, whose name the constructor is given. The
// order must match kFoundListGaps, which is read with the same index.
constexpr const char* kFoundListFields[] = {"CODE",  "SEARCHKEY", "NAME",   "ADDR1", "ADDR2",
                                             "ADDR3", nullptr,     "PHONE1", "PHONE2", "FAX"};
// What goes before each field of the line.
constexpr const char* kFoundListGaps[] = {"", " ", "  ", "  ", " ", " ", " ", " ", "  ", "  "};
// The code and search key stand as stored; the fields after them right-trimmed.
constexpr size_t kTrimmedFrom = 2;

} // namespace

FoundListFields::FoundListFields(const records::Layout& layout, const char* postcodeField) {
    static_assert(std::size(kFoundListFields) == kFields && std::size(kFoundListGaps) == kFields);
    for (size_t i = 0; i < kFields; ++i) {
        const records::Field& f = layout.field(kFoundListFields[i] ? kFoundListFields[i] : postcodeField);
        // Layout positions count from 1 and string offsets from 0, so a field at position 7 is
        // read from offset 6.
        places_[i] = {static_cast<size_t>(f.position - 1), static_cast<size_t>(f.length)};
    }
}

// Fills the caller's string so that a long search can reuse one buffer.
void FoundListFields::Line(std::string_view record, std::string& line) const {
    line.clear();
    for (size_t i = 0; i < kFields; ++i) {
        line += kFoundListGaps[i];
        const Place& p = places_[i];
        // substr throws when the offset is past the end, so a record too short to reach a field
        // gives an empty value; a field that is partly there is cut off.
        std::string_view value = p.position < record.size() ? record.substr(p.position, p.length) : std::string_view();
        if (i >= kTrimmedFrom) {
            // "SMITH   " has its last non-blank at 4 and keeps 5 characters. An all-blank field
            // becomes empty, though its gap stays in the line.
            const size_t last = value.find_last_not_of(' ');
            value = last == std::string_view::npos ? std::string_view() : value.substr(0, last + 1);
        }
        line += value;
    }
}

std::string FoundListFields::Line(std::string_view record) const {
    std::string line;
    Line(record, line);
    return line;
}

// Looks through the whole text of each record, not just the listed fields, and ignores case. Both
// texts must occur, in either order. The walk starts at `firstKey` and follows the tag selected at
// the time. `found` gets a reference to a buffer that the next match overwrites, so it must copy
// what it keeps.
void SearchRecordTexts(int slot, std::string_view firstKey, std::string_view first, std::string_view second,
                       const FoundListFields& fields, const std::function<void(const std::string& line)>& found) {
    table::Data4* d = Slot(slot);
    if (!d) return;
    const std::string a = UpperCase(first);
    const std::string b = UpperCase(second);
    // Every record holds the empty text: with both boxes empty nothing is upper-cased.
    const bool matchAll = a.empty() && b.empty();
    std::string text, line;
    int rc = table::d4seek(d, firstKey);
    for (; Positioned(rc); rc = table::d4skip(d, 1)) {
        const std::string& record = table::d4recordLow(d);
        if (!matchAll) {
            UpperCaseInto(record, text);
            // An empty first text is found at offset 0, so with only the second box filled that
            // text alone decides.
            if (text.find(a) == std::string::npos) continue;
            if (!b.empty() && text.find(b) == std::string::npos) continue;
        }
        fields.Line(record, line);
        found(line);
    }
}

FoundListSearch::FoundListSearch(const char* formName, const char* caption, Table table)
    : ui::Form(formName), table_(std::move(table)) {
    SetCaption(caption);
    auto* page = new QGridLayout(this);
    auto* criteria = new QHBoxLayout;
    Label1.Add(0).SetCaption("Contains");
    Label1.Add(1).SetCaption("and");
    criteria->addWidget(Label1(0).widget());
    criteria->addWidget(Text1.Add(0).widget(), 2);
    criteria->addSpacing(12);
    criteria->addWidget(Label1(1).widget());
    criteria->addWidget(Text1.Add(1).widget(), 2);
    criteria->addSpacing(12);
    Command2.SetCaption("&Search");
    criteria->addWidget(Command2.widget());
    page->addLayout(criteria, 0, 0);
    page->addWidget(List2.widget(), 1, 0);
    auto* buttons = new QHBoxLayout;
    Command3.SetCaption("&Print Found List");
    Command1.SetCaption("Bac&k");
    Command1.SetCancel(true);
    buttons->addWidget(Command3.widget());
    buttons->addStretch(1);
    buttons->addWidget(Command1.widget());
    page->addLayout(buttons, 2, 0);
    page->setRowStretch(1, 1);
    resize(860, 480);

    Command1.On().Click = [this](int) { Unload(); };
    Command2.On().Click = [this](int) { Command2_Click(); };
    Command3.On().Click = [this](int) {
        PrintFoundList(Text1(0).Text() + " / " + Text1(1).Text(), ListLines(List2));
    };
    List2.On().Click = [this](int) { List2_Click(); };
    Text1.On().GotFocus = [this](int Index) { Text1(Index).SelectAll(); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) {
        // Enter leads from the first box to the second, and from there to the Search button.
        ui::MoveOnEnter(KeyAscii, Index == 0 ? static_cast<ui::Control*>(&Text1(1)) : &Command2);
    };
}

void FoundListSearch::Form_Load() {
    List2.SetVisible(false);
    // A non-zero flag means the caller already has the table open in the search slot; only the
    // code tag is selected then, and ownTable_ stays empty, which is how Form_Unload tells the
    // cases apart.
    if (*table_.callerFlag != 0) {
        table::d4tagSelect(Slot(kSearchSlot), TagHandles[kCodeTagSlot]);
        return;
    }
    ownTable_.emplace(std::initializer_list<int>{kSearchSlot}, std::initializer_list<int>{kCodeTagSlot});
    OpenTable(table_.name, kSearchSlot, "CODE", kCodeTagSlot);
}

void FoundListSearch::Form_Unload(int&) {
    if (ownTable_) {
        ownTable_.reset();
        return;
    }
    // The caller seeks the picked code at once, along the code tag.
    table::d4tagSelect(Slot(kSearchSlot), TagHandles[kCodeTagSlot]);
}

void FoundListSearch::Command2_Click() {
    List2.Clear();
    List2.SetVisible(true);
    ui::SetMousePointer(ui::vbHourglass);
    // The found lines go into one block shown through the list's model: as list items, fifty
    // thousand strings and items took most of a search of a whole table.
    ui::LineList::Lines lines;
    table_.search(Text1(0).Text(), Text1(1).Text(), [&lines](const std::string& line) { lines.Add(line); });
    List2.SetLines(std::move(lines));
    ui::SetMousePointer(ui::vbDefault);
}

void FoundListSearch::List2_Click() {
    // The index is negative when no line is selected, and there is no code to take.
    if (List2.ListIndex() < 0) return;
    // Depends on the line starting with a six-character code, as FoundListFields::Line writes it:
    // CODE first, with no gap before it and untrimmed.
    PickedCode = List2.List(List2.ListIndex()).substr(0, 6);
    Unload();
}

} // namespace core
