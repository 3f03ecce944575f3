/*
 * Collects a period, a customer or supplier, a side and four options, runs the report with them
 * and shows or prints the result. Form_Load opens the tables, fills the supplier list and only
 * then restores the stored settings; Form_Unload closes the tables and stores the settings again.
 * Command1_Click copies the controls into a BasSelection, so the run works on a fixed set of
 * choices. Two shared states gate the handlers: PickListState 3 keeps Text1_Change quiet while
 * code writes the customer box, and core::Busy turns input away during a run.
 */
#include "BASrep.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "main/ledger/bas_report.h"
#include "core/dates.h"
#include "core/screens/editor_rows.h"
#include "core/formats.h"
#include "core/screens/picklists/party_search.h"
#include "core/screens/picklists/pick_lists.h"
#include "core/report/report_files.h"
#include "core/report/screens/report_screen.h"
#include "core/report_settings.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "platform/table/table.h"
#include "platform/ui/app.h"
#include "platform/ui/keep_place.h"
#include "platform/ui/vb.h"
#include "records/config2.h"
#include "records/layout.h"

namespace ledger {
namespace {

using records::Mid;
using namespace bas_slots;

constexpr int kCustomerBox = 2;
constexpr int kProgress = 11;
constexpr int kCustomerName = 16;
constexpr int kCustomerCaller = 10;
// Also serves as a marker: Command1_Click takes a caption beginning with this text to mean that no
// single customer is chosen.
const char* const kAllCustomers = "All customers";
// The seven leading spaces put the text under the second column of the entries, after a
// six-character code and one space.
const char* const kAllSuppliers = "       All Suppliers";

} // namespace

BASrep::BASrep() : ui::Form("BASrep") {
    KeyPreview = true;
    SetCaption("Business Activity Statement  (BAS) report");
    QGridLayout* page = core::ReportGrid(this);

    for (int i : {0, 1, 2}) {
        auto& box = Text1.Add(i);
        box.SetMaxLength(10);
        box.SetFontName("Courier New");
        box.widget()->setFixedWidth(110);
    }
    auto* dates = new QHBoxLayout;
    dates->addWidget(Text1(0).widget());
    dates->addWidget(Label1.Add(1).widget());
    Label1(1).SetCaption("to");
    dates->addWidget(Text1(1).widget());
    dates->addStretch(1);
    Label1.Add(0).SetCaption("Date From");
    page->addWidget(Label1(0).widget(), 0, 0);
    page->addLayout(dates, 0, 1, 1, 2);

    Label1.Add(2).SetCaption("Customer");
    page->addWidget(Label1(2).widget(), 1, 0);
    page->addWidget(Text1(kCustomerBox).widget(), 1, 1);
    Label1.Add(kCustomerName).SetCaption(kAllCustomers);
    page->addWidget(Label1(kCustomerName).widget(), 1, 2);

    Label1.Add(3).SetCaption("Supplier");
    page->addWidget(Label1(3).widget(), 2, 0);
    Combo1.SetStyle(ui::ComboBox::DropDownList);
    Combo1.SetFontName("Courier New");
    Combo1.widget()->setMinimumWidth(420);
    page->addWidget(Combo1.widget(), 2, 1, 1, 2, Qt::AlignLeft);

    page->addWidget(core::OptionFrame(Frame2, "", Option2,
                                      {{0, "Debtors  (Customers) Invoice && Adjustments"},
                                       {1, "Creditors (Suppliers Invoices && Adjustments)"}}),
                    3, 0, 1, 2);
    // The sales side is the default; RestoreSettings changes it only when a stored side flag is
    // not zero.
    Option2(0).SetValue(true);
    auto* checks = new QVBoxLayout;
    const char* const kChecks[] = {"Show  Customers/Suppliers  Only if values", "Use Branch Office",
                                   "Include Consignment Invoices", "Include Proforma Invoices"};
    for (int i = 0; i < 4; ++i) {
        Check1.Add(i).SetCaption(kChecks[i]);
        checks->addWidget(Check1(i).widget());
    }
    checks->addStretch(1);
    page->addLayout(checks, 3, 2);

    page->addWidget(core::OptionFrame(Frame1, "Output", Option1, {{0, "&Screen"}, {1, "P&rinter"}}), 4, 0, 1,
                    2);
    Option1(0).SetValue(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    core::AddReportButtons(buttons, Command1, Command2, Command3);
    page->addLayout(buttons, 4, 2, Qt::AlignBottom);
    Label1.Add(kProgress).SetVisible(false);
    // The screen keeps its size when a run shows the invoice numbers.
    ui::ReserveRoom(Label1(kProgress), 20);
    ui::KeepPlaceWhenHidden(Label1(kProgress));
    page->addWidget(Label1(kProgress).widget(), 5, 0, 1, 3);
    page->setColumnStretch(2, 1);
    page->setRowStretch(6, 1);

    // The pick list floats over the form under the customer box; a click on an entry must not
    // take the focus from the box first.
    core::PrepareReportTypeAheadList(List2);
    // A tick arrives as ItemCheck and a click on a line as Click; both end in List2_ItemCheck.
    List2.SetStyle(ui::ListBox::Checkbox);

    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { Command2_Click(); };
    Command3.On().Click = [this](int) { Unload(); };
    Text1.On().Change = [this](int Index) { Text1_Change(Index); };
    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
    List2.On().Click = [this](int) { List2_Click(); };
    List2.On().ItemCheck = [this](int, int Item) { List2_ItemCheck(Item); };
}

// The supplier is stored as a position in Combo1, so the list must be filled before
// RestoreSettings runs. The restored customer key is looked up last, because the settings hold the
// key but not the customer's name or code.
void BASrep::Form_Load() {
    core::CustSrchCaller = 1;
    core::DocumentKind = 0;
    OpenBasTables();
    if (!core::Slot(kSinvServ)) return; // the program has ended
    Combo1.AddItem(kAllSuppliers);
    table::Data4* suppliers = core::Slot(kSupplier);
    for (int rc = table::d4top(suppliers); core::Positioned(rc); rc = table::d4skip(suppliers, 1)) {
        const std::string supplier = core::GetRecord(kSupplier);
        // Mid counts from 1, so the entry is the record's characters 2 to 7, 8 to 17 and 18 to 47
        // with single spaces between, 48 characters in all. Command1_Click hands this whole text
        // to the report, so a change of layout here also changes what the report receives.
        Combo1.AddItem(Mid(supplier, 2, 6) + " " + Mid(supplier, 8, 10) + " " + Mid(supplier, 18, 30));
    }
    Combo1.SetListIndex(0);
    // State 3 makes Text1_Change return at once, so writing the stored key into the customer box
    // opens no pick list.
    PickListState = 3;
    RestoreSettings();
    PickListState = 0;
    // On a miss the label keeps "All customers" and chosenCustomer_ stays empty, so the report is
    // not limited to one customer.
    if (!Text1(kCustomerBox).Text().empty()) {
        core::SelectTag(kCustomer, kSearchKeyTag);
        if (core::FindRecord(core::TrimRight(Text1(kCustomerBox).Text()), kCustomer) == 0) {
            chosenCustomer_ = core::RecordBuffer;
            Label1(kCustomerName).SetCaption(Mid(chosenCustomer_, 18, 32));
        }
        // The search key tag is selected for the look-up only; the customer table goes back to its
        // usual tag whether or not the key was found.
        core::SelectTag(kCustomer, kCustomer);
    }
}

void BASrep::RestoreSettings() {
    const records::Layout& layout = records::BasSettings;
    const std::string settings = core::ReadReportSettings(records::kBasSettingsRecord);
    Text1(0).SetText(core::StoredSettingText(layout.get(settings, "DateFrom")));
    Text1(1).SetText(core::StoredSettingText(layout.get(settings, "DateTo")));
    Text1(kCustomerBox).SetText(core::StoredSettingText(layout.get(settings, "CustomerKey")));
    if (core::ParseInt(layout.get(settings, "SalesSide")) != 0) Option2(0).SetValue(true);
    if (core::ParseInt(layout.get(settings, "PurchaseSide")) != 0) Option2(1).SetValue(true);
    // One digit per box: "10" ticks the first and clears the second. The consignment and proforma
    // boxes are not stored and start clear each time.
    const std::string checks = layout.get(settings, "Checks");
    for (int i : {0, 1})
        Check1(i).SetValue(core::ParseInt(checks.substr(static_cast<size_t>(i), 1)) != 0 ? ui::vbChecked
                                                                                         : ui::vbUnchecked);
    const std::string supplier = layout.get(settings, "Supplier");
    // Four NUL characters mean that no supplier was ever stored, since SaveSettings starts from a
    // record full of NULs. Entry 0, set in Form_Load, then stays selected.
    if (supplier != std::string(4, '\0')) {
        // A position beyond the list (suppliers removed since) keeps "All Suppliers".
        const int index = core::ParseInt(supplier);
        // With 10 entries in the list a stored "0012" falls back to 0; with 20 entries it selects
        // entry 12.
        Combo1.SetListIndex(index > 0 && index < Combo1.ListCount() ? index : 0);
    }
}

// Field names and widths must agree with what RestoreSettings reads. Fields not set here keep the
// NUL fill.
void BASrep::SaveSettings() {
    const records::Layout& layout = records::BasSettings;
    std::string settings(core::kReportSettingsLength, '\0');
    layout.set(settings, "DateFrom", core::PadRight(Text1(0).Text(), 10));
    layout.set(settings, "DateTo", core::PadRight(Text1(1).Text(), 10));
    layout.set(settings, "CustomerKey", core::PadRight(Text1(kCustomerBox).Text(), 10));
    // Only the chosen side's field gets its "1"; the other stays NUL.
    layout.set(settings, Option2(1).Value() ? "PurchaseSide" : "SalesSide", "1");
    layout.set(settings, "Checks", core::CheckDigits(Check1, 0, 1));
    // The position is stored, not the supplier code: entry 7 becomes "0007".
    layout.set(settings, "Supplier", core::ZeroPad(std::to_string(Combo1.ListIndex()), 4));
    core::WriteReportSettings(records::kBasSettingsRecord, settings);
}

void BASrep::Form_QueryUnload(int& Cancel, int) {
    core::RefuseCloseWhileBusy(Cancel);
}

// The settings are stored at every close, whether or not a report was produced. Clearing
// CustSrchCaller undoes the value set in Form_Load.
void BASrep::Form_Unload(int&) {
    core::CloseAllTables();
    SaveSettings();
    core::CustSrchCaller = 0;
}

// Setting KeyCode to 0 swallows the key, so during a run neither Escape nor a function key has any
// effect here.
void BASrep::Form_KeyDown(int& KeyCode, int) {
    if (core::Busy != 0) {
        KeyCode = 0;
        return;
    }
    if (core::CloseOnEscape(KeyCode, *this)) return;
    switch (KeyCode) {
    case ui::vbKeyF3:
        // Taken here: a focused list would open its drop-down on F4.
        KeyCode = 0;
        core::TakePartyFromSearch(
            core::kCustomerParty, List2, Text1(kCustomerBox), [this] { CustomerLostFocus(); }, Command1);
        // The search may have produced its own report.
        core::ReportNumber = kBasReport;
        break;
    case ui::vbKeyF4:
        KeyCode = 0;
        // A look-up only: the search sets this screen's tables of its slots aside while it is open.
        core::ProdSrchCaller = 0;
        core::OpenScreen("ProdSrch");
        core::ReportNumber = kBasReport;
        break;
    default: {
        // A negative result means the key chose no line of the pick list.
        const int picked = core::PickListHotKey(KeyCode, List2);
        if (picked >= 0) List2_ItemCheck(picked);
        return;
    }
    }
    // Reached only after F3 and F4, as Escape and the default branch return earlier.
    if (HotKeyCountdown > 0) --HotKeyCountdown;
}

// Only the customer box has a pick list, so changes to the date boxes are ignored.
void BASrep::Text1_Change(int Index) {
    if (Index != kCustomerBox || PickListState == 3 || core::Busy != 0) return;
    core::PlaceTypeAheadList(List2, Text1(kCustomerBox), *this, 6000);
    core::CustomerPickList(Text1(kCustomerBox).Text(), List2, kCustomerCaller, &Text1(kCustomerBox));
    // State 2 after the call moves the focus on to the produce button; leaving the box then runs
    // CustomerLostFocus, which settles the customer.
    if (PickListState == 2) Command1.SetFocus();
}

void BASrep::Text1_GotFocus(int Index) {
    Text1(Index).SelectAll();
}

// Enter leads from box 0 to 1 to 2 and then to the produce button. The customer box needs its own
// case because there is no Text1(3).
void BASrep::Text1_KeyPress(int Index, int& KeyAscii) {
    ui::MoveOnEnter(KeyAscii,
                    Index == kCustomerBox ? static_cast<ui::Control*>(&Command1) : &Text1(Index + 1));
}

// This is where the dates are validated: the box takes the text ValidateDate returns, and
// Command1_Click later tests only for blanks.
void BASrep::Text1_LostFocus(int Index) {
    if (Index == kCustomerBox)
        CustomerLostFocus();
    else
        Text1(Index).SetText(core::ValidateDate(Text1(Index).Text()));
}

// Settles the customer from the key in the box. It serves leaving the box, the F3 search and a
// pick from the list alike, so all three end with the same label and record.
void BASrep::CustomerLostFocus() {
    PickListState = 3;
    // The key is searched in upper case at its full ten characters: "smith" becomes "SMITH" and
    // five spaces. State 3, set just before, keeps this write from reopening the pick list.
    Text1(kCustomerBox).SetText(core::UpperCase(core::PadRight(Text1(kCustomerBox).Text(), 10)));
    core::SelectTag(kCustomer, kSearchKeyTag);
    const bool found = core::FindRecord(Text1(kCustomerBox).Text(), kCustomer) == 0;
    // Copied because core::RecordBuffer is shared by the look-ups. The copy is made on a miss too,
    // so the label's caption and not this record tells whether a customer is chosen.
    chosenCustomer_ = core::RecordBuffer;
    Label1(kCustomerName).SetCaption(found ? Mid(chosenCustomer_, 18, 32) : kAllCustomers);
    List2.SetVisible(false);
    core::SelectTag(kCustomer, kCustomer);
    PickListState = 0;
}

// ListIndex is negative when no line is current, and such a click is ignored.
void BASrep::List2_Click() {
    const int line = List2.ListIndex();
    if (line >= 0) List2_ItemCheck(line);
}

void BASrep::List2_ItemCheck(int Item) {
    if (core::Busy != 0) return;
    core::TakePartyPick(core::kCustomerParty, List2, Item, Text1(kCustomerBox), Command1,
                        [this] { CustomerLostFocus(); });
}

// The buttons are left out: the produce and display handlers return by themselves while Busy is
// set, and closing passes through Form_QueryUnload.
void BASrep::EnableInput(bool enabled) {
    for (int i : {0, 1, 2})
        Text1(i).SetEnabled(enabled);
    for (int i : {0, 1, 2, 3})
        Check1(i).SetEnabled(enabled);
    for (int i : {0, 1}) {
        Option1(i).SetEnabled(enabled);
        Option2(i).SetEnabled(enabled);
    }
    Combo1.SetEnabled(enabled);
    List2.SetEnabled(enabled);
}

void BASrep::Command1_Click() {
    if (core::Busy != 0) return;
    core::ReportNumber = kBasReport;
    const bool noDate = core::Trim(Text1(0).Text()).empty() || core::Trim(Text1(1).Text()).empty();
    if (!core::BeginCheckedReportFile(kBasReport, noDate ? "You must specify a Valid Date!" : "")) return;

    BasSelection selection;
    selection.from = Text1(0).Text();
    selection.to = Text1(1).Text();
    selection.purchases = Option2(1).Value();
    selection.onlyWithValues = ui::Ticked(Check1(0));
    selection.useBranchOffice = ui::Ticked(Check1(1));
    selection.includeConsignment = ui::Ticked(Check1(2));
    selection.includeProforma = ui::Ticked(Check1(3));
    // Without a chosen customer customerCode keeps its initial value. Otherwise the code is
    // characters 2 to 7 of the record kept by CustomerLostFocus or Form_Load.
    if (Label1(kCustomerName).Caption().rfind(kAllCustomers, 0) != 0)
        selection.customerCode = Mid(chosenCustomer_, 2, 6);
    // Entry 0 is "All Suppliers" and leaves supplierEntry as it was created.
    if (Combo1.ListIndex() > 0) selection.supplierEntry = Combo1.List(Combo1.ListIndex());

    // Nothing on the screen moves the tables or the choices under the run.
    EnableInput(false);
    Label1(kProgress).SetVisible(true);
    // The lambdas refer to the local selection, so they must have run before this method returns.
    core::ProduceReport(
        "", 7,
        [&] {
            // Called with a number as the run advances. DoRunEvents lets the window repaint but
            // also handles other pending events inside the run, which is why the input was
            // disabled first.
            ProduceBasReport(selection, [this](const std::string& number) {
                Label1(kProgress).SetCaption(number);
                ui::DoRunEvents();
            });
        },
        Command2);
    EnableInput(true);
}

void BASrep::Command2_Click() {
    if (core::Busy != 0) return;
    // The report number is shared with other screens, so it is set again before displaying. A
    // ticked "Screen" passes true, "Printer" false.
    core::ReportNumber = kBasReport;
    core::DisplayReport(Option1(0).Value());
}

} // namespace ledger
