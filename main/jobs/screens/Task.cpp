/*
 * Edits a framing task: its header boxes, one element at a time in a row of eight boxes, and a
 * list of the elements with their costs. StoreRow takes the row into TaskElements, FrameTot costs
 * the task, PutInList and ShowInfo show the result, and NextPrevTask packs it into the temp task
 * file and reads the next task to show. A typed row counts only after StoreRow, so that comes
 * before a check or a save. PickListState is shared with the pick lists: code that fills boxes
 * sets it to 3, which keeps the change handlers from opening a type-ahead list.
 */
#include "Task.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "AddFreeText.h"
#include "core/formats.h"
#include "core/screens/picklists/party_search.h"
#include "core/screens/picklists/pick_lists.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "core/screen_seams.h"
#include "main/products/product_slots.h"
#include "main/jobs/orientations.h"
#include "platform/table/table.h"
#include "platform/ui/app.h"
#include "platform/ui/dialogs.h"
#include "records/layout.h"
#include "main/jobs/task_configuration.h"
#include "main/jobs/task_costing.h"
#include "main/jobs/task_record.h"
#include "main/jobs/task_state.h"
#include "main/jobs/temp_task_file.h"

namespace jobs {
namespace {

using products::kCodeTagSlot;
using products::kGroupTagSlot;
using products::kProdGrpSlot;
using products::kProductSlot;
constexpr int kTaskSlot = 13;
// A direction that stands for a copy, not a step of 999 tasks: NextPrevTask writes the task just
// packed once more under the next number.
constexpr int kRepeat = 999;
constexpr int kColumns = 8;
// The most characters each entry box takes, by column: code 9, quantity 4, oval 1, three sizes of
// 4, matt number 1, cost 8. Place 0 is a filler, so that column i reads entry i.
constexpr int kColumnWidths[kColumns + 1] = {0, 9, 4, 1, 4, 4, 4, 1, 8};
// Light green: red 192, green 255, blue 192 (&H00BBGGRR).
constexpr std::uint32_t kFocusColour = 0x00C0FFC0;
// The matt-size label: red 255, green 224, blue 192, or white on red for a board too large.
constexpr std::uint32_t kMattColour = 0x00C0E0FF;
constexpr std::uint32_t kWhite = 0x00FFFFFF;
constexpr std::uint32_t kRed = 0x000000FF;

// NULs of a task never written show as blanks.
std::string NoNuls(std::string text) {
    std::replace(text.begin(), text.end(), '\0', ' ');
    return text;
}

std::string Upper(std::string text) {
    // The cast to unsigned char matters: toupper is undefined for the negative values that a plain
    // char above 127 can have.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A code box left empty stays empty rather than full of padding, which would leave no room to
// type into it.
// A code as its box shows it: without the blanks that pad it to its field.
std::string ShownCode(const std::string& padded) {
    // Lookups and StoreRow put the blanks back with PadRight, to 9 characters for a product or 3
    // for an instruction, so a shown code must not be used as a key as it stands.
    return core::TrimRight(padded);
}

using records::Mid;

void RestoreColour(ui::Control& c) {
    // Takes the palette the application gives this class of widget, so whatever colour was set on
    // the control goes, not just the focus colour.
    c.widget()->setPalette(QApplication::palette(c.widget()));
}

// The arrow pictures of the element and task buttons.
QImage Arrow(bool down, bool wide) {
    QImage image(wide ? 28 : 22, 22, QImage::Format_ARGB32);
    // A new QImage holds whatever was in memory, so it has to be cleared before anything is
    // painted on it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(30, 90, 170));
    p.setPen(Qt::NoPen);
    const double w = image.width();
    QPolygonF shape;
    // Picture rows count downwards, so the down arrow has its base at 6 and its point at 18, and
    // the up arrow its base at 16 and its point at 4.
    if (down)
        shape << QPointF(3, 6) << QPointF(w - 3, 6) << QPointF(w / 2, 18);
    else
        shape << QPointF(3, 16) << QPointF(w - 3, 16) << QPointF(w / 2, 4);
    p.drawPolygon(shape);
    return image;
}

} // namespace

// The order of the steps counts. The controls must exist before captions and looks reach them by
// index, and the fonts must be set before the character width is measured, since the entry row and
// the list are sized from it. The handlers are connected last, so none of them runs while the form
// is being built.
Task::Task() : ui::Form("Task") {
    SetCaption("Task Entry       <F1> Help       <F4> Product         <F8>  Toggle");
    KeyPreview = true;
    AddControls();
    SetCaptions();
    SetLooks();

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 10, 12, 10);
    page->setSpacing(8);
    LayOutHeader(*page);
    // The entry row and the lists follow the columns of the fixed-pitch headings.
    const double charWidth = ui::CharacterWidth(Label1(6));
    LayOutEntryRow(*page, charWidth);
    LayOutTaskList(*page, charWidth);
    LayOutTotals(*page);
    // The type-ahead lists float over the form under their boxes.
    for (int i : {0, 1})
        List2(i).widget()->setFixedWidth(static_cast<int>(charWidth * 70) + 30);
    ConnectEvents();
}

// Creates the members of the control arrays; an index not added here must not be used later. Text2
// starts at 1, so that its index is also the column number that Enabled and the element masks work
// with.
void Task::AddControls() {
    for (int i = 0; i <= 31; ++i)
        Label1.Add(i);
    for (int i = 0; i <= 3; ++i)
        Text1.Add(i);
    for (int i = 1; i <= kColumns; ++i)
        Text2.Add(i).SetMaxLength(kColumnWidths[i]);
    List2.Add(0);
    List2.Add(1);
    for (int i = 0; i <= 2; ++i)
        Command2.Add(i);
    for (int i = 0; i <= 3; ++i)
        Image1.Add(i);
    for (int i = 0; i <= 2; ++i)
        Command3.Add(i);
}

void Task::SetCaptions() {
    Label1(1).SetCaption("Product Code");
    Label1(0).SetCaption("Description");
    Label1(2).SetCaption("Group");
    Label1(12).SetCaption("Fixed Price");
    Label1(13).SetCaption("W'sale");
    Label1(16).SetCaption("Ex");
    Label1(14).SetCaption("Trade");
    Label1(17).SetCaption("Ex");
    Label1(7).SetCaption("EACH");
    Label1(31).SetCaption("Hanging Option");
    Label1(30).SetCaption("o/all:top");
    Label1(28).SetCaption("Task");
    Label1(3).SetCaption("Element");
    Label1(6).SetCaption("Prod Code   Qty    Oval   Top    Bot    Side   MB#   Cost");
    Label1(9).SetCaption(
        "No Task                Product   Qty  Ov  Frame Size   MB Material Labour    Item      ");
    Label1(15).SetCaption(
        "   Compomemt           Code           YN Top Bot  Side #   Cost     Cost     Cost");
    Label1(27).SetCaption("TOTAL");
    Label1(19).SetCaption(" Price Ex");
    Label1(21).SetCaption(" GST");
    Label1(23).SetCaption(" Price Inc");
    Label1(25).SetCaption(" Cost");
    Text1(0).SetMaxLength(9);
    Text1(1).SetMaxLength(32);
    Text1(2).SetMaxLength(8);
    Text1(3).SetMaxLength(8);
    // Both price boxes get the same alignment and tip because either may be the one in use:
    // Form_Load shows one of them by price level.
    for (int i : {2, 3}) {
        Text1(i).SetAlignment(1);
        Text1(i).SetToolTipText("For EACH . Total price = This value  x Quantity for task");
    }
    Combo1.SetStyle(ui::ComboBox::DropDownList);
    // The entries sort themselves as they are added, so a group's place in the list says nothing
    // about its place in the table. It has to be found by the four-character code at the front of
    // the entry.
    Combo1.SetSorted(true);
    Combo2.SetStyle(ui::ComboBox::DropDownList);
    Combo2.SetToolTipText("Hanging Option");
    Check1.SetCaption("Get Original details");
    Check1.SetToolTipText("Will get task details from original job- task when the  focus is changed  from "
                          "the Product code field");
    Command2(0).SetCaption("&Element");
    Command2(0).SetToolTipText("to Next  Element of Task (PageDown)");
    Command2(1).SetCaption("Elemen&t");
    Command2(1).SetToolTipText("to Previous  Element of Task (PageUp)");
    Command2(2).SetCaption("Delete Element");
    Command2(2).SetToolTipText("Will delete information in highlighted element");
    Command3(0).SetCaption("&Next Task");
    Command3(1).SetCaption("&Prev Task");
    Command3(2).SetCaption("&Repeat Task");
    Command3(2).SetToolTipText(
        "Create new task identical to previous task  .. will replace the next task if present!!");
    Command1.SetCaption("E&xit");
    Image1(0).SetPicture(Arrow(true, false));
    Image1(0).SetToolTipText("to Next  Element of Task (PageDown)");
    Image1(1).SetPicture(Arrow(false, false));
    Image1(1).SetToolTipText("to Previous  Element of Task (PageUp)");
    Image1(2).SetPicture(Arrow(true, true));
    Image1(2).SetToolTipText("Next Task");
    Image1(3).SetPicture(Arrow(false, true));
    Image1(3).SetToolTipText("Prev Task");
}

void Task::SetLooks() {
    // Fixed-pitch texts: the entry row under its heading, the element list under its two.
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &Label1(6), &Label1(9), &Label1(15), &List1, &List2(0), &List2(1), &Label1(30), &Label1(11)}) {
        c->SetFontName("Courier New");
        c->SetFontSize(8.25);
    }
    for (int i = 1; i <= kColumns; ++i) {
        Text2(i).SetFontName("Courier New");
        Text2(i).SetFontSize(8.25);
    }
    for (int i : {0, 1}) {
        List2(i).SetStyle(ui::ListBox::Checkbox);
        List2(i).SetVisible(false);
        // A pick is a click on the list: the code box keeps the focus until the pick moves it.
        List2(i).widget()->setFocusPolicy(Qt::NoFocus);
    }
    // Labels that are filled while the form runs start out blank. Label 30 keeps its heading until
    // a costing returns an overall size to show.
    for (int i : {4, 8, 10, 11, 20, 22, 24, 26, 29, 30})
        Label1(i).SetCaption(i == 30 ? "o/all:top" : "");
    Label1(8).SetFontBold(true);
    Label1(4).SetFontBold(true);
    Label1(29).SetFontBold(true);
    Label1(27).SetFontBold(true);
    for (int i : {20, 22, 24, 26}) {
        Label1(i).SetAlignment(1);
        Label1(i).widget()->setMinimumWidth(80);
    }
    Label1(11).SetBackColor(kMattColour);
    // Labels 5 and 18 are created with the others but have no place in a layout, so they are
    // hidden instead of lying loose on the form.
    for (int i : {5, 18})
        Label1(i).SetVisible(false);
}

void Task::LayOutHeader(QVBoxLayout& page) {
    auto* header = new QGridLayout;
    header->setHorizontalSpacing(8);
    header->setVerticalSpacing(6);
    header->addWidget(Label1(1).widget(), 0, 0);
    header->addWidget(Text1(0).widget(), 0, 1);
    header->addWidget(Label1(0).widget(), 0, 2);
    header->addWidget(Text1(1).widget(), 0, 3, 1, 3);
    header->addWidget(Label1(28).widget(), 0, 6, Qt::AlignRight);
    header->addWidget(Label1(29).widget(), 0, 7);
    header->addWidget(Label1(2).widget(), 1, 0);
    header->addWidget(Combo1.widget(), 1, 1, 1, 3);
    header->addWidget(Label1(31).widget(), 1, 4, Qt::AlignRight);
    header->addWidget(Combo2.widget(), 1, 5);
    header->addWidget(Check1.widget(), 1, 6, 1, 2);
    // The wholesale and the trade controls share one line. Form_Load hides one set, and as a
    // hidden widget takes no room in a layout, the line closes up around the other.
    auto* fixed = new QHBoxLayout;
    fixed->setSpacing(6);
    fixed->addWidget(Label1(12).widget());
    for (int i : {13})
        fixed->addWidget(Label1(i).widget());
    fixed->addWidget(Text1(2).widget());
    fixed->addWidget(Label1(16).widget());
    fixed->addWidget(Label1(14).widget());
    fixed->addWidget(Text1(3).widget());
    fixed->addWidget(Label1(17).widget());
    fixed->addWidget(Label1(7).widget());
    fixed->addStretch(1);
    header->addLayout(fixed, 2, 0, 1, 4);
    header->addWidget(Label1(30).widget(), 2, 4, 1, 4);
    Text1(0).widget()->setFixedWidth(110);
    Text1(1).widget()->setMinimumWidth(300);
    Text1(2).widget()->setFixedWidth(80);
    Text1(3).widget()->setFixedWidth(80);
    Combo1.widget()->setMinimumWidth(300);
    Combo2.widget()->setMinimumWidth(170);
    header->setColumnStretch(3, 1);
    page.addLayout(header);

    auto* elementLine = new QHBoxLayout;
    elementLine->setSpacing(8);
    elementLine->addWidget(Label1(3).widget());
    elementLine->addWidget(Label1(4).widget());
    elementLine->addWidget(Label1(8).widget());
    elementLine->addStretch(1);
    elementLine->addWidget(Label1(11).widget());
    Label1(4).widget()->setMinimumWidth(24);
    Label1(8).widget()->setMinimumWidth(150);
    Label1(11).widget()->setMinimumWidth(230);
    page.addLayout(elementLine);
}

void Task::LayOutEntryRow(QVBoxLayout& page, double charWidth) {
    // The entry boxes sit under the words of their heading: each starts where its word does.
    constexpr int kHeadingStarts[kColumns + 2] = {0, 0, 12, 19, 26, 33, 40, 47, 53, 64};
    auto* rowBlock = new QVBoxLayout;
    rowBlock->setSpacing(2);
    rowBlock->addWidget(Label1(6).widget());
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    for (int i = 1; i <= kColumns; ++i) {
        const int left = static_cast<int>(std::lround(charWidth * kHeadingStarts[i]));
        const int right = static_cast<int>(std::lround(charWidth * kHeadingStarts[i + 1]));
        // The 2 taken off is the row's spacing, so the next box starts right at its word. With
        // characters 7 pixels wide the quantity box runs from 12 * 7 = 84 to 19 * 7 = 133 and is
        // 47 wide. The last start, 64, is only the right edge of the cost box. A change to the
        // heading's blanks needs the same change in kHeadingStarts.
        Text2(i).widget()->setFixedWidth(right - left - 2);
        row->addWidget(Text2(i).widget());
    }
    row->addStretch(1);
    rowBlock->addLayout(row);
    rowBlock->addWidget(Label1(10).widget());
    auto* entry = new QHBoxLayout;
    entry->addLayout(rowBlock, 1);
    auto* elementButtons = new QGridLayout;
    elementButtons->setHorizontalSpacing(6);
    elementButtons->setVerticalSpacing(4);
    elementButtons->addWidget(Image1(0).widget(), 0, 0);
    elementButtons->addWidget(Command2(0).widget(), 0, 1);
    elementButtons->addWidget(Image1(1).widget(), 1, 0);
    elementButtons->addWidget(Command2(1).widget(), 1, 1);
    elementButtons->addWidget(Command2(2).widget(), 0, 2);
    entry->addLayout(elementButtons);
    page.addLayout(entry);
}

void Task::LayOutTaskList(QVBoxLayout& page, double charWidth) {
    auto* listBlock = new QVBoxLayout;
    listBlock->setSpacing(0);
    listBlock->addWidget(Label1(9).widget());
    listBlock->addWidget(Label1(15).widget());
    listBlock->addWidget(List1.widget(), 1);
    List1.widget()->setMinimumSize(static_cast<int>(charWidth * 84) + 24, 330);
    page.addLayout(listBlock, 1);
}

void Task::LayOutTotals(QVBoxLayout& page) {
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    bottom->addWidget(Label1(27).widget());
    // The odd labels are the captions, the even ones the amounts that ShowInfo fills in.
    for (int i : {19, 20, 21, 22, 23, 24, 25, 26})
        bottom->addWidget(Label1(i).widget());
    bottom->addStretch(1);
    bottom->addWidget(Image1(3).widget());
    bottom->addWidget(Command3(1).widget());
    bottom->addWidget(Command3(0).widget());
    bottom->addWidget(Image1(2).widget());
    bottom->addSpacing(8);
    bottom->addWidget(Command3(2).widget());
    bottom->addSpacing(16);
    bottom->addWidget(Command1.widget());
    page.addLayout(bottom);
}

void Task::ConnectEvents() {
    Text1.On().Change = [this](int Index) { Text1_Change(Index); };
    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
    // While the group list has the focus, 5 turns off the focus handlers of the entry row. It also
    // keeps PageUp and PageDown from changing the element, since Form_KeyDown acts on them only at
    // 0.
    Combo1.On().GotFocus = [this](int) { PickListState = 5; };
    Combo1.On().LostFocus = [this](int) { PickListState = 0; };
    Combo1.On().KeyPress = [this](int, int& KeyAscii) {
        if (KeyAscii != ui::vbKeyReturn) return;
        KeyAscii = 0;
        Text2(1).SetFocus();
    };
    Text2.On().Change = [this](int Index) { Text2_Change(Index); };
    Text2.On().GotFocus = [this](int Index) { Text2_GotFocus(Index); };
    Text2.On().KeyDown = [this](int Index, int& KeyCode, int Shift) { Text2_KeyDown(Index, KeyCode, Shift); };
    Text2.On().KeyPress = [this](int Index, int& KeyAscii) { Text2_KeyPress(Index, KeyAscii); };
    Text2.On().LostFocus = [this](int Index) { Text2_LostFocus(Index); };
    // A click on an entry's text picks it just as a tick does. List2_ItemCheck hides the list when
    // it is done, so a further event for the same pick finds it hidden and does nothing.
    List2.On().Click = [this](int Index) {
        if (List2(Index).ListIndex() >= 0) List2_ItemCheck(Index, List2(Index).ListIndex());
    };
    List2.On().ItemCheck = [this](int Index, int Item) { List2_ItemCheck(Index, Item); };
    List1.On().Click = [this](int) { List1_Click(); };
    Command2.On().Click = [this](int Index) { Command2_Click(Index); };
    Image1.On().MouseDown = [this](int Index, int, int, int, int) { Image1_Click(Index); };
    Command3.On().Click = [this](int Index) { Command3_Click(Index); };
    Command1.On().Click = [this](int) { Unload(); };
}

// The type-ahead lists are in no layout, so their places are worked out again whenever the form
// changes size: the lower left corner of the box, in the form's own coordinates. Raising them
// keeps them above the widgets they cover.
void Task::Form_Resize() {
    auto place = [this](ui::ListBox& list, ui::TextBox& under) {
        const QPoint at = under.widget()->mapTo(this, QPoint(0, under.widget()->height()));
        list.widget()->move(at);
        list.widget()->raise();
    };
    place(List2(0), Text1(0));
    place(List2(1), Text2(1));
}

// --- start-up ------------------------------------------------------------------------------

void Task::Form_Load() {
    if (OrientationNames[1].empty()) LoadOrientations();
    Combo2.Clear();
    // Names 1 to 12 become list places 0 to 11, so the list index is one less than the number of
    // the name.
    for (size_t k = 1; k <= 12; ++k)
        Combo2.AddItem(OrientationNames[k]);
    TaskFormLoaded = 1;
    HeaderHasFocus = 1;
    // The groups and the element lines must be in place before NextPrevTask below, which selects
    // the task's group and costs and lists its elements.
    FillGroups();
    LoadFormulaRecord();
    elements_ = ReadTaskElements();
    // Just one fixed-price box is shown: wholesale at price level 0, trade at any other.
    // FixedPriceBox makes the same test, so the two must change together.
    const bool trade = core::PriceLevel != 0;
    for (ui::Control* c : std::initializer_list<ui::Control*>{&Label1(14), &Label1(17), &Text1(3)})
        c->SetVisible(trade);
    for (ui::Control* c : std::initializer_list<ui::Control*>{&Label1(13), &Label1(16), &Text1(2)})
        c->SetVisible(!trade);
    if (CurrentTaskNo == 0) CurrentTaskNo = 1;
    PickListState = 3;
    // A false return means that the costing failed and the form has been told to close, so nothing
    // more is loaded.
    if (!NextPrevTask(0, 0)) return;
    if (!PutInList()) return;
    PickListState = 0;
}

void Task::FillGroups() {
    Combo1.Clear();
    table::Data4* groups = core::DataHandles[kProdGrpSlot];
    for (int rc = table::d4top(groups); rc == 0; rc = table::d4skip(groups, 1)) {
        const std::string group = core::GetRecord(kProdGrpSlot);
        // The four-character code must stay at the front of the entry: SelectGroup and the search
        // below compare just those characters.
        Combo1.AddItem(Mid(group, 2, 4) + " " + Mid(group, 6, 30));
    }
    if (Combo1.ListCount() == 0) return;
    auto place = [this](const std::string& group) {
        for (int i = 0; i < Combo1.ListCount(); ++i)
            if (Combo1.List(i).substr(0, 4) == group) return i;
        return -1;
    };
    int noted = place(Mid(TaskBuffer, 53, 4));
    if (noted <= 0) noted = place(DefaultProductGroup());
    // When no group is found the place is -1, and max turns it into 0, the first entry. So a list
    // with entries is not left without a choice.
    Combo1.SetListIndex(std::max(noted, 0));
}

// A group that is not in the list leaves the earlier choice standing.
void Task::SelectGroup(const std::string& group) {
    for (int i = 0; i < Combo1.ListCount(); ++i) {
        if (Combo1.List(i).substr(0, 4) == group) {
            Combo1.SetListIndex(i);
            return;
        }
    }
}

std::string Task::GroupEntry() const {
    return Combo1.ListIndex() >= 0 ? Combo1.List(Combo1.ListIndex()) : std::string();
}

ui::TextBox& Task::FixedPriceBox() {
    return core::PriceLevel != 0 ? Text1(3) : Text1(2);
}

// --- elements -------------------------------------------------------------------------------

bool Task::Enabled(int column) const {
    // Bit column - 1 of the element's mask opens a column: a mask of 5, binary 101, opens columns
    // 1 and 3. An element beyond the mask table or beyond kElements gets mask 0, which shuts every
    // column. A negative element turns into a huge size_t and fails the size test as well. The
    // column must be 1 or more, since a shift by a negative count is undefined.
    const auto element = static_cast<size_t>(CurrentElement);
    const int mask = element < elements_.ElementMasks.size() && CurrentElement <= kElements
                         ? elements_.ElementMasks[element]
                         : 0;
    return (mask >> (column - 1) & 1) != 0;
}

// The first enabled column from `column` on, 0 when there is none up to column 8.
int Task::EnabledColumnFrom(int column) const {
    for (int j = column; j <= kColumns; ++j)
        if (Enabled(j)) return j;
    return 0;
}

// Copies the row into the component of CurrentElement, so it has to run before CurrentElement
// changes. The code is padded to its 9 characters and an empty oval box is stored as one blank,
// which keeps the fields at their fixed widths. Material and labour are not touched.
void Task::StoreRow() {
    TaskComponent& c = TaskElements[static_cast<size_t>(std::clamp(CurrentElement, 0, kElements))];
    c.CompCode = core::PadRight(Text2(1).Text(), 9);
    c.CompQty = core::ParseInt(Text2(2).Text());
    c.CompTop = core::ParseInt(Text2(4).Text());
    c.CompBottom = core::ParseInt(Text2(5).Text());
    c.CompSide = core::ParseInt(Text2(6).Text());
    c.CompMattNo = core::ParseInt(Text2(7).Text());
    const std::string oval = Text2(3).Text();
    c.CompFlag = oval.empty() ? " " : oval.substr(0, 1);
    c.CompCost = core::NumericValue(Text2(8).Text());
}

// Shows element n in the row. For a normal n the old row is stored and costed first, while
// CurrentElement still names it. With -1 a task has just been read and the boxes still hold a row
// of the one before, so storing them would overwrite the new task's element; that step is left out
// and element 1 is shown.
void Task::NextElem(int n) {
    if (n != -1) {
        StoreRow();
        if (!PutInList()) return;
    }
    PickListState = 3;
    CurrentElement = n == -1 ? 1 : n;
    const TaskComponent& c = TaskElements[static_cast<size_t>(std::clamp(CurrentElement, 0, kElements))];
    Text2(1).SetText(core::Trim(NoNuls(c.CompCode)));
    Text2(2).SetText(std::to_string(c.CompQty));
    Text2(3).SetText(NoNuls(c.CompFlag));
    Text2(4).SetText(std::to_string(c.CompTop));
    Text2(5).SetText(std::to_string(c.CompBottom));
    Text2(6).SetText(std::to_string(c.CompSide));
    Text2(7).SetText(std::to_string(c.CompMattNo));
    Text2(8).SetText(core::GeneralNumber(c.CompCost));
    // Numbers of 0 show as empty boxes. The whole text is compared, so 10 or 0.5 stays as it is.
    for (int i = 1; i <= kColumns; ++i)
        if (core::Trim(Text2(i).Text()) == "0") Text2(i).SetText("");
    PickListState = 0;
    ShowInfo();
    // Selecting a line from code can raise the list's Click, and List1_Click would call NextElem
    // again; the flag breaks that circle. List places count from 0, so element 5 is place 4.
    ListClickQuiet = 1;
    List1.SetListIndex(CurrentElement - 1);
    ListClickQuiet = 0;
    // With -1 the focus is left to the caller: Command3_Click, for one, puts it into the product
    // code box.
    if (n != -1) Text2(1).SetFocus();
}

// Costs the task and then builds the list anew, in that order because the lines show the amounts
// the components hold after the costing. Clearing the list loses the selected line, which NextElem
// sets again. On false the form is closing and the caller must stop.
bool Task::PutInList() {
    if (!FrameTot(1)) return false;
    ListClickQuiet = 1;
    List1.Clear();
    const int count = std::min(elements_.ElementCount, kElements);
    for (int k = 1; k <= count; ++k) {
        const TaskComponent& c = TaskElements[static_cast<size_t>(k)];
        using core::FormatIntBlank;
        using core::FormatMoney;
        // The widths must stay in step with the two headings, Label1(9) and Label1(15). Besides
        // the element's name a line takes 64 characters, of which the three amounts at the end
        // have 9 each.
        std::string line = FormatIntBlank(k, 2) + " " + elements_.ElementNames[static_cast<size_t>(k)] + " " +
                           core::PadRight(c.CompCode, 9) + " " + FormatIntBlank(c.CompQty, 4) + " " +
                           core::PadRight(c.CompFlag, 1) + " " + FormatIntBlank(c.CompTop, 4) + " " +
                           FormatIntBlank(c.CompBottom, 4) + " " + FormatIntBlank(c.CompSide, 4) + " " +
                           FormatIntBlank(c.CompMattNo, 1) + FormatMoney(c.CompMaterial, 9) +
                           FormatMoney(c.CompLabour, 9) + FormatMoney(c.CompCost, 9);
        List1.AddItem(NoNuls(line));
    }
    ListClickQuiet = 0;
    return true;
}

// Fills the labels for the current task and element. The prices are those of the last costing that
// worked, so it has to run after FrameTot to show new figures. It also looks up the code in the
// row, which replaces core::RecordBuffer.
void Task::ShowInfo() {
    Label1(29).SetCaption(std::to_string(CurrentTaskNo));
    Label1(4).SetCaption(std::to_string(CurrentElement));
    const auto element = static_cast<size_t>(std::clamp(CurrentElement, 0, kMostElementLines));
    Label1(8).SetCaption(elements_.ElementNames[element]);

    const double q = CurrentTaskNo >= 1 && CurrentTaskNo <= records::kMaxTasks
                         ? TaskQuantities[static_cast<size_t>(CurrentTaskNo)]
                         : 0;
    auto level = [this](int k) { return prices_.AtLevel(core::PriceLevel, k); };
    // Cost and prices are held for one item and multiplied by the task's quantity here: a quantity
    // of 3 at a cost of 40 shows 120. A task number out of range counts as quantity 0.
    Label1(26).SetCaption(core::FormatMoney(q * JobTaskTotals[1], 8));
    Label1(20).SetCaption(core::FormatMoney(q * level(1), 8));
    Label1(22).SetCaption(core::FormatMoney(q * level(3), 8));
    Label1(24).SetCaption(core::FormatMoney(q * level(2), 8));

    const std::string code = Text2(1).Text();
    // There are three kinds of code. Z at element 16 stands for the free text, other codes at
    // elements 15 and 16 are three-character special instructions, and the rest are nine-character
    // product codes.
    if (CurrentElement == 16 && core::TrimRight(code) == "Z") {
        Label1(10).SetCaption(FreeText);
    } else if (CurrentElement == 15 || CurrentElement == 16) {
        core::FindRecord(core::PadRight(Upper(code), 3), kSpecInstTaskSlot);
        Label1(10).SetCaption(Mid(core::RecordBuffer, 5, 54));
    } else {
        core::FindRecord(core::PadRight(Upper(code), 9), kProductSlot);
        const std::string description = Mid(core::RecordBuffer, 15, 32);
        Label1(10).SetCaption(description);
        // Here the product's description goes only into an empty box, so a typed one stays.
        // LeaveCodeColumn is different: for element 1 it replaces whatever is there.
        if (CurrentElement == 1 && core::TrimRight(Text1(1).Text()).empty())
            Text1(1).SetText(core::TrimRight(description));
    }
}

// Gathers the header boxes, has the task costed and shows the matt and overall labels. The input
// holds no elements, so a typed row must have gone into TaskElements through StoreRow first. When
// the costing fails, prices_ keeps its former values, the form starts to close and the result is
// false.
bool Task::FrameTot(int show) {
    FrameTotInput input;
    input.productCode = Text1(0).Text();
    input.description = Text1(1).Text();
    input.groupEntry = GroupEntry();
    input.typedWholesale = core::NumericValue(Text1(2).Text());
    input.typedTrade = core::NumericValue(Text1(3).Text());
    input.elementCount = std::min(elements_.ElementCount, kElements);
    // The namespace has to be written out: inside the class the plain name means this method, not
    // the free function.
    const FrameTotResult result = jobs::FrameTot(input, show);
    if (result.ok) prices_ = result.prices;
    if (result.mattShown) {
        Label1(11).SetCaption(result.mattCaption);
        if (result.mattOversize) {
            Label1(11).SetBackColor(kRed);
            Label1(11).SetForeColor(kWhite);
        } else {
            Label1(11).SetBackColor(kMattColour);
            // An oversize board before this one left the text white, so the usual text colour has
            // to come back together with the background.
            QPalette p = Label1(11).widget()->palette();
            p.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::ButtonText));
            Label1(11).widget()->setPalette(p);
        }
    }
    if (result.overallShown) Label1(30).SetCaption(result.overallCaption);
    if (!result.ok) {
        CloseAfterFault();
        return false;
    }
    return true;
}

// faultClosing_ makes Form_QueryUnload let the form go without checking or saving, as a save would
// run the failed costing again. unloading_ is set while Form_QueryUnload saves: the form is
// closing already then, and a second Unload must not start inside the first.
void Task::CloseAfterFault() {
    faultClosing_ = true;
    if (!unloading_) Unload();
}

// --- the entry row --------------------------------------------------------------------------

void Task::Text2_GotFocus(int Index) {
    if (PickListState == 5) return;
    HeaderHasFocus = 0;
    // The focus passes over columns that the element leaves out: with only 1, 2 and 8 open,
    // arriving at 3 moves on to 8. When no open column is left, the next element is shown, and
    // NextElem puts the focus in its code box. On the last element the focus stays where it is.
    int j = EnabledColumnFrom(Index);
    if (j == Index) {
        Text2(j).SetBackColor(kFocusColour);
    } else if (j == 0) {
        if (CurrentElement < kElements) NextElem(CurrentElement + 1);
        j = 1;
    } else {
        Text2(j).SetBackColor(kFocusColour);
        Text2(j).SetFocus();
    }
    Text2(j).SelectAll();
}

// Enter goes to the next column, and Text2_GotFocus then skips those that are shut. From the cost
// box, or when no column from here on is open, it goes to the next element's code; on the last
// element it does nothing more. Setting KeyAscii to 0 swallows the key.
void Task::Text2_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii != ui::vbKeyReturn) return;
    KeyAscii = 0;
    int j = EnabledColumnFrom(Index);
    if (j == 0) j = kColumns;
    if (j < kColumns) {
        Text2(j + 1).SetFocus();
    } else if (CurrentElement < kElements) {
        NextElem(CurrentElement + 1);
        Text2(1).SetFocus();
    }
}

void Task::Text2_KeyDown(int Index, int& KeyCode, int Shift) {
    // Tab walks the row as Enter does, on from the cost box to the next element's code; Shift+Tab
    // walks it back as Left does (the previous box may be one the element leaves out, whose got
    // focus would send the focus forward again).
    const bool tab = KeyCode == ui::vbKeyTab && Shift == 0;
    const bool backTab = KeyCode == ui::vbKeyTab && Shift == ui::vbShiftMask;
    if (tab && Index == kColumns && CurrentElement < kElements) {
        KeyCode = 0;
        NextElem(CurrentElement + 1);
        Text2(1).SetFocus();
    } else if ((KeyCode == ui::vbKeyLeft || KeyCode == ui::vbKeyUp || backTab) && Index >= 2) {
        // Looks for an open column to the left: from 8 with 3 to 7 shut it stops at 2. Column 1
        // ends the search whatever its mask says. Going right needs no such search, as
        // Text2_GotFocus moves the focus on by itself.
        int j = Index - 1;
        while (j > 1 && !Enabled(j))
            --j;
        KeyCode = 0;
        Text2(j).SetFocus();
    } else if ((KeyCode == ui::vbKeyRight || KeyCode == ui::vbKeyDown) && Index <= kColumns - 1) {
        KeyCode = 0;
        Text2(Index + 1).SetFocus();
    }
}

void Task::Text2_LostFocus(int Index) {
    RestoreColour(Text2(Index));
    if (PickListState == 5) return;
    if (PickListState == 4) {
        Text2(kColumns).SetFocus();
        return;
    }
    if (Index == 1) {
        LeaveCodeColumn();
    } else if (Index == 3) {
        std::string oval = Upper(Text2(3).Text());
        // In an open oval box anything but Y counts as N, an empty box too. A shut box is not
        // given an N.
        if (Enabled(3) && oval != "Y") oval = "N";
        Text2(3).SetText(oval);
    } else if (Index != kColumns) {
        // Only digits are kept, so 12a becomes 12. The cost box does not come this way, because
        // StoreRow reads it with NumericValue and it may hold decimals.
        std::string digits;
        for (char c : Text2(Index).Text())
            if (c >= '0' && c <= '9') digits += c;
        // A quantity left empty becomes 1, but only where the element uses a quantity at all.
        if (Index == 2 && digits.empty() && Enabled(2)) digits = "1";
        // The quantity of element 1 is that of the whole task. It is noted at once because
        // ShowInfo multiplies the totals by it.
        if (Index == 2 && CurrentElement == 1 && CurrentTaskNo >= 1 && CurrentTaskNo <= records::kMaxTasks)
            TaskQuantities[static_cast<size_t>(CurrentTaskNo)] = core::ParseInt(digits);
        Text2(Index).SetText(digits);
    }
}

// Tidies and looks up the code when the box is left, and also after a pick from the list. State 3
// keeps the new text from opening the list again. An unknown code stays in the box and changes
// neither cost nor description; CheckTask reports it when the task is to be saved.
void Task::LeaveCodeColumn() {
    PickListState = 3;
    if (CurrentElement == 15 || CurrentElement == 16) {
        const std::string code = Upper(core::PadRight(Text2(1).Text(), 3));
        Text2(1).SetText(ShownCode(code));
        if (code == "Z  ") {
            // A free text typed into the first instruction is filed under the second.
            CurrentElement = 16;
            ShowFreeText();
        } else if (core::FindRecord(code, kSpecInstTaskSlot) == 0) {
            Label1(10).SetCaption(Mid(core::RecordBuffer, 5, 54));
            // The instruction's own price goes into the cost box, over anything typed there
            // before.
            Text2(8).SetText(core::TrimRight(Mid(core::RecordBuffer, 59, 8)));
        }
    } else if (CurrentElement != 20 && CurrentElement != 21) {
        const std::string code = Upper(core::PadRight(Text2(1).Text(), 9));
        Text2(1).SetText(ShownCode(code));
        if (core::FindRecord(code, kProductSlot) == 0) {
            const std::string description = Mid(core::RecordBuffer, 15, 32);
            Label1(10).SetCaption(description);
            if (CurrentElement == 1) Text1(1).SetText(core::TrimRight(description));
        }
    }
    List2(1).SetVisible(false);
    PickListState = 0;
}

// While the box is open, 5 keeps the entry row's focus handlers still as the focus leaves and
// comes back. LeaveCodeColumn, which calls this, sets the state to 0 afterwards.
void Task::ShowFreeText() {
    PickListState = 5;
    AddFreeText box(*this);
    ui::ShowModal(box);
    Label1(10).SetCaption(FreeText);
}

// Offers matching entries while a code is typed: products, or instructions at elements 15 and 16.
// A lone Z at element 16 means free text and needs no list. State 2 after the call tells that an
// entry was taken, its text being in PickedText; the state is then set back to 0.
void Task::Text2_Change(int Index) {
    if (Index != 1 || PickListState == 3) return;
    const std::string text = Text2(1).Text();
    bool productPicked = false;
    if (CurrentElement != 15 && CurrentElement != 16) {
        productPicked = core::ProductPickList(text, List2(1), 4, &Text2(1));
    } else if (CurrentElement == 16 && (text == "Z" || text == "z")) {
        Label1(10).SetCaption(FreeText);
        return;
    } else {
        core::ServicePickList(text, List2(1), 1, &Text2(1), &Text2(8));
    }
    if (PickListState == 2) {
        Label1(10).SetCaption(core::PickedText);
        PickListState = 0;
        if (productPicked) Text2(2).SetFocus();
    }
}

// Carries out a pick from either list. Events from a hidden list, during state 3 or for a place
// outside the list are dropped. The code is cut from the front of the entry, 3 characters for an
// instruction and 9 for a product, and the same method that runs on leaving the box looks it up
// and fills in the rest.
void Task::List2_ItemCheck(int Index, int Item) {
    if (!List2(Index).Visible() || PickListState == 3 || Item < 0 || Item >= List2(Index).ListCount())
        return;
    const std::string entry = List2(Index).List(Item);
    PickListState = 3;
    if (Index == 1) {
        Text2(1).SetText(entry.substr(0, CurrentElement == 15 || CurrentElement == 16 ? 3 : 9));
        LeaveCodeColumn();
        Text2(2).SetFocus();
    } else {
        Text1(0).SetText(entry.substr(0, 9));
        LeaveProductCode();
        Text1(1).SetFocus();
    }
    List2(Index).SetVisible(false);
    PickListState = 0;
}

void Task::List1_Click() {
    // The flag is 1 while PutInList or NextElem work on the list, and such a click is not the
    // user's.
    if (ListClickQuiet == 1 || List1.ListIndex() < 0) return;
    // The place is read before the call, because NextElem clears the list and builds it again.
    // Place 0 is element 1.
    NextElem(List1.ListIndex() + 1);
    if (CurrentElement == 16 && core::TrimRight(Text2(1).Text()) == "Z") {
        PickListState = 5;
        AddFreeText box(*this);
        ui::ShowModal(box);
        Label1(10).SetCaption(FreeText);
    }
}

// Steps to the next or previous element, or empties the current one. For the delete button n stays
// the same, so NextElem stores the emptied boxes over the element, costs the task again and shows
// it blank. A step before 1 or past kElements does nothing.
void Task::Command2_Click(int Index) {
    List2(1).SetVisible(false);
    int n = CurrentElement;
    if (Index == 0) {
        n = CurrentElement + 1;
    } else if (Index == 1) {
        n = CurrentElement - 1;
    } else {
        for (int i = 1; i <= kColumns; ++i)
            Text2(i).SetText("");
    }
    if (n >= 1 && n <= kElements) NextElem(n);
}

// Pictures 0 and 1 act as the element buttons. Pictures 2 and 3 become indexes 0 and 1 of the task
// buttons, next and previous.
void Task::Image1_Click(int Index) {
    if (Index <= 1)
        Command2_Click(Index);
    else
        Command3_Click(Index - 2);
}

// --- the header -----------------------------------------------------------------------------

void Task::Text1_Change(int Index) {
    if (Index != 0 || PickListState == 3) return;
    core::ProductPickList(Text1(0).Text(), List2(0), 3, &Text1(0));
    // State 2 means that an entry was taken. Moving the focus on runs LeaveProductCode through the
    // lost-focus handler, and that looks the product up and sets the state back to 0.
    if (PickListState == 2) Text1(1).SetFocus();
}

void Task::Text1_GotFocus(int Index) {
    // ProductSearch goes by this flag: a product found with F4 goes into the header while it is 1,
    // and into the entry row after Text2_GotFocus has set it to 0.
    HeaderHasFocus = 1;
    Text1(Index).SelectAll();
    Text1(Index).SetBackColor(kFocusColour);
}

// Enter leads from the product code to the description and on to the group, whose own handler
// leads to the entry row. In the price boxes it is left alone.
void Task::Text1_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii != ui::vbKeyReturn) return;
    if (Index == 0) {
        KeyAscii = 0;
        Text1(1).SetFocus();
    } else if (Index == 1) {
        KeyAscii = 0;
        Combo1.SetFocus();
    }
}

void Task::Text1_LostFocus(int Index) {
    RestoreColour(Text1(Index));
    if (Index == 0) LeaveProductCode();
}

// Turns the code to capitals and, when the product exists, takes over its description and group.
// An unknown code changes nothing else. With the check box ticked, the product's template task
// then replaces the whole task.
void Task::LeaveProductCode() {
    PickListState = 3;
    const std::string code = Upper(core::PadRight(Text1(0).Text(), 9));
    Text1(0).SetText(ShownCode(code));
    if (core::FindRecord(code, kProductSlot) == 0) {
        // A copy is needed: GetOriginalDetails looks up another record, which lands in the same
        // RecordBuffer.
        const std::string product = core::RecordBuffer;
        Text1(1).SetText(core::TrimRight(Mid(product, 15, 32)));
        SelectGroup(Mid(product, 2, 4));
        if (Check1.Value() == ui::vbChecked) GetOriginalDetails(product);
    }
    List2(0).SetVisible(false);
    PickListState = 0;
}

// The product's template task replaces the task shown, its price converted to the customer's
// price level.
void Task::GetOriginalDetails(const std::string& product) {
    const std::string jobTask = Mid(product, 48, 10);
    // A product without a template task, or with one that cannot be found, leaves the task on the
    // screen as it is.
    if (core::Trim(jobTask).empty() || core::FindRecord(jobTask, kTaskSlot) != 0) return;
    std::string t = core::RecordBuffer;
    ConvertTaskToPriceLevel(t);
    // The template is written under the current task number and read back to be shown. The read
    // must use mode 0: mode 1 would first pack the old contents of the boxes over the template.
    TaskBuffer = t;
    WriteTask(CurrentTaskNo);
    NextPrevTask(0, 0);
}

// --- keys -----------------------------------------------------------------------------------

void Task::ProductSearch() {
    // The search screen runs with the product table on its GROUP tag. The CODE tag must be
    // selected again before any return, even when nothing was picked, because the lookups in this
    // form find products by code.
    table::Data4* products = core::DataHandles[kProductSlot];
    auto select = [products](int tagSlot, const char* name) {
        table::Tag4* tag =
            core::TagHandles[tagSlot] ? core::TagHandles[tagSlot] : table::d4tag(products, name);
        table::d4tagSelect(products, tag);
    };
    select(kGroupTagSlot, "GROUP");
    // Cleared first, so that a text left from an earlier pick is not taken for a product chosen
    // now.
    core::PickedText.clear();
    // The caller's value is shared state, so it is kept here and put back once the search screen
    // has closed.
    const int caller = core::ProdSrchCaller;
    core::ProdSrchCaller = 1;
    core::OpenScreen("ProdSrch");
    core::ProdSrchCaller = caller;
    select(kCodeTagSlot, "CODE");
    // The form itself may have been closed while the search screen was open; its boxes must not be
    // filled then.
    if (core::Trim(core::PickedText).empty() || !IsLoaded()) return;
    const std::string code = core::PadRight(core::PickedText, 9);
    // State 3 keeps the new code from opening the type-ahead list under the box.
    PickListState = 3;
    core::FindRecord(code, kProductSlot);
    const std::string description = Mid(core::RecordBuffer, 15, 32);
    if (HeaderHasFocus == 1) {
        Text1(0).SetText(ShownCode(code));
        Text1(1).SetText(core::TrimRight(description));
        Text1(1).SetFocus();
    } else {
        Text2(1).SetText(ShownCode(code));
        Label1(10).SetCaption(description);
        Text2(2).SetFocus();
    }
    PickListState = 0;
}

void Task::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    if (core::CloseOnEscape(KeyCode, *this)) return;
    switch (KeyCode) {
    case ui::vbKeyF1:
        ui::ShowHelp("task.hlp");
        break;
    case ui::vbKeyF3:
        core::LookUpInPartySearch(core::kCustomerParty, core::SearchTable::Own);
        break;
    case ui::vbKeyF4:
        ProductSearch();
        break;
    case ui::vbKeyF8: {
        // Caption and amount of the cost go on and off together, going by the amount's present
        // state.
        const bool shown = Label1(26).Visible();
        Label1(25).SetVisible(!shown);
        Label1(26).SetVisible(!shown);
        break;
    }
    case ui::vbKeyPageDown:
    case ui::vbKeyPageUp:
        // Paging works only in state 0, so not while the group list has the focus. The key is
        // swallowed either way, or the control with the focus would act on it too.
        if (PickListState == 0) Command2_Click(KeyCode == ui::vbKeyPageDown ? 0 : 1);
        KeyCode = 0;
        break;
    default: {
        // Ctrl and a letter pick from the visible type-ahead list that has that entry.
        const int place = KeyCode - ui::vbKeyA;
        // The header's list comes first when both are visible, but only for letters it has entries
        // for: with three entries, C (place 2) picks there, while D goes to the other list.
        const bool header =
            List2(0).Visible() && (KeyCode == ui::vbKeyControl || place < List2(0).ListCount());
        const int index = header ? 0 : 1;
        const int picked = core::PickListHotKey(KeyCode, List2(index));
        if (picked >= 0) List2_ItemCheck(index, picked);
        // Returns past the countdown below, so just the keys named in the switch lower it.
        return;
    }
    }
    if (HotKeyCountdown > 0) --HotKeyCountdown;
}

// --- tasks ----------------------------------------------------------------------------------

bool Task::NextPrevTask(int direction, int mode) {
    // Mode 0 only reads and shows a task, mode 1 saves the one shown first, and mode -1 saves and
    // stops there, for closing. The direction is 0 to stay, 1 or -1 to step, or kRepeat to copy.
    // False means that a costing failed and the form is closing.
    PickListState = 3;
    if (mode != 0) {
        // The costing must come before the packing, since the record takes its cost and prices
        // from it.
        if (!FrameTot(1)) return false;
        auto price = [this](int k) { return prices_.AtLevel(core::PriceLevel == 1 ? 1 : 0, k); };
        TaskHeader h;
        h.taskNo = CurrentTaskNo;
        h.productCode = Text1(0).Text();
        h.description = Text1(1).Text();
        h.groupEntry = GroupEntry();
        h.priceLevel = core::PriceLevel == 1 ? 1 : 0;
        h.cost = JobTaskTotals[1];
        h.priceEx = price(1);
        h.gst = price(3);
        h.hangingIndex = Combo2.ListIndex();
        h.framedSize = JobTaskList[static_cast<size_t>(std::clamp(CurrentTaskNo, 0, records::kMaxTasks))];
        h.freeText = FreeText;
        h.typedPrice = core::NumericValue(FixedPriceBox().Text());
        core::RecordBuffer = PackTaskRecord(h, TaskElements);
        // Noted by task number, as ShowInfo reads the quantity from there and not from the record.
        TaskQuantities[static_cast<size_t>(std::clamp(CurrentTaskNo, 0, records::kMaxTasks))] =
            TaskElements[1].CompQty;
        TaskBuffer = core::RecordBuffer;
        WriteTask(CurrentTaskNo);
        if (mode == -1) {
            PickListState = 0;
            return true;
        }
    }
    CurrentElement = 1;
    if (direction != 0) {
        if (direction == kRepeat) {
            if (CurrentTaskNo < records::kMaxTasks) ++CurrentTaskNo;
            // TaskBuffer still holds the task packed above, so only its number is changed before
            // it is written again. It replaces whatever task had that number. On the last task the
            // number cannot rise, and the record is written over itself.
            TaskBuffer.replace(9, 2, core::ToHex2(std::to_string(CurrentTaskNo)));
            WriteTask(CurrentTaskNo);
        } else {
            CurrentTaskNo += direction;
        }
        // Stepping back from task 1 or on from task kMaxTasks stays on the same task, which is
        // then read and shown again.
        CurrentTaskNo = std::clamp(CurrentTaskNo, 1, records::kMaxTasks);
    }
    if (CurrentTaskNo == 0) CurrentTaskNo = 1;
    ReadTask(CurrentTaskNo);
    const std::string t = TaskBuffer;
    Text1(0).SetText(core::TrimRight(NoNuls(Mid(t, 12, 9))));
    Text1(1).SetText(core::TrimRight(NoNuls(Mid(t, 21, 32))));
    SelectGroup(Mid(t, 53, 4));
    // One call supplies two things: the components that PutInList costs and lists below, and the
    // list place of the hanging option.
    Combo2.SetListIndex(LoadTaskComponents(t, CurrentTaskNo));
    // A # at position 500 marks a price typed by hand. Without it the box is left empty, so that a
    // worked-out price is not taken for a typed one at the next save.
    FixedPriceBox().SetText(Mid(t, 500, 1) == "#" ? core::FormatMoney(core::FieldVal8(t, 70), 8) : "");
    FreeText = core::TrimRight(NoNuls(Mid(t, 444, 54)));
    PickListState = 0;
    if (!PutInList()) return false;
    // With -1 NextElem neither costs nor lists anything and only selects the first line, so
    // PutInList must have run before it.
    NextElem(-1);
    ShowInfo();
    return true;
}

// Returns the message for the first element at fault, or an empty string when the task may be
// saved; CheckElement then tells Command3_Click and Form_QueryUnload which element to show. It
// checks TaskElements and not the row, so StoreRow must run first. A task without any entry may be
// left with Prev Task or on closing, but not with Next or Repeat.
std::string Task::CheckTask(int direction) {
    CheckElement = 0;
    std::string message;
    const TaskComponent& item = TaskElements[1];
    const bool information = item.CompSide > 0 || item.CompTop > 0 ||
                             !core::Trim(NoNuls(item.CompCode)).empty() ||
                             !core::TrimRight(Text1(1).Text()).empty() || item.CompQty > 0;
    if (!information) {
        if (direction == 1 || direction == kRepeat) message = "No information  entered for this task!";
        return message;
    }
    if (StockJobFlag == 1 && core::TrimRight(Text1(0).Text()).empty())
        message = "Must have Product Code for Stock Job!";
    if (core::TrimRight(Text1(1).Text()).empty()) message = "Must have description!";
    if (!message.empty()) {
        CheckElement = 1;
        return message;
    }
    // Counts the matt boards with a code at elements 2 to 4, which the loop passes before the
    // fillets at 11 and 12. With one board entered, a fillet that names board 2 fails, since 2 is
    // more than 1.
    int matts = 0;
    for (int k = 1; k <= kElements; ++k) {
        TaskComponent& c = TaskElements[static_cast<size_t>(k)];
        const std::string code = NoNuls(c.CompCode);
        const bool hasCode = !core::Trim(code).empty();
        if (hasCode) {
            // Elements 1 to 14 and 17 to 19 hold product codes, 15 and 16 special instructions.
            // For the last element numbers no code is looked up.
            if (k <= 14 || (k >= 17 && k <= 19)) {
                if (core::FindRecord(core::PadRight(code, 9), kProductSlot) != 0)
                    message = "Product (" + std::to_string(k) + ") does not exist!";
            } else if (k == 15 || k == 16) {
                const bool freeText = k == 16 && core::PadRight(code, 9) == "Z" + std::string(8, ' ');
                if (!freeText &&
                    core::FindRecord(core::PadRight(code, 3).substr(0, 3), kSpecInstTaskSlot) != 0)
                    message = "Special Instruction " + std::to_string(k - 15) + " does not exist!";
            }
        }
        if (k == 1) {
            if (c.CompQty == 0) message = "No quantity!";
            // Within one element a later message replaces an earlier one: when quantity and size
            // are both missing, the size is reported.
            if (c.CompSide == 0 || c.CompTop == 0) message = "Image size is incomplete!";
        }
        if (k >= 2 && k <= 4 && hasCode) {
            if (c.CompSide == 0 || c.CompTop == 0 || c.CompBottom == 0)
                message = "Matt Board size is incomplete!";
            ++matts;
        }
        if (k == 11 || k == 12) {
            if (hasCode) {
                if (c.CompMattNo == 0) message = "No Matt Board number specified!";
                if (c.CompMattNo > matts) message = "Fillet references a non-existent Matt Board Number!";
            } else {
                // The check also changes data here: a fillet without a code loses its matt board
                // number, so that none is saved for it.
                c.CompMattNo = 0;
            }
        }
        if (k == 19 && hasCode && c.CompQty == 0) message = "No quantity!";
        // Stops at the first element with a message, so the user is led through the faults one
        // element at a time.
        if (!message.empty()) {
            CheckElement = k;
            return message;
        }
    }
    return message;
}

// Buttons 0, 1 and 2 become directions 1, -1 and kRepeat. The row is stored first, because what
// was typed last is not yet in TaskElements. If the check fails, the task stays on the screen at
// the element at fault and nothing is written.
void Task::Command3_Click(int Index) {
    const int direction = Index == 0 ? 1 : Index == 1 ? -1 : kRepeat;
    StoreRow();
    const std::string message = CheckTask(direction);
    if (!message.empty()) {
        core::MsgBox(message);
        NextElem(CheckElement);
        return;
    }
    if (!NextPrevTask(direction, 1)) return;
    Text1(0).SetFocus();
}

// Closing saves the task without asking. A task with neither product code nor description is
// dropped unsaved. When the check fails the user chooses: Yes closes and loses the changes since
// the last save, No sets Cancel and shows the element at fault.
void Task::Form_QueryUnload(int& Cancel, int UnloadMode) {
    (void)UnloadMode;
    if (faultClosing_) return;
    if (core::TrimRight(Text1(0).Text()).empty() && core::TrimRight(Text1(1).Text()).empty()) return;
    StoreRow();
    const std::string message = CheckTask(0);
    if (!message.empty()) {
        if (core::MsgBox(message + "\r" + "Discard this Task?", ui::vbYesNo) == ui::vbYes) return;
        NextElem(CheckElement);
        Cancel = 1;
        return;
    }
    unloading_ = true;
    NextPrevTask(0, -1);
    unloading_ = false;
}

void Task::Form_Unload(int& Cancel) {
    (void)Cancel;
    TaskFormLoaded = 0;
    // The state is shared and outlives the form, so a pick under way must not carry over to the
    // next screen that uses the pick lists.
    PickListState = 0;
}

} // namespace jobs
