/*
 * Shows one supplier record for editing and keeps a copy of what was shown, so that a save can
 * tell what changed. Searching, browsing and the check before leaving a record are left to party_,
 * which calls back into DisplaySupp. DisplaySupp fills the controls from the supplier slot or from
 * a blank record, then KeepShown takes the copy. Saving sends the present and the kept values
 * together to SaveSupplier and renews the copy on success. Form_Load has to open the tables before
 * the first display.
 */
#include "Supplier.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <utility>

#include "core/ageing.h"
#include "core/screens/editor_rows.h"
#include "core/formats.h"
#include "core/screens/picklists/party_editor.h"
#include "core/screens/picklists/pick_lists.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "core/screen_seams.h"
#include "platform/table/table.h"
#include "platform/ui/vb.h"
#include "main/purchasing/purchasing_slots.h"
#include "records/supplier.h"

namespace purchasing {
namespace {

// Captions are numbered from 100 upward, clear of the value labels with fixed numbers: 0, 17, 34
// to 37 and 39.
constexpr int kCaptionBase = 100;
constexpr int kOnOrderBox = 13;
constexpr int kBalanceLabel = 17;
constexpr int kFirstBucketLabel = 34;
constexpr int kFindTagLabel = 39;

struct Box {
    int index;
    int length;
    const char* caption;
    const char* field;
};
// A row's position equals its box number, because the constructor and DisplaySupp look rows up as
// kBoxes[box]. A row inserted in the middle would shift captions and fields onto the wrong boxes.
constexpr Box kBoxes[] = {
    {0, 10, "Searchkey *", "SEARCHKEY"}, {1, 30, "Name ", "NAME"},        {2, 25, "Address 1", "ADDR1"},
    {3, 25, "Address 2", "ADDR2"},       {4, 25, "Address 3", "ADDR3"},   {5, 10, "Post Code *", "POSTCODE"},
    {6, 14, "Telephone", "PHONE1"},      {7, 14, "Mobile", "PHONE2"},     {8, 14, "Fax", "FAX"},
    {9, 40, "Email", "EMAIL"},           {10, 14, "ABN", "ABN"},          {11, 16, "Pay Terms", "TERMS"},
    {12, 30, "Contact", "CONTACT"},      {13, 10, "On Order", "ONORDER"},
};

constexpr const char* kBucketCaptions[] = {"Current", "30 Days", "60 Days", "90 Days"};

// Null when the slot holds no table, which Form_Load tests after opening it.
table::Data4* Suppliers() {
    return core::Slot(kSupplierSlot);
}

const core::PartySide kSupplierSide{.slot = kSupplierSlot,
                                    .codeTagSlot = kCodeTagSlot,
                                    .searchKeyTagSlot = kSearchKeyTagSlot,
                                    .postcodeTagSlot = kPostcodeTagSlot,
                                    .party = core::kSupplierParty};

} // namespace

// party_ is handed the form's controls and find tag. These members are declared before it in the
// class, so they are already built at this point.
Supplier::Supplier()
    : ui::Form("Supplier"), party_(kSupplierSide, *this, Text1, List2, Label1, kFindTagLabel, SupplierFindTag,
                                   [this] { DisplaySupp(); }) {
    // Lets the form see the function keys first, whichever box has the focus.
    KeyPreview = true;
    SetCaption("Supplier Details   F1=Help   F3=Supplier  F5=Notes   F9=Town");

    for (const Box& b : kBoxes)
        Text1.Add(b.index).SetMaxLength(b.length);
    for (int i : {0, kBalanceLabel, kFindTagLabel})
        Label1.Add(i);
    for (int k = 0; k < 4; ++k)
        Label1.Add(kFirstBucketLabel + k).SetAlignment(1);
    Label1(kBalanceLabel).SetAlignment(1);
    int nextCaption = kCaptionBase;
    auto caption = [&](const char* text) { return core::AddCaption(Label1, nextCaption++, text); };

    const auto [page, left, right] = core::AddEditorPage(this);
    QWidget* codeCaption = caption(" Code *");
    std::vector<std::pair<QWidget*, QWidget*>> rows;
    // Boxes 0 to 12 go into the left column. Box 13, On Order, is placed on the right with the
    // balances.
    for (int box = 0; box <= 12; ++box)
        rows.emplace_back(caption(kBoxes[box].caption), Text1(box).widget());
    core::FillRecordColumn(left, codeCaption, Label1(0), rows);

    int row = 0;
    for (int k = 0; k < 4; ++k) {
        right->addWidget(caption(kBucketCaptions[k]), row, 0);
        Label1(kFirstBucketLabel + k).widget()->setMinimumWidth(100);
        right->addWidget(Label1(kFirstBucketLabel + k).widget(), row++, 1);
    }
    right->addWidget(caption("Balance"), row, 0);
    right->addWidget(Label1(kBalanceLabel).widget(), row++, 1);
    right->addWidget(caption(kBoxes[kOnOrderBox].caption), row, 0);
    Text1(kOnOrderBox).SetAlignment(1);
    Text1(kOnOrderBox).widget()->setFixedWidth(100);
    right->addWidget(Text1(kOnOrderBox).widget(), row++, 1);
    Check1.SetCaption("Inactive");
    right->addWidget(Check1.widget(), row++, 0, 1, 2);
    // The empty row after the last one takes the spare height, so the rows above stay together at
    // the top.
    right->setRowStretch(row, 1);

    QHBoxLayout* browse = core::AddBrowseRow(page, Command5, Command6);
    party_.FindByCode();
    browse->addWidget(Label1(kFindTagLabel).widget());
    core::AddEditorButtons(page, Command1, Command2, Command3, Command4);

    // The type-ahead list floats over the boxes under the search key.
    core::PrepareTypeAheadList(List2);

    Command1.On().Click = [this](int) { Command1_Click(); };
    // A new supplier is the blank display. DisplaySupp may decline to leave the record shown; the
    // focus goes to the search key either way.
    Command3.On().Click = [this](int) {
        DisplaySupp(true);
        Text1(0).SetFocus();
    };
    Command4.On().Click = [this](int) { Unload(); };
    Command5.On().Click = [this](int Index) { Command5_Click(Index); };
    Command6.On().Click = [this](int) { Command6_Click(); };
    List2.On().Click = [this](int) { party_.TakePick(List2.ListIndex()); };
    // A press on the code label turns Find and browsing back to code order.
    Label1.On().MouseDown = [this](int Index, int, int, int, int) {
        if (Index == 0) SupplierFindTag = kCodeTagSlot;
    };
    Text1.On().Change = [this](int Index) { Text1_Change(Index); };
    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
}

void Supplier::Form_Load() {
    core::SupplierNotes = 1;
    core::RecordChanged = 0;
    PickListState = 0;
    party_.FindByCode();
    // Tells the supplier search that this screen has the supplier table open in slot 1, so the
    // search works on that table and does not open its own.
    core::SuppSrchCaller = 1;
    core::OpenTable("Supplier", kSupplierSlot, "Code", kCodeTagSlot);
    // A table or tag that cannot be had ends the load here or below, before anything is displayed.
    if (!Suppliers()) return;
    if (!core::TakeTag(kSupplierSlot, "SEARCHKEY", kSearchKeyTagSlot) ||
        !core::TakeTag(kSupplierSlot, "POSTCODE", kPostcodeTagSlot))
        return;
    // The same number serves as the table's slot and as the slot of its tag.
    core::OpenTable("Sdeliv", kSupplierDeliverySlot, "CODE", kSupplierDeliverySlot);
    if (!core::Slot(kSupplierDeliverySlot)) return;
    // Where the table stands only places the display that follows, blank when nothing could be read.
    (void)table::d4top(Suppliers());
    DisplaySupp(true);
}

// Does nothing when party_ refuses to leave the supplier now shown, so a caller cannot assume that
// the display has changed.
void Supplier::DisplaySupp(bool blank) {
    if (!party_.MayLeaveShown()) return;
    // The state stays at 3 while the boxes are filled, because each SetText can come back through
    // Text1_Change. It returns to 0 at the end.
    PickListState = 3;
    // A blank record takes the same path as a stored one, so a new supplier clears every control
    // that a stored one fills.
    const std::string record = blank ? records::Supplier.blankRecord() : core::GetRecord(kSupplierSlot);
    const records::Layout& s = records::Supplier;

    Label1(0).SetCaption(s.get(record, "CODE"));
    for (int box = 0; box < kOnOrderBox; ++box)
        Text1(box).SetText(core::Trim(s.get(record, kBoxes[box].field)));
    // The ageing amounts are cut from the record by position, ten characters each, not by field
    // name.
    for (int k = 0; k < 4; ++k)
        Label1(kFirstBucketLabel + k)
            .SetCaption(records::Mid(record, records::kSupplierBucketPositions[k], 10));
    Label1(kBalanceLabel)
        .SetCaption(core::FormatMoney(core::AccountBalance(record, core::kSupplierParty), 12));
    // Just an "X" counts as inactive; any other content leaves the box unticked.
    Check1.SetValue(s.get(record, "INACTIVE") == "X" ? ui::vbChecked : ui::vbUnchecked);
    Text1(kOnOrderBox).SetText(s.get(record, "ONORDER"));
    // Reads the controls back, so it must follow all the filling above. Called earlier, it would
    // keep the text of the supplier shown before.
    KeepShown();

    core::RecordChanged = 0;
    PickListState = 0;
}

// The copy comes from the controls and not from the record, whose fields carry padding that the
// boxes have lost. Unchanged text therefore equals its copy.
void Supplier::KeepShown() {
    shownCode_ = CodeShown();
    for (int box = 0; box < kSupplierBoxes; ++box)
        shownText_[static_cast<size_t>(box)] = Text1(box).Text();
    shownInactive_ = Check1.Value() == ui::vbChecked;
}

std::string Supplier::CodeShown() const {
    return Label1(0).Caption();
}

// Carries each value twice, as it is now and as it was last shown, together with the code it was
// shown under and the find tag in use.
SupplierEntry Supplier::Entry() const {
    SupplierEntry entry;
    for (int box = 0; box < kSupplierBoxes; ++box)
        entry.text[static_cast<size_t>(box)] = Text1(box).Text();
    entry.inactive = Check1.Value() == ui::vbChecked;
    entry.shownCode = shownCode_;
    entry.shownText = shownText_;
    entry.shownInactive = shownInactive_;
    entry.findTagSlot = SupplierFindTag;
    return entry;
}

void Supplier::Command1_Click() {
    const SupplierSaveResult result = SaveSupplier(Entry());
    if (result.saved) {
        // The saved code goes on the label before KeepShown copies it. In the other order the next
        // save would still carry the code from before this one.
        Label1(0).SetCaption(result.code);
        KeepShown();
        Text1(0).SetFocus();
        core::RecordChanged = 0;
    }
    // Shown after a successful save too, when the result brings a message.
    if (!result.message.empty()) core::MsgBox(result.message);
}

void Supplier::Command5_Click(int Index) {
    party_.Browse(Index);
}

void Supplier::Command6_Click() {
    party_.Find();
}

void Supplier::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    const std::string code = CodeShown();
    switch (KeyCode) {
    case ui::vbKeyF2:
        DisplaySupp(true);
        Text1(0).SetFocus();
        return;
    case ui::vbKeyF5:
        // A new supplier has no code yet, so there is nothing to attach notes to and F5 does
        // nothing.
        if (core::NumericValue(code) > 0) {
            core::NotesKey = code;
            core::OpenScreen("CustNotes");
        }
        return;
    case ui::vbKeyF6:
        if (core::NumericValue(code) != 0) {
            core::DeliveryOwnerCode = code;
            core::OpenScreen("DelivInstruct");
            // Set again once the screen returns, so the value is this supplier's whatever that
            // screen left in it.
            core::DeliveryOwnerCode = code;
        }
        return;
    default:
        party_.KeyDown(KeyCode);
        return;
    }
}

// When party_ wants the form kept open, Cancel is set and the method returns before any table is
// closed. Otherwise the tables close and the code last shown stays behind in DeliveryOwnerCode.
void Supplier::Form_Unload(int& Cancel) {
    if (party_.KeepOpen()) {
        Cancel = 1;
        return;
    }
    core::SupplierNotes = 0;
    core::CloseAllTables();
    core::DeliveryOwnerCode = CodeShown();
}

void Supplier::Text1_Change(int Index) {
    party_.BoxChanged(Index);
}

void Supplier::Text1_GotFocus(int Index) {
    Text1(Index).SelectAll();
    party_.BoxEntered(Index);
}

// Enter goes from boxes 0 to 11 to the next box and from Contact, box 12, to the save button. On
// Order, box 13, has no target.
void Supplier::Text1_KeyPress(int Index, int& KeyAscii) {
    if (Index <= 11) ui::MoveOnEnter(KeyAscii, &Text1(Index + 1));
    else if (Index == 12) ui::MoveOnEnter(KeyAscii, &Command1);
}

void Supplier::Text1_LostFocus(int Index) {
    if (Index == 0) party_.SearchKeyLeft();
}

} // namespace purchasing
