/*
 * Shows, edits, saves and deletes one customer together with its CustAdd record. Form_Load opens
 * or borrows the tables and fills the three lists, then DisplayCust copies a record into the
 * controls and remembers it in loaded_ and loadedAdd_. Saving goes the other way: Entry gathers
 * the controls into a plain CustomerEntry, SaveCustomer works on that, and Command1_Click puts the
 * stored values back on the screen. PickListState 3 marks changes made by the program, so that
 * they don't set RecordChanged. The party_ member handles browsing, finding and the search key,
 * and calls DisplayCust back when a record is to be shown.
 */
#include "Customer.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>
#include <vector>

#include "core/answers.h"
#include "core/customer_fields.h"
#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/screens/editor_rows.h"
#include "core/screens/picklists/party_editor.h"
#include "core/screens/picklists/pick_lists.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "main/customers/customer_save.h"
#include "main/customers/customer_slots.h"
#include "platform/table/table.h"
#include "platform/ui/vb.h"
#include "records/custadd.h"
#include "records/customer.h"
#include "records/reps.h"

namespace customers {
namespace {

// Both list files are read under this one file number, so each must be closed before the other is
// opened.
constexpr int kScratchFile = 1;
constexpr int kCustomerTypes = 99;
constexpr int kAddressTypes = 10;
// Captions made while the page is built are numbered from here, clear of the fixed labels 0, 1, 38
// and 41.
constexpr int kCaptionBase = 100;
constexpr int kFindTagLabel = 38;
// MasterRecord is compared with this text in DisplayCust; a match shows an empty customer instead
// of the table's record.
constexpr const char* kNew = "new";

// Box, maximum length, caption.
struct Box {
    int index;
    int length;
    const char* caption;
};
// The index is the control's number and also its place in CustomerEntry::text. There is no box 17,
// so code that steps from one box to the next must not step from 16.
constexpr Box kBoxes[] = {
    {0, 10, "Searchkey *"}, {1, 32, "Name "},          {2, 25, "Address 1"},
    {3, 25, "Address 2"},   {4, 25, "Address 3"},      {5, 10, "Post Code *"},
    {6, 14, "Telephone"},   {7, 14, "Mobile"},         {8, 14, "Fax"},
    {9, 44, "Email"},       {10, 30, "Contact"},       {11, 14, "ABN"},
    {12, 16, "Terms"},      {13, 5, "Credit Limit $"}, {14, 6, "Head Office *"},
    {15, 20, "Note1"},      {16, 20, "Note 2"},        {18, 14, "Bank"},
    {19, 20, "Branch"},     {20, 25, "Drawer"},        {21, 4, "Rep Commission%"},
    {22, 10, "Current"},    {23, 10, "30 Days"},       {24, 10, "60 Days"},
    {25, 10, "90 Days"},    {26, 1, "Zone"},
};

// The boxes shown from a field of the record as it stands, trimmed.
struct BoxField {
    int box;
    const char* field;
};
// Box 9 is left out because the e-mail comes from CustomerEmail, which is given the whole record.
constexpr BoxField kShownFields[] = {
    {0, "SEARCHKEY"},
    {1, "NAME"},
    {2, "ADDR1"},
    {3, "ADDR2"},
    {4, "ADDR3"},
    {5, "ADDR4"},
    {6, "PHONE1"},
    {7, "PHONE2"},
    {8, "FAX"},
    {10, "CONTACT"},
    {11, "ABN"},
    {12, "TERMS"},
    // Only the limit's own 5 characters: 288 and the e-mail's end never reach this box.
    {13, "CREDLIMIT"},
    {14, "HEADOFFICE"},
    {15, "NOTE1"},
    {16, "NOTE2"},
    {18, "BANK"},
    {19, "BRANCH"},
    {20, "DRAWER"},
    {21, "REPCOMM"},
    {22, "CURRENT"},
    {23, "DAYS30"},
    {24, "DAYS60"},
    {25, "DAYS90"},
    {26, "ZONE"},
};

// Set by Form_Load and cleared when the screen unloads or is destroyed, so Loaded() gives nullptr
// outside that time.
Customer* loadedEditor = nullptr;

// Gives null while slot 1 holds no open table; Form_Load tests for that after opening.
table::Data4* Customers() {
    return core::DataHandles[kCustomerSlot];
}

// Record n of the open scratch file as text: bytes past the end of the file read as blanks.
std::string FileRecordText(long n) {
    std::string text = core::ReadFileRecord(kScratchFile, n);
    // Blanks in place of zero bytes let FillLists recognise a record past the end of a short file
    // as an empty name.
    for (char& c : text)
        if (c == '\0') c = ' ';
    return text;
}

const core::PartySide kCustomerSide{.slot = kCustomerSlot,
                                    .codeTagSlot = kCodeTagSlot,
                                    .searchKeyTagSlot = kSearchKeyTagSlot,
                                    .postcodeTagSlot = kPostcodeTagSlot,
                                    .party = core::kCustomerParty,
                                    // The search works on this screen's customer table.
                                    .searchUsesEditorTable = true,
                                    .wholeKey = true};

} // namespace

// party_ is given the controls and CustomerFindTag here. Members are built in the order they are
// declared, so party_ has to stay declared after all of these in the class.
Customer::Customer()
    : ui::Form("Customer"), party_(kCustomerSide, *this, Text1, List1, Label1, kFindTagLabel, CustomerFindTag,
                                   [this] { DisplayCust(); }) {
    // Lets Form_KeyDown see the function keys while a box or list has the focus.
    KeyPreview = true;
    SetCaption("Customer Details     F3=Search   F5= Notes   F6= Deliv Instr  F8 =On Con  F9=Post Code");

    for (const Box& b : kBoxes)
        Text1.Add(b.index).SetMaxLength(b.length);
    for (int i : {0, 1, kFindTagLabel, 41})
        Label1.Add(i);
    for (int i = 0; i < 3; ++i)
        Combo1.Add(i).SetStyle(ui::ComboBox::DropDownList);
    // Each call takes the next free number: boxes 0 to 12 get captions 100 to 112, "Rep *" gets
    // 113, and so on. Moving a row therefore renumbers the captions after it.
    int nextCaption = kCaptionBase;
    auto caption = [&](const char* text) { return core::AddCaption(Label1, nextCaption++, text); };
    auto captionOf = [&](int box) -> QWidget* {
        for (const Box& b : kBoxes)
            if (b.index == box) return caption(b.caption);
        return nullptr;
    };

    const auto [page, left, right] = core::AddEditorPage(this);
    Label1(1).SetCaption(" Code *");
    std::vector<std::pair<QWidget*, QWidget*>> rows;
    for (int box : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})
        rows.emplace_back(captionOf(box), Text1(box).widget());
    core::FillRecordColumn(left, Label1(1).widget(), Label1(0), rows);

    // In each pair the caption uses row as it stands and the control's row++ then moves on, so the
    // caption has to be added first.
    int row = 0;
    right->addWidget(caption("Rep *"), row, 0);
    right->addWidget(Combo1(0).widget(), row++, 1, 1, 2);
    right->addWidget(caption("Cust Type"), row, 0);
    right->addWidget(Combo1(1).widget(), row++, 1, 1, 2);
    right->addWidget(captionOf(13), row, 0);
    right->addWidget(Text1(13).widget(), row++, 1);
    right->addWidget(captionOf(14), row, 0);
    right->addWidget(Text1(14).widget(), row++, 1);
    right->addWidget(caption("Address Type"), row, 0);
    right->addWidget(Combo1(2).widget(), row++, 1, 1, 2);
    for (int box : {15, 16, 18, 19, 20, 21, 26}) {
        right->addWidget(captionOf(box), row, 0);
        right->addWidget(Text1(box).widget(), row++, 1, 1, 2);
    }
    Check1.SetCaption("Trade");
    Check1.SetToolTipText("Otherwise the Customer is a Wholesale customer");
    Check2.SetCaption("Inactive ");
    Check2.SetToolTipText("Customer no longer active");
    Check3.SetCaption("Must Check Notes");
    auto* ticks = new QHBoxLayout;
    for (ui::CheckBox* box : {&Check1, &Check2, &Check3})
        ticks->addWidget(box->widget());
    ticks->addStretch(1);
    right->addLayout(ticks, row++, 0, 1, 3);
    right->setRowStretch(row, 1);
    right->setColumnStretch(2, 1);
    for (int box : {13, 14, 21, 26})
        Text1(box).widget()->setFixedWidth(90);

    auto* balances = new QGridLayout;
    balances->setHorizontalSpacing(8);
    // Column k shows box 22 + k, from Current in box 22 to 90 Days in box 25. DisplayCust,
    // Command1_Click and shownBuckets_ rely on the same order.
    for (int k = 0; k < 4; ++k) {
        balances->addWidget(captionOf(22 + k), 0, k);
        Text1(22 + k).SetAlignment(1);
        balances->addWidget(Text1(22 + k).widget(), 1, k);
    }
    balances->addWidget(caption("On Consignment"), 0, 4);
    Label1(41).SetAlignment(1);
    balances->addWidget(Label1(41).widget(), 1, 4);
    balances->setColumnStretch(5, 1);
    party_.FindByCode();
    balances->addWidget(Label1(kFindTagLabel).widget(), 1, 6);
    page->addLayout(balances);

    QHBoxLayout* browse = core::AddBrowseRow(page, Command5, Command6);
    Command7.SetCaption("Show &Jobs/Tasks");
    Command8.SetCaption("&Accounts  Info");
    browse->addWidget(Command7.widget());
    browse->addWidget(Command8.widget());

    core::AddEditorButtons(page, Command1, Command2, Command3, Command4);
    // The type-ahead list floats over the boxes under the search key.
    core::PrepareTypeAheadList(List1);

    // The handlers are attached after the controls have been set up, so nothing set above can run
    // them.
    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { Command2_Click(); };
    Command3.On().Click = [this](int) { ShowNew(); };
    Command4.On().Click = [this](int) { Unload(); };
    Command5.On().Click = [this](int Index) { Command5_Click(Index); };
    Command6.On().Click = [this](int) { Command6_Click(); };
    Command7.On().Click = [this](int) { Command7_Click(); };
    Command8.On().Click = [this](int) { Command8_Click(); };
    Combo1.On().Click = [this](int Index) { Combo1_Click(Index); };
    Combo1.On().Change = [this](int) { MarkChanged(); };
    Combo1.On().GotFocus = [this](int Index) { Combo1_GotFocus(Index); };
    Combo1.On().KeyPress = [this](int Index, int& KeyAscii) { Combo1_KeyPress(Index, KeyAscii); };
    Check1.On().Click = [this](int) { MarkChanged(); };
    Check2.On().Click = [this](int) { MarkChanged(); };
    Check3.On().Click = [this](int) { MarkChanged(); };
    List1.On().Click = [this](int) { party_.TakePick(List1.ListIndex()); };
    // A click on the code label makes Find and browsing go by code again. The rep list and the
    // head office box choose their tags when they get the focus, and the other boxes leave it to
    // party_.
    Label1.On().MouseDown = [this](int Index, int, int, int, int) {
        if (Index == 0) CustomerFindTag = kCodeTagSlot;
    };
    Text1.On().Change = [this](int Index) { Text1_Change(Index); };
    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
}

// Clears the pointer only if it still names this object, so destroying an old editor doesn't hide
// another one loaded since.
Customer::~Customer() {
    if (loadedEditor == this) loadedEditor = nullptr;
}

Customer* Customer::Loaded() {
    return loadedEditor;
}

// Three ways to start: with CustomerCaller 0 the screen opens the customer table and takes its
// tags itself; with CustomerCaller 2 and DocumentKind 0 it uses the caller's customer table but
// opens the delivery instructions; otherwise both are the caller's. CustAdd and reps are opened
// here in every case that gets that far.
void Customer::Form_Load() {
    loadedEditor = this;
    PickListState = 0;
    CustomerFindTag = kCodeTagSlot;
    if (core::CustomerCaller == 0) {
        // Tells the customer search to work on the table in slot 1 instead of opening its own.
        // Form_Unload sets it back to 0.
        core::CustSrchCaller = 1;
        core::OpenTable("customer", kCustomerSlot, "CODE", kCodeTagSlot);
        if (!Customers()) return;
        // The tags are taken one after another, and the first that fails ends the load before the
        // lists are filled or a customer is shown.
        if (!core::TakeTag(kCustomerSlot, "SEARCHKEY", kSearchKeyTagSlot) ||
            !core::TakeTag(kCustomerSlot, "HEADOFFICE", kHeadOfficeTagSlot) ||
            !core::TakeTag(kCustomerSlot, "REPCODE", kRepTagSlot) ||
            !core::TakeTag(kCustomerSlot, "POSTCODE", kPostcodeTagSlot))
            return;
        core::OpenTable("Cdeliv", kDeliverySlot, "CODE", kDeliverySlot);
    } else if (core::CustomerCaller == 2 && core::DocumentKind == 0) {
        // The job editor of the menu holds no delivery instructions: this screen opens them.
        ownTables_.emplace(std::initializer_list<int>{kRepsSlot, kDeliverySlot, kCustAddSlot},
                           std::initializer_list<int>{kRepsSlot, kDeliverySlot, kCustAddSlot});
        core::OpenTable("Cdeliv", kDeliverySlot, "CODE", kDeliverySlot);
    } else {
        ownTables_.emplace(std::initializer_list<int>{kRepsSlot, kCustAddSlot},
                           std::initializer_list<int>{kRepsSlot, kCustAddSlot});
    }
    core::OpenTable("CustAdd", kCustAddSlot, "CODE", kCustAddSlot);
    core::OpenTable("reps", kRepsSlot, "CODE", kRepsSlot);
    // The rep list can't be filled without this table, so the load stops here.
    if (!core::DataHandles[kRepsSlot]) return;
    FillLists();

    party_.FindByCode();
    // The screen starts on an empty new customer, whatever record d4top reaches.
    core::MasterRecord = kNew;
    // Where the table stands only places the display that follows, blank when nothing could be read.
    (void)table::d4top(Customers());
    DisplayCust();
}

// Fills the rep, customer type and address type lists. Row 0 of each stands for "none", so in the
// two lists read from files the row number equals the record number: type 7 is row 7. State 3
// keeps the selections made here from counting as edits.
void Customer::FillLists() {
    PickListState = 3;
    ui::ComboBox& reps = Combo1(0);
    reps.Clear();
    reps.AddItem("No Rep Specified");
    table::Data4* repTable = core::DataHandles[kRepsSlot];
    // Any result other than r4success ends the loop, so a read error stops it just as the end of
    // the table does.
    for (int rc = table::d4top(repTable); rc == table::r4success; rc = table::d4skip(repTable, 1)) {
        const std::string rep = table::d4recordLow(repTable);
        reps.AddItem(records::Reps.get(rep, "CODE") + " " + records::Reps.get(rep, "NAME"));
    }
    reps.SetListIndex(0);

    ui::ComboBox& types = Combo1(1);
    types.Clear();
    types.AddItem("No Customer Type Specified");
    core::OpenDataFile("ctype", kScratchFile, 20);
    // All 99 types are listed, unnamed ones too, with the number right-aligned to two places, so
    // that rows keep matching type numbers.
    for (int n = 1; n <= kCustomerTypes; ++n)
        types.AddItem(core::RightAlignNum(std::to_string(n), 2) + "  " + FileRecordText(n));
    core::CloseFile(kScratchFile);
    types.SetListIndex(0);

    ui::ComboBox& addressTypes = Combo1(2);
    addressTypes.Clear();
    addressTypes.AddItem("No Address type");
    core::OpenDataFile("AddressT", kScratchFile, 10);
    for (int n = 1; n <= kAddressTypes; ++n) {
        const std::string name = FileRecordText(n);
        // The first blank name ends the list. Skipping it instead would shift the later rows away
        // from their record numbers.
        if (core::Trim(name).empty()) break;
        addressTypes.AddItem(name);
    }
    core::CloseFile(kScratchFile);
    addressTypes.SetListIndex(0);
    PickListState = 0;
}

// Replaces everything on the screen, but first asks party_ whether the customer shown may be left;
// if not, nothing here changes. The controls are filled under state 3, and only then are the
// comparison records built, since those are made from what the controls hold.
void Customer::DisplayCust() {
    if (!party_.MayLeaveShown()) return;
    std::string record;
    const bool blank = core::MasterRecord == kNew;
    // A new customer starts from a blank record with LAYOUT set to "*", so the code below can read
    // it like a stored one.
    if (blank) {
        record = records::Customer.blankRecord();
        records::Customer.set(record, "LAYOUT", "*");
    } else {
        record = core::GetRecord(kCustomerSlot);
    }
    // Emptied first so that the accounts details of the customer shown before don't carry over to
    // one without a CustAdd record.
    core::CustAddFields = {};
    PickListState = 3;

    Label1(0).SetCaption(records::Customer.get(record, "CODE"));
    for (const BoxField& b : kShownFields)
        Text1(b.box).SetText(core::Trim(records::Customer.get(record, b.field)));
    Text1(9).SetText(core::CustomerEmail(record));
    // Only a record of the current layout shows its notes; for others the text just put into boxes
    // 15 and 16 is taken out again.
    if (!records::IsCurrentCustomerLayout(record)) {
        Text1(15).SetText("");
        Text1(16).SetText("");
    }
    std::vector<std::string> reps;
    for (int i = 0; i < Combo1(0).ListCount(); ++i)
        reps.push_back(Combo1(0).List(i));
    Combo1(0).SetListIndex(core::RepListIndex(reps, record));
    Combo1(1).SetListIndex(core::CustomerTypeIndex(record, Combo1(1).ListCount()));
    const int addressType = records::AddressTypeIndex(record, Combo1(2).ListCount());
    if (addressType >= 0) Combo1(2).SetListIndex(addressType);

    // The amounts are also kept as numbers, because Entry hands them to the save alongside the box
    // texts, which the user may have altered by then.
    for (int k = 0; k < 4; ++k)
        shownBuckets_[static_cast<size_t>(k)] =
            core::FieldVal10(record, records::kCustomerBucketPositions[k]);
    ShownTotal = core::CustomerBalance(record);
    Label1(41).SetCaption(records::Customer.get(record, "ONCONSIGN"));
    Check1.SetValue(records::Customer.get(record, "TRADE") == "T" ? ui::vbChecked : ui::vbUnchecked);
    Check2.SetValue(records::Customer.get(record, "INACTIVE") == "X" ? ui::vbChecked : ui::vbUnchecked);
    // This tick comes from CHECKNOTES in the CustAdd record, so it starts off and is set below
    // only when such a record is found.
    Check3.SetValue(ui::vbUnchecked);

    const std::string code = records::Customer.get(record, "CODE");
    std::string add;
    // A result of 0 from the search isn't taken as proof of a match: the code in the buffer must
    // equal this customer's as well. The buffer is shared, so the record is copied before it is
    // used.
    if (!blank && !core::Trim(code).empty() && core::FindRecord(code, kCustAddSlot) == 0 &&
        records::CustAdd.get(core::RecordBuffer, "CODE") == code) {
        add = core::RecordBuffer;
        core::CustAddFields = {core::TrimRight(records::CustAdd.get(add, "ACCCONTACT")),
                               core::TrimRight(records::CustAdd.get(add, "ACCPHONE")),
                               core::TrimRight(records::CustAdd.get(add, "ACCEMAIL")),
                               records::CustAdd.get(add, "EMAILSTMT")};
        if (core::ParseInt(records::CustAdd.get(add, "CHECKNOTES")) == 1) Check3.SetValue(ui::vbChecked);
    }
    // Built from the record and the filled controls, in the form a save would write. Trimming or
    // reformatting done by the display is thus on both sides of a later comparison and doesn't
    // look like an edit. CustAddFields has to be set before the second line.
    loaded_ = blank ? std::string() : CustomerRecordOf(record, Entry());
    loadedAdd_ = add.empty() ? std::string() : CustAddRecordOf(add, record, Entry(), core::CustAddFields);
    // The request for a new customer holds for one display only. RecordChanged and PickListState
    // are reset last, when no control is being filled any more.
    core::MasterRecord.clear();
    core::RecordChanged = 0;
    PickListState = 0;
}

void Customer::ShowNew() {
    core::MasterRecord = kNew;
    DisplayCust();
}

// The code lives only in the label. It stays blank for a new customer until a successful save puts
// the stored code there.
std::string Customer::CodeShown() const {
    return Label1(0).Caption();
}

// A copy of all the save needs, so that SaveCustomer works without touching the controls.
CustomerEntry Customer::Entry() const {
    CustomerEntry entry;
    for (const Box& b : kBoxes)
        entry.text[static_cast<size_t>(b.index)] = Text1(b.index).Text();
    entry.repIndex = Combo1(0).ListIndex();
    entry.repEntry = Combo1(0).Text();
    // A list without a selection gives -1, which becomes row 0, the "none" row. The rep index is
    // passed on as it is, together with the text of the list.
    entry.typeIndex = std::max(Combo1(1).ListIndex(), 0);
    entry.addressTypeIndex = std::max(Combo1(2).ListIndex(), 0);
    entry.trade = Check1.Value() == ui::vbChecked;
    entry.inactive = Check2.Value() == ui::vbChecked;
    entry.mustCheckNotes = Check3.Value() == ui::vbChecked;
    entry.shownTotal = ShownTotal;
    entry.shownBuckets = shownBuckets_;
    entry.findTagSlot = CustomerFindTag;
    entry.loadedRecord = loaded_;
    entry.loadedAdd = loadedAdd_;
    return entry;
}

// Saves what is on the screen and then brings the screen into line with what was stored. The boxes
// are corrected before loaded_ is rebuilt, because Entry reads them again at that point. If the
// save fails, loaded_ and RecordChanged stay as they were, so the edits still count as unsaved.
void Customer::Command1_Click() {
    const CustomerSaveResult result = SaveCustomer(Entry());
    PickListState = 3;
    if (result.storedBuckets) {
        // The total is added up again from the stored buckets, so ShownTotal, shownBuckets_ and
        // boxes 22 to 25 agree at the next save.
        ShownTotal = 0;
        for (int k = 0; k < 4; ++k) {
            const std::string& bucket = (*result.storedBuckets)[static_cast<size_t>(k)];
            Text1(22 + k).SetText(bucket);
            shownBuckets_[static_cast<size_t>(k)] = core::NumericValue(bucket);
            ShownTotal += shownBuckets_[static_cast<size_t>(k)];
        }
    }
    if (result.creditLimitBox) Text1(13).SetText(*result.creditLimitBox);
    PickListState = 0;
    if (result.saved) {
        Label1(0).SetCaption(result.code);
        loaded_ = CustomerRecordOf(result.record, Entry());
        loadedAdd_ = result.addRecord;
        core::RecordChanged = 0;
    }
    // The message comes last and doesn't depend on the outcome, so a successful save can have one
    // too.
    if (!result.message.empty()) core::MsgBox(result.message);
}

// An empty message means there is nothing to tell and the customer stays on the screen. Success is
// recognised by the exact text, so DeleteCustomer and this comparison must be reworded together.
void Customer::Command2_Click() {
    const std::string message = DeleteCustomer(CodeShown(), core::ScreenAnswers());
    if (message.empty()) return;
    core::MsgBox(message);
    if (message == "Customer deleted!") ShowNew();
}

void Customer::Command5_Click(int Index) {
    party_.Browse(Index);
}

// party_ asks back for the tags that only this screen has. Head office searches for the text of
// box 14; rep takes the first three characters of the list entry, which begins with the rep's
// code. For other tags the answer is empty.
void Customer::Command6_Click() {
    party_.Find([this](int tagSlot) -> core::OwnFindTag {
        if (tagSlot == kHeadOfficeTagSlot) return {core::Trim(Text1(14).Text()), " Tag : Head Office"};
        if (tagSlot == kRepTagSlot) return {Combo1(0).Text().substr(0, 3), " Tag : Rep Code"};
        return {};
    });
}

// Both values are set before the screen opens, as they are how it is told what to list.
void Customer::Command7_Click() {
    core::PickedText = "open";
    core::JobsListCustomer = CodeShown();
    core::OpenScreen("ShowJobs");
}

void Customer::Command8_Click() {
    core::OpenScreen("AccInfo");
}

// Keys not handled here go on to party_. A new customer has a blank code, which counts as 0, so F5
// and F6 open nothing for it.
void Customer::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    const std::string code = CodeShown();
    switch (KeyCode) {
    case ui::vbKeyF2:
        ShowNew();
        return;
    case ui::vbKeyF5:
        core::NotesKey = code;
        if (core::NumericValue(code) > 0) core::OpenScreen("CustNotes");
        return;
    case ui::vbKeyF6:
        core::DeliveryOwnerCode = code;
        if (core::NumericValue(code) != 0) core::OpenScreen("DelivInstruct");
        // Set again because the delivery screen changes this value to "000000" when its text has
        // been emptied.
        core::DeliveryOwnerCode = code;
        return;
    case ui::vbKeyF8:
        if (core::UserLevel != 1) return;
        // Cleared beforehand so that a filled value afterwards shows that the consignment screen
        // left a record; only then is the label renewed, from characters 485 to 494 of the buffer.
        core::ConsignmentRecord.clear();
        core::OpenScreen("OnConsign");
        party_.SelectFindTag();
        if (!core::ConsignmentRecord.empty()) Label1(41).SetCaption(core::RecordBuffer.substr(484, 10));
        return;
    default:
        party_.KeyDown(KeyCode);
        return;
    }
}

// If party_ wants the screen kept open, Cancel stops the unload before any table is closed.
// Otherwise a caller gets the search key back and keeps its own tables, while a screen opened from
// the menu closes every table.
void Customer::Form_Unload(int& Cancel) {
    if (party_.KeepOpen()) {
        Cancel = 1;
        return;
    }
    if (core::CustomerCaller != 0) {
        core::CustomerEditorKey = Text1(0).Text();
        ownTables_.reset();
    } else {
        core::CloseAllTables();
        core::CustSrchCaller = 0;
    }
    loadedEditor = nullptr;
}

// State 3 means the program is filling the controls, so only the user's own changes are noted.
void Customer::MarkChanged() {
    if (PickListState != 3) core::RecordChanged = 1;
}

void Customer::Combo1_Click(int Index) {
    (void)Index;
    MarkChanged();
}

void Customer::Combo1_GotFocus(int Index) {
    if (Index == 0) CustomerFindTag = kRepTagSlot;
}

// Enter walks through the fields in the order of the page: rep, customer type, credit limit, and
// from address type to the first note. Setting KeyAscii to 0 uses up the key.
void Customer::Combo1_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii != ui::vbKeyReturn) return;
    KeyAscii = 0;
    if (Index == 0)
        Combo1(1).SetFocus();
    else if (Index == 1)
        Text1(13).SetFocus();
    else
        Text1(15).SetFocus();
}

void Customer::Text1_Change(int Index) {
    party_.BoxChanged(Index);
}

// Removes trailing blanks and selects the whole text, so that typing replaces it. The former state
// is put back instead of 0, because the focus can also move while the program is filling controls.
void Customer::Text1_GotFocus(int Index) {
    const int state = std::exchange(PickListState, 3);
    const std::string trimmed = core::TrimRight(Text1(Index).Text());
    if (trimmed != Text1(Index).Text()) Text1(Index).SetText(trimmed);
    PickListState = state;
    Text1(Index).SetSelStart(0);
    Text1(Index).SetSelLength(static_cast<int>(trimmed.size()));
    if (Index == 14)
        CustomerFindTag = kHeadOfficeTagSlot;
    else
        party_.BoxEntered(Index);
}

// Enter goes to the next box, with two detours: 12 leads to the rep list and 14 to the address
// type, whose own handlers lead back to 13 and 15. Boxes 20 and 26 end at the Save button. In 16
// and 21 to 25 the key is left alone.
void Customer::Text1_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii != ui::vbKeyReturn) return;
    if ((Index >= 0 && Index <= 11) || Index == 18 || Index == 19) {
        KeyAscii = 0;
        Text1(Index + 1).SetFocus();
    } else if (Index == 12) {
        KeyAscii = 0;
        Combo1(0).SetFocus();
    } else if (Index == 13 || Index == 15) {
        KeyAscii = 0;
        Text1(Index + 1).SetFocus();
    } else if (Index == 14) {
        KeyAscii = 0;
        Combo1(2).SetFocus();
    } else if (Index == 20 || Index == 26) {
        KeyAscii = 0;
        Command1.SetFocus();
    }
}

void Customer::Text1_LostFocus(int Index) {
    if (Index == 0) {
        party_.SearchKeyLeft();
    } else if (Index == 14) {
        // Padding the head office code to six places is the program's change, not the user's, so
        // it is made under state 3.
        const int state = std::exchange(PickListState, 3);
        Text1(14).SetText(core::ZeroPad(Text1(14).Text(), 6));
        PickListState = state;
    }
}

} // namespace customers
