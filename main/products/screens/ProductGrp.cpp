/*
 * Edits product groups: a number, a description and four markup and commission values, with
 * browsing, saving, deleting, batch changes to a group's products and a list of those products.
 * Handlers that change the group on display first move the ProdGrp table to a record or set
 * core::MasterRecord to the empty-group mark, then call DisplayGrp, which fills the boxes from
 * whichever applies. DisplayGrp also keeps what it showed in shown_, which a save passes on beside
 * the typed values. Form_Load opens the tables behind the shared handles and Form_Unload closes
 * them, so the handlers rely on a loaded form.
 */
#include "ProductGrp.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/browse.h"
#include "core/formats.h"
#include "core/screens/picklists/party_search.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "core/screen_seams.h"
#include "main/products/screens/ProdSrch.h"
#include "main/products/screens/next_box_keys.h"
#include "main/products/product_groups.h"
#include "main/products/product_slots.h"
#include "platform/table/table.h"
#include "platform/ui/app.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/vb.h"
#include "records/prodgrp.h"
#include "records/product.h"

namespace products {
namespace {

// Where Enter (or Down) in each box sends the focus: the next box, from the last the Save button.
constexpr std::array<int, 6> kNextBox = {1, 2, 3, 4, 5, kToSave};
// These serve twice: as the typing limit of each box and as the field widths by which DisplayGrp
// cuts up the ProdGrp record. Changing one shifts every field after it, so they must follow the
// record layout.
constexpr std::array<int, 6> kMaxLengths = {4, 30, 4, 4, 4, 4};
constexpr std::array<const char*, 6> kBoxCaptions = {"Group Number",     "Description",      "Trade Markup",
                                                     "Wholesale Markup", "Trade Commission", "Wholesale Commission"};
// Same order as kButtons in Command5_Click, where the button's index picks the browse step.
constexpr std::array<const char*, 4> kMoveCaptions = {"&First", "&Last", "N&ext", "&Prev"};
// A caption's index is the batch number handed to GroupBatchQuestion and RunGroupBatch, so
// reordering the captions alone would put a button's text over a different batch.
constexpr std::array<const char*, 4> kBatchCaptions = {
    "&Clear Stock on Order value for Products in Selected Group",
    "&Mark  Products in Selected Group as Protected",
    "Mark  Products in Selected Group as N&ON  Protected",
    "&Reset Stock value for Products in Selected Group to Zero",
};
// The empty-group mark in MasterRecord.
constexpr const char* kEmptyGroupMark = "new";

} // namespace

// Only builds the controls and connects the handlers; nothing here reads a table, because the
// handles are opened later, in Form_Load.
ProductGrp::ProductGrp() : ui::Form("ProductGrp") {
    // Lets the form see Escape and the function keys before the box that has the focus.
    KeyPreview = true;
    SetCaption("Product Group Details");

    // The form owns this layout, and each nested layout passes to the one it is added to, so none
    // is deleted here.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(8);

    auto* left = new QVBoxLayout;
    // Entries can be picked but not typed, so Combo1_Click can rely on the chosen text being a
    // line of the list.
    Combo1.SetStyle(ui::ComboBox::DropDownList);
    Combo1.widget()->setMinimumWidth(300);
    left->addWidget(Combo1.widget());
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(12);
    for (int i = 0; i < 6; ++i) {
        auto& caption = Label1.Add(i);
        caption.SetCaption(kBoxCaptions[static_cast<size_t>(i)]);
        auto& box = Text1.Add(i);
        box.SetMaxLength(kMaxLengths[static_cast<size_t>(i)]);
        box.widget()->setFixedWidth(i == 1 ? 260 : 60);
        fields->addWidget(caption.widget(), i, 0);
        fields->addWidget(box.widget(), i, 1, Qt::AlignLeft);
    }
    left->addLayout(fields);
    auto* actions = new QHBoxLayout;
    Command1.SetCaption("Sa&ve");
    Command2.SetCaption("&New");
    Command3.SetCaption("&Delete");
    Command4.SetCaption("E&xit");
    for (auto* b : {&Command1, &Command2, &Command3, &Command4})
        actions->addWidget(b->widget());
    left->addLayout(actions);
    auto* moves = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        auto& b = Command5.Add(i);
        b.SetCaption(kMoveCaptions[static_cast<size_t>(i)]);
        moves->addWidget(b.widget());
    }
    left->addLayout(moves);
    left->addSpacing(12);
    for (int i = 0; i < 4; ++i) {
        auto& b = Command6.Add(i);
        b.SetCaption(kBatchCaptions[static_cast<size_t>(i)]);
        left->addWidget(b.widget());
    }
    left->addStretch(1);
    grid->addLayout(left, 0, 0);

    auto* right = new QVBoxLayout;
    Command7.SetCaption("F&ind Products for Selected  Group");
    right->addWidget(Command7.widget());
    auto* listed = new QHBoxLayout;
    // Indexes 10 and 11 stand clear of the box captions 0 to 5. Label 11 stays blank until
    // Command7_Click writes the listed group's number into it.
    auto& listedCaption = Label1.Add(10);
    listedCaption.SetCaption("Products of Group");
    listed->addWidget(listedCaption.widget());
    listed->addWidget(Label1.Add(11).widget(), 1);
    right->addLayout(listed);
    List1.SetFontName("Courier New");
    List1.SetFontSize(8.25);
    List1.widget()->setMinimumSize(340, 380);
    right->addWidget(List1.widget(), 1);
    grid->addLayout(right, 0, 1);
    grid->setColumnStretch(1, 1);

    Combo1.On().Click = [this](int) { Combo1_Click(); };
    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { Command2_Click(); };
    Command3.On().Click = [this](int) { Command3_Click(); };
    Command4.On().Click = [this](int) { Unload(); };
    Command5.On().Click = [this](int Index) { Command5_Click(Index); };
    Command6.On().Click = [this](int Index) { Command6_Click(Index); };
    Command7.On().Click = [this](int) { Command7_Click(); };
    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().KeyDown = [this](int Index, int& KeyCode, int Shift) { Text1_KeyDown(Index, KeyCode, Shift); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
}

// Opens the three tables and starts on an empty group. When prodmore has no handle it returns
// early, leaving the group list unfilled.
void ProductGrp::Form_Load() {
    core::ProdSrchCaller = 1;
    core::OpenTable("Product", kProductSlot, "GROUP", kGroupTagSlot);
    core::OpenTable("ProdGrp", kProdGrpSlot, "GROUPNUM", kGroupNumTagSlot);
    // The product search works on these: Product's code tag and the extension records.
    if (core::DataHandles[kProductSlot])
        core::TagHandles[kCodeTagSlot] = table::d4tag(core::DataHandles[kProductSlot], "CODE");
    core::OpenTable("prodmore", kProdmoreSlot, "CODE", kProdmoreTagSlot);
    if (!core::DataHandles[kProdmoreSlot]) return;
    FillGroupList();
    ShowEmptyGroup();
    // Where the table stands only places the display that follows, blank when nothing could be read.
    (void)table::d4top(core::DataHandles[kProdGrpSlot]);
}

void ProductGrp::Form_Unload(int& Cancel) {
    (void)Cancel;
    core::CloseAllTables();
    core::ProdSrchCaller = 0;
}

void ProductGrp::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    if (core::CloseOnEscape(KeyCode, *this)) return;
    switch (KeyCode) {
    case ui::vbKeyF2:
        Command3_Click();
        break;
    case ui::vbKeyF3:
        core::LookUpInPartySearch(core::kCustomerParty, core::SearchTable::Own);
        break;
    // The search gets the list position of the current group, where 0 is the "New Group" entry. It
    // runs modally on the shared Product table, so the group order is selected again once it
    // closes.
    case ui::vbKeyF4: {
        core::SearchGroupIndex = Combo1.ListIndex();
        core::PickedText.clear();
        ProdSrch search;
        ui::ShowModal(search);
        table::d4tagSelect(core::DataHandles[kProductSlot], core::TagHandles[kGroupTagSlot]);
        break;
    }
    default:
        break;
    }
}

// Rebuilds the list with "New Group" at entry 0, which DisplayGrp and Combo1_Click both count on.
// The flag makes Combo1_Click return at once meanwhile, so refilling the list does not change the
// boxes.
void ProductGrp::FillGroupList() {
    fillingList_ = true;
    Combo1.Clear();
    Combo1.AddItem("New Group");
    for (const std::string& line : GroupLines())
        Combo1.AddItem(line);
    Combo1.SetListIndex(0);
    fillingList_ = false;
}

void ProductGrp::ShowEmptyGroup() {
    core::MasterRecord = kEmptyGroupMark;
    DisplayGrp();
}

// Shows a blank record when the empty-group mark is set, otherwise the record where ProdGrp
// stands. The mark is cleared at the end, so it holds for one display only and must be set again
// before the next blank one.
void ProductGrp::DisplayGrp() {
    const bool marked = core::MasterRecord == kEmptyGroupMark;
    const std::string record = marked ? records::ProdGrp.blankRecord() : core::GetRecord(kProdGrpSlot);
    // Fields follow each other from position 2: the number takes 2 to 5, the description 6 to 35,
    // then the four values start at 36, 40, 44 and 48.
    int position = 2;
    for (int i = 0; i < 6; ++i) {
        const int length = kMaxLengths[static_cast<size_t>(i)];
        Text1(i).SetText(core::TrimRight(records::Mid(record, {position, length})));
        position += length;
    }
    // Entry 0, "New Group", stays selected for a blank display or when no line begins with the
    // number. Only the right side of the box text was trimmed, so a right-aligned number still
    // fills the four characters compared here.
    int entry = 0;
    if (!marked) {
        const std::string number = Text1(0).Text();
        for (int i = 1; i < Combo1.ListCount() && entry == 0; ++i)
            if (Combo1.List(i).substr(0, 4) == number) entry = i;
    }
    Combo1.SetListIndex(entry);
    // Remembers the texts exactly as displayed. It is left empty for a new group, and
    // Command1_Click then passes a null pointer to the save.
    shown_.reset();
    if (!marked)
        shown_ = ShownGroup{Text1(0).Text(), {Text1(1).Text(), Text1(2).Text(), Text1(3).Text(), Text1(4).Text(),
                                              Text1(5).Text()}};
    core::MasterRecord.clear();
}

void ProductGrp::Combo1_Click() {
    if (fillingList_) return;
    const int entry = Combo1.ListIndex();
    // Covers both "New Group" and a list with nothing selected (-1).
    if (entry <= 0) {
        ShowEmptyGroup();
        return;
    }
    core::FindRecord(Combo1.List(entry).substr(0, 4), kProdGrpSlot);
    DisplayGrp();
}

// Saves the typed values along with those last shown. An empty saved.number leaves the boxes as
// typed and only the message appears.
void ProductGrp::Command1_Click() {
    std::string message = GroupSaveFault(Text1(0).Text(), Text1(1).Text());
    if (!message.empty()) {
        core::MsgBox(message);
        return;
    }
    ui::SetMousePointer(ui::vbHourglass);
    const GroupSaveResult saved = SaveProductGroup(
        Text1(0).Text(), {Text1(1).Text(), Text1(2).Text(), Text1(3).Text(), Text1(4).Text(), Text1(5).Text()},
        shown_ ? &*shown_ : nullptr);
    if (!saved.number.empty()) {
        // The list is refilled before the display because DisplayGrp looks the number up in it; a
        // newly created group would otherwise not be found there. Displaying again also renews
        // shown_ for the next save.
        FillGroupList();
        core::FindRecord(saved.number, kProdGrpSlot);
        DisplayGrp();
    }
    ui::SetMousePointer(ui::vbArrow);
    core::MsgBox(saved.message);
}

void ProductGrp::Command2_Click() {
    ShowEmptyGroup();
}

// Asks for confirmation only once GroupDeleteFault has nothing to object to. After a deletion the
// form shows the first group rather than an empty one.
void ProductGrp::Command3_Click() {
    const std::string number = Text1(0).Text();
    const std::string message = GroupDeleteFault(number);
    if (!message.empty()) {
        core::MsgBox(message);
        return;
    }
    if (core::MsgBox("Proceed to Delete?", ui::vbYesNo) != ui::vbYes) return;
    // The checks are made again under the update lock, with the deletion.
    if (const std::string fault = DeleteProductGroup(number); !fault.empty()) {
        core::MsgBox(fault);
        return;
    }
    FillGroupList();
    // Where the table stands only places the display that follows, blank when nothing could be read.
    (void)table::d4top(core::DataHandles[kProdGrpSlot]);
    DisplayGrp();
    core::MsgBox("Group deleted!");
}

void ProductGrp::Command5_Click(int Index) {
    using enum core::BrowseStep;
    constexpr core::BrowseStep kButtons[] = {First, Last, Next, Previous};
    core::BrowseTable(core::DataHandles[kProdGrpSlot], kButtons[std::clamp(Index, 0, 3)]);
    DisplayGrp();
}

// Runs one of the four batches on the group whose number is in the box, for user levels up to 2.
// Nothing is changed before the question is answered with Yes.
void ProductGrp::Command6_Click(int Index) {
    // A batch rewrites a whole group's products: the save's rights rule holds for it too.
    if (core::UserLevel > 2) {
        core::MsgBox("You have No Access to this function!");
        return;
    }
    const std::string number = core::RightAlignNum(Text1(0).Text(), 4);
    // A result other than 0 means no such group. The lookup has to come right before the question,
    // which is worded from core::RecordBuffer.
    if (core::FindRecord(number, kProdGrpSlot) != 0) {
        core::MsgBox("No valid Product group entered!");
        return;
    }
    if (core::MsgBox(GroupBatchQuestion(Index, core::RecordBuffer), ui::vbYesNo) != ui::vbYes) return;
    ui::SetMousePointer(ui::vbHourglass);
    RunGroupBatch(Index, number);
    ui::SetMousePointer(ui::vbArrow);
    core::MsgBox("Operation Complete!");
}

// Lists the products of the group in the box. The list is not refreshed when another group is
// displayed, so label 11 tells which group it belongs to.
void ProductGrp::Command7_Click() {
    const std::string number = Text1(0).Text();
    if (core::Trim(number).empty()) return;
    List1.Clear();
    Label1(11).SetCaption(number);
    table::Data4* products = core::DataHandles[kProductSlot];
    // The seek and the loop need group order, in which a group's products stand together.
    table::d4tagSelect(products, core::TagHandles[kGroupTagSlot]);
    // With no exact match the seek may stop on the next higher key (r4after); the group test in
    // the loop then ends it at once with an empty list. The same test stops a normal run at the
    // first product of another group, and the end of the table stops it through rc.
    for (int rc = table::d4seek(products, number); rc == table::r4success || rc == table::r4after;
         rc = table::d4skip(products, 1)) {
        const std::string product = core::GetRecord(kProductSlot);
        if (records::Product.get(product, "GROUP") != number) break;
        List1.AddItem(records::Product.get(product, "CODE") + " " + records::Product.get(product, "DESCRIPTIN"));
    }
}

void ProductGrp::Text1_GotFocus(int Index) {
    Text1(Index).SelectAll();
}

void ProductGrp::Text1_KeyDown(int Index, int& KeyCode, int Shift) {
    (void)Shift;
    NextBoxOnDown({Text1, Command1, kNextBox}, Index, KeyCode);
}

void ProductGrp::Text1_KeyPress(int Index, int& KeyAscii) {
    NextBoxOnEnter({Text1, Command1, kNextBox}, Index, KeyAscii);
}

// Leaving the number box looks the number up: a known group is displayed, an unknown one gives a
// blank form for a new group. Either way the other five boxes are overwritten.
void ProductGrp::Text1_LostFocus(int Index) {
    if (Index != 0) return;
    const std::string number = core::RightAlignNum(Text1(0).Text(), 4);
    if (core::FindRecord(number, kProdGrpSlot) != 0) core::MasterRecord = kEmptyGroupMark;
    DisplayGrp();
    // Has to follow DisplayGrp, which blanks this box for an unknown number; the typed number is
    // put back so that the new group can be saved under it.
    Text1(0).SetText(number);
}

} // namespace products
