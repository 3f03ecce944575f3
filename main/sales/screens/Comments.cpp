/*
 * Lets the user keep a list of standard texts, in one of three forms chosen by CommentsMode on
 * loading. FillList shows the stored entries, each with its record number hidden at the end of the
 * row; clicking a row copies its text to the boxes and, if the user agrees, remembers that number
 * for a change or deletion. Save and Delete both take the update lock, touch the table and refill
 * the list. With no number remembered, Save adds a new entry.
 */
#include "Comments.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/record_merge.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/screens/line_editing.h"
#include "core/update_lock.h"
#include "core/user_rights.h"
#include "core/screen_seams.h"
#include "line_editor_keys.h"
#include "platform/table/table.h"
#include "platform/ui/vb.h"
#include "records/standard_texts.h"

namespace sales {
namespace {

constexpr int kSlot = 3;
// The length of one text line. A delivery instruction or comment is two of these joined, 110
// characters; a service description is one.
constexpr int kLineLength = 55;
// Where an item's record number starts: after the 110 characters of text and three blanks.
constexpr size_t kNumberColumn = 114;

} // namespace

Comments::Comments() : ui::Form("Comments") {
    SetCaption("Comments");
    // Lets the form see keys before the focused control does, which Form_KeyDown depends on.
    KeyPreview = true;

    Text1.Add(0).SetMaxLength(kLineLength);
    Text1.Add(1).SetMaxLength(kLineLength);
    for (int i = 0; i <= 3; ++i)
        Label1.Add(i);
    Label1(0).SetCaption("Comments");
    Label1(1).SetCaption("Click on Existing entry to Edit ....");
    Label1(2).SetCaption("Line 1");
    Label1(3).SetCaption("Line 2");
    Command1.SetCaption("Sa&ve");
    Command3.SetCaption("&Delete");
    Command2.SetCaption("E&xit");
    // List rows are cut up by character position, and a fixed-width font keeps their columns lined
    // up with the boxes.
    for (ui::Control* c : std::initializer_list<ui::Control*>{&Text1(0), &Text1(1), &List1})
        c->SetFontName("Courier New");
    QFont title = Label1(0).widget()->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.2);
    Label1(0).widget()->setFont(title);
    // Measured only after the font above is set, as the box and list widths are built from this
    // character width.
    const QFontMetrics fixed(Text1(0).widget()->font());
    const int charWidth = fixed.horizontalAdvance('0');
    for (int i : {0, 1})
        Text1(i).widget()->setFixedWidth(charWidth * (kLineLength + 1) + 10);
    // The text of an item is 110 characters; the record number after it need not show.
    List1.widget()->setMinimumWidth(charWidth * 112 + 30);
    List1.widget()->setMinimumHeight(260);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(14, 14, 14, 14);
    page->setSpacing(8);
    page->addWidget(Label1(0).widget());
    auto* boxes = new QGridLayout;
    boxes->setHorizontalSpacing(10);
    boxes->addWidget(Label1(2).widget(), 0, 0);
    boxes->addWidget(Text1(0).widget(), 0, 1, Qt::AlignLeft);
    boxes->addWidget(Label1(3).widget(), 1, 0);
    boxes->addWidget(Text1(1).widget(), 1, 1, Qt::AlignLeft);
    boxes->setColumnStretch(2, 1);
    page->addLayout(boxes);
    page->addWidget(Label1(1).widget());
    page->addWidget(List1.widget(), 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1.widget());
    buttons->addWidget(Command3.widget());
    buttons->addStretch(1);
    buttons->addWidget(Command2.widget());
    page->addLayout(buttons);

    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().KeyDown = [this](int Index, int& KeyCode, int Shift) { Text1_KeyDown(Index, KeyCode, Shift); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    core::LoadOnEveryClick(List1);
    List1.On().Click = [this](int) { List1_Click(); };
    Command1.On().Click = [this](int) { Command1_Click(); };
    Command3.On().Click = [this](int) { Command3_Click(); };
    Command2.On().Click = [this](int) { Unload(); };
}

void Comments::Form_Load() {
    EditLineIndex = 0;
    flag_ = "0";
    services_ = false;
    // The mode is replaced by the name of the table to open, so flag_ alone tells comments from
    // delivery instructions afterwards. The caller must set the mode again before each opening.
    if (core::CommentsMode == "Comments") {
        // Comments live in the delivery instructions' table under their own flag.
        flag_ = "1";
        core::CommentsMode = "DelivIns";
    }
    core::OpenTable(core::CommentsMode, kSlot, "DESC", kSlot);
    // The flag test keeps the comments form out of this branch; it keeps the captions given in the
    // constructor.
    if (core::CommentsMode == "DelivIns" && flag_ == "0") {
        Label1(0).SetCaption("Delivery Ins");
        SetCaption("Delivery Instructions");
    } else if (core::CommentsMode == "ServDes") {
        Label1(0).SetCaption("Service Description");
        SetCaption("Services ");
        // A service description has a single line, so the second box is hidden and the other
        // methods check services_ before using it.
        services_ = true;
        Label1(3).SetVisible(false);
        Text1(1).SetVisible(false);
    }
    FillList();
}

void Comments::Form_Unload(int&) {
    core::CloseAllTables();
}

// Rebuilds the list from the table. List1_Click takes rows apart by position, so both branches
// must produce 110 characters of text ahead of the blanks and the number.
void Comments::FillList() {
    List1.Clear();
    table::Data4* entries = core::DataHandles[kSlot];
    if (!entries) return;
    auto add = [this](const std::string& text) {
        // The number is that of the record the table stands on, so add has to run before the next
        // skip.
        const long number = table::d4recNoLow(core::DataHandles[kSlot]);
        List1.AddItem(text + "   " + std::to_string(number));
    };
    if (services_) {
        // The 55 blanks stand in for the second line: 55 + 55 + 3 puts the number at column 114,
        // the same as for the two-line texts.
        for (int rc = table::d4top(entries); rc == table::r4success; rc = table::d4skip(entries, 1))
            add(records::ServDes.get(core::GetRecord(kSlot), "DESCRIPTN") + std::string(kLineLength, ' '));
        return;
    }
    // The seek is by flag alone and may stop just past where the key would be, which r4after
    // reports. The FLAG test in the loop then ends it, either at once when the flag has no entries
    // or at the first entry of another flag.
    for (int rc = table::d4seek(entries, flag_); rc == table::r4success || rc == table::r4after;
         rc = table::d4skip(entries, 1)) {
        const std::string record = core::GetRecord(kSlot);
        if (records::DelivIns.get(record, "FLAG") != flag_) break;
        add(records::DelivIns.get(record, "DESCRIPTN"));
    }
}

void Comments::Text1_GotFocus(int Index) {
    Text1(Index).SelectAll();
}

void Comments::Text1_KeyDown(int Index, int& KeyCode, int) {
    if (services_) return;
    if (Index == 0 && KeyCode == ui::vbKeyDown) {
        // Zeroing the key marks it as used, so the box left doesn't act on it as well.
        KeyCode = 0;
        Text1(1).SetFocus();
    } else if (Index == 1 && KeyCode == ui::vbKeyUp) {
        KeyCode = 0;
        Text1(0).SetFocus();
    }
}

void Comments::Text1_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii != ui::vbKeyReturn) return;
    KeyAscii = 0;
    if (Index == 0 && !services_)
        Text1(1).SetFocus();
    else
        Command1.SetFocus();
}

void Comments::List1_Click() {
    const int index = List1.ListIndex();
    // Nothing is selected, and List must not be asked for row -1.
    if (index < 0) return;
    const std::string item = List1.List(index);
    Text1(0).SetText(core::TrimRight(item.substr(0, kLineLength)));
    if (!services_) Text1(1).SetText(core::TrimRight(item.substr(kLineLength, kLineLength)));
    // The text is already in the boxes when the question is asked. Answering No leaves the number
    // at 0, so the picked entry serves as a model and Save stores it as a new one.
    EditLineIndex = 0;
    if (core::MsgBox("Modify this entry?", ui::vbYesNo) == ui::vbYes) {
        // Columns count from 1 and substr from 0, hence the minus one: the text from offset 113
        // on, such as 27, is the record number.
        EditLineIndex = static_cast<int>(core::NumericValue(item.substr(kNumberColumn - 1)));
        // Taken after the boxes are filled, so that it holds the entry in the same padded form
        // Save will compare it with.
        loaded_ = EntryRecord();
        deletedHere_ = false;
    }
}

// Lays the entry out as a whole table record: the leading blank is the deletion mark of a live
// record, then FLAG and two padded lines, 112 characters in all. A service description has no FLAG
// and one line, 56 characters.
std::string Comments::EntryRecord() const {
    if (services_) return " " + core::PadRight(Text1(0).Text(), kLineLength);
    return " " + flag_ + core::PadRight(Text1(0).Text(), kLineLength) + core::PadRight(Text1(1).Text(), kLineLength);
}

void Comments::Command1_Click() {
    if (core::Trim(Text1(0).Text()).empty()) {
        core::MsgBox("Nothing entered!");
        return;
    }
    if (!core::UserMay(core::UserAction::Save)) return;
    core::LockUpdates();
    // LockUpdates returns nothing to test here; the lock file being open is the sign that the lock
    // was obtained. Without it nothing is written and the boxes stay as they are.
    if (!core::IsFileOpen(core::kUpdateLockFile)) return;
    bool gone = false;
    if (EditLineIndex != 0 && !deletedHere_) {
        // An entry changed in place keeps what another desk changed in it meanwhile, unless
        // changed here too; one deleted at another desk is not brought back.
        gone = core::WriteMerged(kSlot, EditLineIndex, services_ ? records::ServDes : records::DelivIns,
                                 services_ ? "" : "FLAG", loaded_, EntryRecord()) == core::MergeOutcome::Gone;
    } else {
        // New, or deleted on this screen: Save writes the shown entry (back) whole.
        core::RecordBuffer = EntryRecord();
        core::WriteRecord(kSlot, EditLineIndex);
    }
    deletedHere_ = false;
    // Released before the message box, so other desks don't wait for the user to answer it.
    core::CloseFile(core::kUpdateLockFile);
    FillList();
    core::MsgBox(gone ? core::kRecordGoneMessage : "Information Saved!");
    // The next Save starts a new entry. This also holds after the entry was found gone: its text
    // is still in the boxes, and saving again adds it.
    EditLineIndex = 0;
}

void Comments::Command3_Click() {
    if (EditLineIndex == 0) {
        core::MsgBox("No item has been selected to delete!");
        return;
    }
    if (!core::UserMay(core::UserAction::Delete)) return;
    // Asked before the lock is taken, so an unanswered question holds nobody up.
    if (core::MsgBox("Are you sure you wish to delete this item?", ui::vbYesNo) != ui::vbYes) return;
    core::LockUpdates();
    if (!core::IsFileOpen(core::kUpdateLockFile)) return;
    table::Data4* entries = core::DataHandles[kSlot];
    if (table::d4go(entries, EditLineIndex) == table::r4success) core::DeleteRecord(kSlot);
    core::CloseFile(core::kUpdateLockFile);
    // The record number is kept along with this mark. A Save straight after the deletion writes
    // the shown text back to that same number instead of merging with a deleted record.
    deletedHere_ = true;
    FillList();
}

void Comments::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    LineEntryKeyDown(KeyCode, *this, [this] { Command1_Click(); });
}

} // namespace sales
