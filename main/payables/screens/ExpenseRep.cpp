/*
 * Collects a supplier, a date range and a ledger account and runs the supplier expense report with
 * them. Form_Load opens the tables the report reads and brings back the last supplier and dates;
 * Form_Unload closes the tables and stores those boxes again. Command1_Click copies the boxes into
 * a choice, lets BeginExpenseReport check it and passes the writing step to core::ProduceReport.
 * The supplier box, its list and the date boxes are worked by boxes_.
 */
#include "ExpenseRep.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "core/dates.h"
#include "core/screens/editor_rows.h"
#include "core/formats.h"
#include "core/screens/line_editing.h"
#include "core/screens/picklists/pick_lists.h"
#include "core/report/report_files.h"
#include "core/report/screens/report_screen.h"
#include "core/report/report_state.h"
#include "core/report_settings.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "main/payables/expense_report.h"
#include "main/payables/payables_slots.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/keep_place.h"
#include "platform/ui/vb.h"
#include "records/config2.h"
#include "supplier_date_boxes.h"
#include "main/payables/supplier_lookup.h"
#include "supplier_boxes.h"

namespace payables {
namespace {

using namespace expense_report_slots;

constexpr int kProgress = 20;
// The same number is given to boxes_ in the class declaration, and the two have to agree.
constexpr int kSupplierFound = 38;

} // namespace

ExpenseRep::ExpenseRep() : ui::Form("ExpenseRep") {
    KeyPreview = true;
    SetCaption("Supplier Expenses ");
    QGridLayout* page = core::ReportGrid(this);
    auto caption = [this](int index, const char* text) { return core::AddCaption(Label1, index, text); };
    auto box = [this](int index) { return core::AddFixedBox(Text1, index, 10, 100); };
    page->addWidget(caption(100, "Supplier"), 0, 0);
    page->addWidget(box(0), 0, 1);
    page->addWidget(caption(kSupplierFound, ""), 0, 2, 1, 3);
    // The supplier's code and name at their longest.
    ui::ReserveRoomForCapitals(Label1(kSupplierFound), 37);
    page->addWidget(caption(101, "Date From"), 1, 0);
    page->addWidget(box(1), 1, 1);
    page->addWidget(caption(102, "to"), 1, 2);
    page->addWidget(box(2), 1, 3);
    page->addWidget(caption(103, "Ledger"), 2, 0);
    Combo1.SetStyle(ui::ComboBox::DropDownList);
    Combo1.SetFontName("Courier New");
    Combo1.widget()->setMinimumWidth(340);
    page->addWidget(Combo1.widget(), 2, 1, 1, 4, Qt::AlignLeft);
    // The option numbers are 2 for the screen and 1 for the printer. Option1(2) is ticked as the
    // default and is also the button handed to ConnectReportButtons below.
    page->addWidget(core::OptionFrame(Frame1, "Output", Option1, {{2, "Screen"}, {1, "P&rinter"}}), 3, 0, 1,
                    2);
    Option1(2).SetValue(true);
    ui::Label& progress = core::AddProgressBox(Label1, kProgress, 240);
    page->addWidget(progress.widget(), 3, 2, 1, 3, Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    core::AddReportButtons(buttons, Command1, Command2, Command3);
    page->addLayout(buttons, 4, 0, 1, 5);
    page->setColumnStretch(4, 1);

    core::ConnectReportButtons(*this, Command1, Command2, Command3, Option1(2), [this] { Command1_Click(); });
}

void ExpenseRep::Form_Load() {
    if (!OpenSuppliers()) return;
    core::OpenTable("Expense", kExpense, "CODE", kCodeTag);
    // The report needs both further tags of the expense table, so loading stops here if either is
    // refused.
    if (!core::TakeTag(kExpense, "DATE", kDateTag) || !core::TakeTag(kExpense, "GLCODE", kGlcodeTag)) return;
    core::OpenTable("genled", kGenled, "CODE", kGenled);
    // This line has to stay entry 0: Command1_Click takes index 0 to mean no restriction.
    core::FillLedgerCombo(Combo1, kGenled, "     Any Ledger");
    core::ReportNumber = kExpenseReport;
    const records::Layout& layout = records::ExpenseReportSettings;
    const std::string settings = core::ReadReportSettings(records::kExpenseReportSettingsRecord);
    // Held at 3 while the stored texts go in, so that filling the supplier box does not count as
    // typing.
    PickListState = 3;
    Text1(0).SetText(core::TrimRight(layout.get(settings, "Supplier")));
    Text1(1).SetText(core::TrimRight(layout.get(settings, "DateFrom")));
    Text1(2).SetText(core::TrimRight(layout.get(settings, "DateTo")));
    PickListState = 0;
    Text1(0).SetFocus();
}

// Comes before Form_Unload and can stop it, which keeps the tables open for a report still being
// written.
void ExpenseRep::Form_QueryUnload(int& Cancel, int) {
    core::RefuseCloseWhileBusy(Cancel);
}

void ExpenseRep::Form_Unload(int&) {
    core::CloseAllTables();
    core::SuppSrchCaller = 0;
    const records::Layout& layout = records::ExpenseReportSettings;
    // The stored record is read first and then changed in three fields, so that its other bytes
    // survive. The ledger choice is not among them and starts at "Any Ledger" next time.
    std::string settings = core::ReadReportSettings(records::kExpenseReportSettingsRecord);
    layout.set(settings, "Supplier", core::PadRight(Text1(0).Text(), 10));
    layout.set(settings, "DateFrom", core::PadRight(Text1(1).Text(), 10));
    layout.set(settings, "DateTo", core::PadRight(Text1(2).Text(), 10));
    core::WriteReportSettings(records::kExpenseReportSettingsRecord, settings);
}

void ExpenseRep::Form_KeyDown(int& KeyCode, int) {
    if (SupplierReportLookUpKeys(KeyCode, *this)) return;
    boxes_.HotKey(KeyCode);
}

void ExpenseRep::Command1_Click() {
    // A second press while a report is running would start another one over the same tables.
    if (core::Busy != 0) return;
    core::ReportNumber = kExpenseReport;
    ExpenseReportChoice choice;
    choice.supplier = Text1(0).Text();
    choice.dateFrom = Text1(1).Text();
    choice.dateTo = Text1(2).Text();
    // Index 0 is "Any Ledger" and -1 is no selection; both leave choice.ledger empty.
    if (Combo1.ListIndex() > 0) choice.ledger = Combo1.List(Combo1.ListIndex());
    // The criteria are checked while the arguments are being evaluated, before ProduceReport
    // starts. The writing step holds choice by reference, so it has to run before this method
    // returns.
    core::ProduceReport(
        BeginExpenseReport(choice), 7,
        [this, &choice] { WriteExpenseReport(choice, core::ProgressIn(Label1(kProgress))); }, Command2);
}

} // namespace payables
