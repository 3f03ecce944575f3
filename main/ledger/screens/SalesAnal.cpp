/*
 * Lets the user choose dates, invoice numbers, a customer, a product, a group, a rep and kinds of
 * invoice, and starts the sales analysis with them. The run functions are given the form itself
 * and read or set the choice through the small accessors at the end, so those form the boundary
 * between controls and report. Typing in the customer or product box opens a floating list, and
 * picks, searches and plain typing all end in the same lookup, which sets the name beside the box.
 * PickListState of 3 keeps text set by code from opening that list, and Busy blocks lookups and
 * picks during a run.
 */
#include "SalesAnal.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/dates.h"
#include "core/screens/editor_rows.h"
#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/screen_seams.h"
#include "core/screens/picklists/party_search.h"
#include "core/screens/picklists/pick_lists.h"
#include "core/screens/picklists/report_boxes.h"
#include "core/report/screens/report_screen.h"
#include "core/report_settings.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "ledger_report_runs.h"
#include "platform/table/table.h"
#include "platform/ui/app.h"
#include "platform/ui/keep_place.h"
#include "platform/ui/vb.h"
#include "records/config2.h"
#include "records/customer.h"
#include "records/layout.h"

namespace ledger {
namespace {

using records::Mid;
using namespace sales_analysis_slots;

// Indexes into Label1. They share one range with the captions, so a new label must avoid these
// numbers as well as those from kFirstCaption on.
constexpr int kProductLabel = 2;
constexpr int kProgress = 11;
constexpr int kCustomerLabel = 16;
// Indexes into Text1. Boxes 0 and 1 hold the dates, 2 and 3 the invoice numbers.
constexpr int kCustomerBox = 4;
constexpr int kProductBox = 5;
// Indexes into List2, the floating lists under the customer and product boxes.
constexpr int kCustomerList = 0;
constexpr int kProductList = 1;
// Indexes into Combo1, which holds the group list and the rep list.
constexpr int kGroupList = 0;
constexpr int kRepList = 1;
constexpr int kTypeFile = 1;
// Captions of the boxes and lists are labels from this index on.
constexpr int kFirstCaption = 40;

// One length for each Text1 box, in index order. It limits the typing, sets the width of the box
// and gives the padding in SaveSettings, so a change here also affects what is stored.
constexpr int kBoxLengths[] = {10, 10, 8, 8, 10, 9};

} // namespace

SalesAnal::SalesAnal() : ui::Form("SalesAnal") {
    KeyPreview = true;
    SetCaption("Sales Analysis");
    int nextCaption = kFirstCaption;
    // Each call takes the next label number, starting at 40, which keeps these fixed texts clear
    // of the labels that are addressed by number.
    auto caption = [&](const char* text) { return core::AddCaption(Label1, nextCaption++, text); };
    for (int i = 0; i < 6; ++i) {
        auto& box = Text1.Add(i);
        box.SetMaxLength(kBoxLengths[i]);
        box.SetFontName("Courier New");
        // Nine pixels for each character and 16 over: a date box of 10 characters becomes 106
        // wide, an invoice box of 8 becomes 88.
        box.widget()->setFixedWidth(16 + 9 * kBoxLengths[i]);
    }
    // The position in this array is the index in Check1, and the stored digits and the runs refer
    // to the boxes by that index. Reordering the texts would give old settings a different
    // meaning.
    const char* const kChecks[] = {"Use Invoice # range",    "Standard Invoices",   "Consignment Invoices",
                                   "Proforma Invoices",      "Unfinished Invoices", "Wholesale Invoices",
                                   "Tradel  Invoices",       "Use Branch Office",   "Finshed Invoices",
                                   "Only with Job attached", "Show if No Quantity"};
    for (int i = 0; i <= 10; ++i)
        Check1.Add(i).SetCaption(kChecks[i]);
    Check1(7).SetToolTipText("Check when when specifying Branch Office customer");
    Check1(10).SetToolTipText("Will  show product even if there have been no products sold in period");
    // The index jumps from 10 to 14, so a loop over the boxes cannot simply run from 0 to 14.
    Check1.Add(14).SetCaption("Create TAB delim files");
    Check1(14).SetValue(ui::vbChecked);

    auto* top = new QHBoxLayout(this);
    top->setContentsMargins(12, 12, 12, 12);
    top->setSpacing(18);

    // The selection column.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->addWidget(caption("Date From"), 0, 0);
    grid->addWidget(Text1(0).widget(), 0, 1);
    grid->addWidget(caption("to"), 0, 2);
    grid->addWidget(Text1(1).widget(), 0, 3, Qt::AlignLeft);
    grid->addWidget(Check1(0).widget(), 1, 1, 1, 3);
    grid->addWidget(caption("Invoice #  From"), 2, 0);
    grid->addWidget(Text1(2).widget(), 2, 1);
    grid->addWidget(caption("to"), 2, 2);
    grid->addWidget(Text1(3).widget(), 2, 3, Qt::AlignLeft);
    grid->addWidget(caption("Customer"), 3, 0);
    grid->addWidget(Text1(kCustomerBox).widget(), 3, 1);
    Label1.Add(kCustomerLabel).SetCaption(">All customers");
    grid->addWidget(Label1(kCustomerLabel).widget(), 3, 2, 1, 2);
    grid->addWidget(caption("Product"), 4, 0);
    grid->addWidget(Text1(kProductBox).widget(), 4, 1);
    Label1.Add(kProductLabel).SetCaption(">All Products");
    grid->addWidget(Label1(kProductLabel).widget(), 4, 2, 1, 2);
    // A customer's name and a product's description at their longest.
    for (int label : {kCustomerLabel, kProductLabel})
        ui::ReserveRoomForCapitals(Label1(label), 32);
    auto& groups = Combo1.Add(kGroupList);
    groups.SetStyle(ui::ComboBox::DropDownList);
    auto& reps = Combo1.Add(kRepList);
    for (ui::ComboBox* combo : {&groups, &reps}) {
        combo->SetFontName("Courier New");
        combo->widget()->setMinimumWidth(330);
    }
    grid->addWidget(caption("Product Group"), 5, 0);
    grid->addWidget(groups.widget(), 5, 1, 1, 3, Qt::AlignLeft);
    grid->addWidget(caption("For Specific Rep"), 6, 0);
    grid->addWidget(reps.widget(), 6, 1, 1, 3, Qt::AlignLeft);
    grid->addWidget(Check1(10).widget(), 7, 1, 1, 3);
    Label1.Add(10).SetCaption("This report lists products attached to invoices only.");
    grid->addWidget(Label1(10).widget(), 8, 0, 1, 4);
    grid->setRowStretch(9, 1);
    grid->setColumnStretch(3, 1);
    top->addLayout(grid, 3);

    // The kinds of invoice.
    auto* include = new QVBoxLayout;
    include->setSpacing(3);
    Label1.Add(6).SetCaption("Include ....");
    include->addWidget(Label1(6).widget());
    // The boxes are placed by meaning, not by index, which is why 8 stands here and is missing
    // from the second group.
    for (int i : {1, 2, 3, 4, 8})
        include->addWidget(Check1(i).widget());
    Label1.Add(9).SetCaption("Include ....");
    include->addSpacing(8);
    include->addWidget(Label1(9).widget());
    for (int i : {5, 6, 7, 9})
        include->addWidget(Check1(i).widget());
    include->addStretch(1);
    top->addLayout(include, 2);

    // Customer types, report type, order, output and the buttons.
    auto* right = new QVBoxLayout;
    right->addWidget(caption("Customer Type"));
    List1.SetMultiSelect(ui::ListBox::Simple);
    List1.SetFontName("Courier New");
    List1.widget()->setMinimumSize(240, 120);
    right->addWidget(List1.widget(), 1);
    auto* options = new QHBoxLayout;
    options->addWidget(
        core::OptionFrame(Frame3, " Report Type ", Option3,
                          {{0, "Standard  (cumulative)"}, {1, "Invoice List (Each Instance)"}}));
    options->addWidget(
        core::OptionFrame(Frame2, " Order ", Option2, {{0, "Product Code"}, {1, "Product Group"}}));
    right->addLayout(options);
    Option3(0).SetValue(true);
    Option2(0).SetValue(true);
    // The call returns the layout it built, and the tick box for the TAB files is added to that.
    core::AddAutoReportRun(right, Frame1, Option1, Command1, Command2, Command3, Command4, Command5, 1, 2)
        ->addWidget(Check1(14).widget());
    Label1.Add(kProgress).SetVisible(false);
    // Its place is kept while it is hidden, so the form does not move when a run shows it.
    ui::KeepPlaceWhenHidden(Label1(kProgress));
    right->addWidget(Label1(kProgress).widget());
    top->addLayout(right, 2);

    // The type-ahead lists float over the form under their boxes; a click on an entry must not
    // take the focus from the box first.
    for (int list : {kCustomerList, kProductList}) {
        auto& box = List2.Add(list);
        core::PrepareReportTypeAheadList(box);
        // With tick boxes an entry can be chosen by its tick or by a click on its line. The two
        // raise different events, and both end in List2_ItemCheck.
        box.SetStyle(ui::ListBox::Checkbox);
    }

    Text1.On().Change = [this](int Index) { Text1_Change(Index); };
    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
    List2.On().Click = [this](int Index) { List2_Click(Index); };
    List2.On().ItemCheck = [this](int Index, int Item) { List2_ItemCheck(Index, Item); };
    Command1.On().Click = [this](int) { ProduceSalesAnalysis(*this); };
    Command2.On().Click = [this](int) { Command2_Click(); };
    Command3.On().Click = [this](int) { Command3_Click(); };
    Command4.On().Click = [this](int) { AutoReportSalesAnalysis(*this); };
    // The button index counts from 0 while ActivateSalesAnalysis is given a number from 1, so the
    // first button passes 1. An empty result means there is nothing to tell the user.
    Command5.On().Click = [this](int Index) {
        if (const std::string message = ActivateSalesAnalysis(*this, Index + 1); !message.empty())
            core::MsgBox(message);
    };
}

// The tables come first, then the lists read from them, then the stored settings, which choose
// positions in those lists. The names beside the customer and product boxes are looked up last,
// from the restored texts.
void SalesAnal::Form_Load() {
    core::ReportNumber = kSalesAnalysisReport;
    core::CustSrchCaller = 1;
    core::ProdSrchCaller = 1;
    OpenSalesAnalysisTables();
    if (!core::Slot(kReps)) return; // the program has ended
    FillLists();
    // Restoring writes to the text boxes, and each write can raise Change. State 3 makes
    // Text1_Change return at once, so no floating list opens while the form loads.
    PickListState = 3;
    RestoreSettings();
    PickListState = 0;

    // The stored customer is a search key, so the table is switched to that tag for the lookup. A
    // result of 0 means found; otherwise the label keeps the caption for all customers.
    core::SelectTag(kCustomer, kSearchKeyTag);
    if (core::FindRecord(Text1(kCustomerBox).Text(), kCustomer) == 0) {
        // The record is copied out of the shared buffer, which the product lookup below uses
        // again. The name is the 32 characters from position 18.
        core::MasterRecord = core::RecordBuffer;
        Label1(kCustomerLabel).SetCaption(Mid(core::MasterRecord, 18, 32));
    }
    // Puts the customer table back on the tag kept under its own number, now that the search key
    // lookup is done.
    core::SelectTag(kCustomer, kCustomer);
    if (core::FindRecord(Text1(kProductBox).Text(), kProduct) == 0) {
        core::WorkRecord = core::RecordBuffer;
        Label1(kProductLabel).SetCaption(Mid(core::WorkRecord, 15, 32));
    }
}

// Must run before RestoreSettings, which compares the stored positions with the number of entries
// in these lists.
void SalesAnal::FillLists() {
    core::FillGroupList(Combo1(kGroupList), kProdGrp, "0000 All Product Groups");
    core::FillRepList(Combo1(kRepList), kReps);
    core::FillNumberedCustomerTypes(List1, kTypeFile);
}

// The first six fields are read by position, as cells of ten characters: box 0 starts at 1, box 1
// at 11 and box 5 at 51. SaveSettings writes them by field name, so the layout has to keep those
// starts.
void SalesAnal::RestoreSettings() {
    const records::Layout& layout = records::SalesAnalSettings;
    const std::string settings = core::ReadReportSettings(records::kSalesAnalSettingsRecord);
    for (int i = 0; i < 6; ++i)
        Text1(i).SetText(core::StoredSettingText(Mid(settings, 1 + 10 * i, 10)));
    core::SetChecksFromDigits(Check1, 0, layout.get(settings, "Checks"));
    // A position beyond its list (groups or reps removed since) chooses the first entry.
    auto restoreIndex = [&](ui::ComboBox& combo, const char* field) {
        const int index = core::ParseInt(layout.get(settings, field));
        combo.SetListIndex(index > 0 && index < combo.ListCount() ? index : 0);
    };
    restoreIndex(Combo1(kGroupList), "GroupIndex");
    restoreIndex(Combo1(kRepList), "RepIndex");
    // Only "1" chooses product code order; any other content, a blank field included, chooses
    // order by group.
    Option2(layout.get(settings, "CodeOrder") == "1" ? 0 : 1).SetValue(true);
}

// Builds the record from zero bytes, so anything not set here is not carried over from the stored
// one. The report type and the marked customer types are not written, so each opening starts from
// the standard type.
void SalesAnal::SaveSettings() {
    const records::Layout& layout = records::SalesAnalSettings;
    std::string settings(core::kReportSettingsLength, '\0');
    const char* const kBoxes[] = {"DateFrom", "DateTo",      "NumberFrom",
                                  "NumberTo", "CustomerKey", "ProductCode"};
    // The names stand in the index order of the Text1 boxes. Padding fills each value to its box
    // length, so an empty box is stored as blanks.
    for (int i = 0; i < 6; ++i)
        layout.set(settings, kBoxes[i], core::PadRight(Text1(i).Text(), kBoxLengths[i]));
    layout.set(settings, "Checks", core::CheckDigits(Check1, 0, 9));
    // The position in the list is stored, not the group code. After groups have been added or
    // removed, the same number can therefore point to another group.
    layout.set(settings, "GroupIndex",
               core::RightAlignNum(std::to_string(Combo1(kGroupList).ListIndex()), 4));
    layout.set(settings, "CodeOrder", Option2(0).Value() ? "1" : "0");
    layout.set(settings, "RepIndex", core::RightAlignNum(std::to_string(Combo1(kRepList).ListIndex()), 4));
    core::WriteReportSettings(records::kSalesAnalSettingsRecord, settings);
}

void SalesAnal::Form_QueryUnload(int& Cancel, int) {
    core::RefuseCloseWhileBusy(Cancel);
}

// The two caller marks set in Form_Load are cleared again, so they do not outlive this screen.
void SalesAnal::Form_Unload(int&) {
    core::CloseAllTables();
    SaveSettings();
    core::CustSrchCaller = 0;
    core::ProdSrchCaller = 0;
}

// Escape is dealt with before the Busy test, so it is still answered during a run; whether the
// form may then close is decided in Form_QueryUnload.
void SalesAnal::Form_KeyDown(int& KeyCode, int) {
    if (core::CloseOnEscape(KeyCode, *this)) return;
    // The searches and picks move this screen's tables: none of them during a run.
    if (core::Busy != 0) return;
    switch (KeyCode) {
    case ui::vbKeyF3:
        // Taken here: a focused list would open its drop-down on F4.
        KeyCode = 0;
        // CustomerLostFocus is passed along so that a customer taken from the search gets the same
        // lookup and label as one typed in.
        core::TakePartyFromSearch(
            core::kCustomerParty, List2(kCustomerList), Text1(kCustomerBox), [this] { CustomerLostFocus(); },
            Text1(kProductBox));
        // The report number is shared between screens, so it is set to this report again once the
        // search has returned.
        core::ReportNumber = kSalesAnalysisReport;
        break;
    case ui::vbKeyF4:
        KeyCode = 0;
        // Cleared first so that text found afterwards can only come from this search. If the user
        // leaves without picking, it stays empty and the product box is not touched.
        core::PickedText.clear();
        core::OpenScreen("ProdSrch");
        core::ReportNumber = kSalesAnalysisReport;
        if (!core::PickedText.empty()) {
            List2(kProductList).SetVisible(false);
            // State 3 is set before the text, so the change does not open the product list for a
            // code that has already been chosen.
            PickListState = 3;
            Text1(kProductBox).SetText(core::PickedText);
            // The lookup is called directly because setting the text does not raise LostFocus;
            // without it the label would still describe the product before.
            ProductLostFocus();
            Text1(kProductBox).SetFocus();
        }
        break;
    default:
        // Other keys may be shortcuts to a line of an open floating list, and a line picked this
        // way is handled like a clicked one. The return skips the countdown below.
        core::TypeAheadHotKey(KeyCode, List2, [this](int list, int line) { List2_ItemCheck(list, line); });
        return;
    }
    // Reached only after F3 or F4, and the test keeps the count from going below zero.
    if (HotKeyCountdown > 0) --HotKeyCountdown;
}

// Only the customer and product boxes have a floating list. Text set by code under state 3 and
// changes during a run are ignored, since the type-ahead searches would move the tables.
void SalesAnal::Text1_Change(int Index) {
    if (PickListState == 3 || core::Busy != 0) return;
    if (Index == kCustomerBox) {
        core::TypeAheadTyped(*this, Text1(kCustomerBox), List2(kCustomerList), core::CustomerPickList, 13,
                             Text1(kProductBox));
    } else if (Index == kProductBox) {
        // The product table may have been left on another tag, so its own one is selected before
        // the list is filled from the typed text.
        core::SelectTag(kProduct, kProduct);
        core::TypeAheadTyped(*this, Text1(kProductBox), List2(kProductList), core::ProductPickList, 7,
                             Combo1(kGroupList));
    }
}

void SalesAnal::Text1_GotFocus(int Index) {
    Text1(Index).SelectAll();
}

void SalesAnal::Text1_KeyPress(int Index, int& KeyAscii) {
    // Boxes 0 to 4 pass the focus to the next box, and the product box passes it to the group
    // list. The cast gives both branches one pointer type, which the conditional expression needs.
    ui::MoveOnEnter(KeyAscii,
                    Index < kProductBox ? static_cast<ui::Control*>(&Text1(Index + 1)) : &Combo1(kGroupList));
}

// Tidies a box as it is left: dates are checked, invoice numbers are padded with zeros to eight
// characters, so 1234 becomes 00001234, and the two code boxes are looked up. During a run nothing
// is done, because the lookups would move the tables the run is reading.
void SalesAnal::Text1_LostFocus(int Index) {
    if (core::Busy != 0) return;
    switch (Index) {
    case 0:
    case 1:
        Text1(Index).SetText(core::ValidateDate(Text1(Index).Text()));
        break;
    case 2:
    case 3:
        Text1(Index).SetText(core::ZeroPad(Text1(Index).Text(), 8));
        break;
    case kCustomerBox:
        CustomerLostFocus();
        break;
    case kProductBox:
        ProductLostFocus();
        break;
    default:
        break;
    }
}

// The common end of typing, searching and picking a customer. A found key shows the name from the
// record that the lookup left in MasterRecord; otherwise the label goes back to all customers, so
// it does not keep the name of an earlier one. The floating list is hidden in both cases.
void SalesAnal::CustomerLostFocus() {
    const bool found = core::LookUpSearchKey(Text1(kCustomerBox), kCustomer, kSearchKeyTag);
    Label1(kCustomerLabel).SetCaption(found ? Mid(core::MasterRecord, 18, 32) : "> All customers");
    List2(kCustomerList).SetVisible(false);
}

// Works like CustomerLostFocus, with the product record in WorkRecord and the description taken as
// 32 characters from position 15.
void SalesAnal::ProductLostFocus() {
    const bool found = core::LookUpProductCode(Text1(kProductBox), kProduct);
    Label1(kProductLabel).SetCaption(found ? Mid(core::WorkRecord, 15, 32) : "> All products");
    List2(kProductList).SetVisible(false);
}

// A click can arrive with no current line, when the index is -1; that is not a pick and is
// dropped.
void SalesAnal::List2_Click(int Index) {
    const int line = List2(Index).ListIndex();
    if (line >= 0) List2_ItemCheck(Index, line);
}

// Takes the picked line into the box of its list, and the lookup passed along then refreshes the
// label. The two lists use different helpers because the customer entry is read as a party. The 9
// equals the product box's length in kBoxLengths, so the two should change together.
void SalesAnal::List2_ItemCheck(int Index, int Item) {
    if (core::Busy != 0) return;
    if (Index == kCustomerList)
        core::TakePartyPick(core::kCustomerParty, List2(Index), Item, Text1(kCustomerBox), Command1,
                            [this] { CustomerLostFocus(); });
    else
        core::TakeTypeAheadEntry(List2(Index), Item, Text1(kProductBox), 9, Command1,
                                 [this] { ProductLostFocus(); });
}

void SalesAnal::Command2_Click() {
    if (core::Busy != 0) return;
    // Another screen may have changed the shared report number since the run, so it is set before
    // the display is opened.
    core::ReportNumber = kSalesAnalysisReport;
    core::DisplayReport(Option1(0).Value());
}

void SalesAnal::Command3_Click() {
    Unload();
}

// --- The selection the runs read -------------------------------------------------------------

std::string SalesAnal::Box(int index) const {
    return Text1(index).Text();
}

void SalesAnal::SetBox(int index, const std::string& text) {
    Text1(index).SetText(text);
}

// Gives the runs a plain 1 or 0. Only a full tick counts as 1.
int SalesAnal::Check(int index) const {
    return Check1(index).Value() == ui::vbChecked ? 1 : 0;
}

// The counterpart of Check: 1 ticks the box and any other value clears it, so a value read with
// Check can be put back unchanged.
void SalesAnal::SetCheck(int index, int value) {
    Check1(index).SetValue(value == 1 ? ui::vbChecked : ui::vbUnchecked);
}

std::string SalesAnal::CustomerLabel() const {
    return Label1(kCustomerLabel).Caption();
}

std::string SalesAnal::ProductLabel() const {
    return Label1(kProductLabel).Caption();
}

// Sets both captions without a lookup, so the caller has to supply texts that match the codes in
// the boxes.
void SalesAnal::SetLabels(const std::string& customer, const std::string& product) {
    Label1(kCustomerLabel).SetCaption(customer);
    Label1(kProductLabel).SetCaption(product);
}

int SalesAnal::GroupIndex() const {
    return Combo1(kGroupList).ListIndex();
}

// With nothing chosen the index is -1, and the result is empty instead of a read outside the list.
std::string SalesAnal::GroupEntry() const {
    const int index = Combo1(kGroupList).ListIndex();
    return index >= 0 ? Combo1(kGroupList).List(index) : "";
}

int SalesAnal::RepIndex() const {
    return Combo1(kRepList).ListIndex();
}

// Handles an empty choice as GroupEntry does.
std::string SalesAnal::RepEntry() const {
    const int index = Combo1(kRepList).ListIndex();
    return index >= 0 ? Combo1(kRepList).List(index) : "";
}

// Unlike RestoreSettings this does not check the range, so the caller must pass positions that
// exist in the filled lists.
void SalesAnal::SetGroupAndRepIndex(int group, int rep) {
    Combo1(kGroupList).SetListIndex(group);
    Combo1(kRepList).SetListIndex(rep);
}

int SalesAnal::TypeCount() const {
    return List1.ListCount();
}

// Entries count from 0, so valid values run up to TypeCount() - 1.
bool SalesAnal::TypeSelected(int entry) const {
    return List1.Selected(entry);
}

// Marks the first entry only; the others keep the state they have.
void SalesAnal::SelectAllTypes() {
    List1.SetSelected(0, true);
}

bool SalesAnal::InvoiceList() const {
    return Option3(1).Value();
}

bool SalesAnal::ProductCodeOrder() const {
    return Option2(0).Value();
}

// Puts both option groups on their first button, the same state the constructor sets. The other
// button of each group goes off by itself.
void SalesAnal::SetStandardInCodeOrder() {
    Option3(0).SetValue(true);
    Option2(0).SetValue(true);
}

// The label is hidden until the first call. Handling events lets the text appear while the run
// goes on, but it also lets keys and clicks through, which is why the handlers above test Busy.
void SalesAnal::Progress(const std::string& text) {
    Label1(kProgress).SetVisible(true);
    Label1(kProgress).SetCaption(text);
    ui::DoRunEvents();
}

// Lets a run move the focus to the Display button without reaching into the form's controls.
void SalesAnal::FocusDisplay() {
    Command2.SetFocus();
}

} // namespace ledger
