/*
 * Collects the choices for the supplier statements report and starts it. Form_Load opens the
 * tables and fills the boxes from the saved settings, Command1_Click turns the boxes into a
 * SupplierStatementChoice for the statement writer, and Form_Unload saves the boxes again. The
 * core::Busy flag holds off a second run and the search keys while a report is being produced. The
 * supplier box, its type-ahead list and the remaining hot keys are left to boxes_.
 */
#include "SuppTran.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "core/dates.h"
#include "core/screens/editor_rows.h"
#include "core/formats.h"
#include "core/screens/picklists/party_search.h"
#include "core/screens/picklists/pick_lists.h"
#include "core/report/screens/report_screen.h"
#include "core/report/report_state.h"
#include "core/report_settings.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "main/payables/payables_slots.h"
#include "platform/ui/keep_place.h"
#include "platform/ui/vb.h"
#include "records/config2.h"
#include "supplier_date_boxes.h"
#include "main/payables/supplier_lookup.h"
#include "main/payables/supplier_statements.h"

namespace payables {
namespace {

using namespace statement_slots;

constexpr int kProgress = 20;
// Must stay equal to the label number given to boxes_ in the class declaration, as the label is
// created here under this number.
constexpr int kSupplierFound = 38;
// Position in this array is the Text1 index, for both restoring and saving; reordering it would
// put saved values into the wrong boxes.
constexpr const char* kBoxFields[4] = {"Supplier", "DateFrom", "DateTo", "Minimum"};

} // namespace

SuppTran::SuppTran() : ui::Form("SuppTran") {
    KeyPreview = true;
    SetCaption("Supplier Transactions ");
    QGridLayout* page = core::ReportGrid(this);
    auto caption = [this](int index, const char* text) { return core::AddCaption(Label1, index, text); };
    for (int i = 0; i <= 3; ++i) {
        ui::TextBox& t = Text1.Add(i);
        t.SetMaxLength(10);
        t.widget()->setFixedWidth(100);
    }
    page->addWidget(caption(100, "Supplier"), 0, 0);
    page->addWidget(Text1(0).widget(), 0, 1);
    page->addWidget(caption(kSupplierFound, "All suppliers"), 0, 2, 1, 3);
    // The supplier's code and name at their longest.
    ui::ReserveRoomForCapitals(Label1(kSupplierFound), 37);
    page->addWidget(caption(101, "Date From"), 1, 0);
    page->addWidget(Text1(1).widget(), 1, 1);
    page->addWidget(caption(102, "to"), 1, 2);
    page->addWidget(Text1(2).widget(), 1, 3);
    page->addWidget(caption(103, "Only those with Balance greater than             $"), 2, 0, 1, 3);
    page->addWidget(Text1(3).widget(), 2, 3);
    page->addWidget(core::OptionFrame(Frame2, "Only those with Balance at ...", Option2,
                                      {{0, "Don't check"},
                                       {1, "Current or older"},
                                       {2, "30 Days or older"},
                                       {3, "60 days or older"},
                                       {4, "90 days or older"}}),
                    3, 0, 1, 2);
    page->addWidget(core::OptionFrame(Frame1, "Output", Option1, {{2, "Screen"}, {1, "P&rinter"}}), 3, 2, 1, 2,
                    Qt::AlignTop);
    Option1(2).SetValue(true);
    // This default stands when the restored settings have no age option flagged.
    Option2(0).SetValue(true);
    ui::Label& progress = core::AddProgressBox(Label1, kProgress, 240);
    page->addWidget(progress.widget(), 4, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    core::AddReportButtons(buttons, Command1, Command2, Command3);
    page->addLayout(buttons, 5, 0, 1, 5);
    page->setColumnStretch(4, 1);

    core::ConnectReportButtons(*this, Command1, Command2, Command3, Option1(2), [this] { Command1_Click(); });
}

void SuppTran::Form_Load() {
    if (!OpenSuppliers()) return;
    core::OpenTable("Sadjust", kAdjustment, "CODE", kAdjustment);
    core::OpenTable("Sinvoice", kInvoice, "CODE", kInvoice);
    core::OpenTable("Spayment", kPayment, "CODE", kPayment);
    core::OpenTable("Expense", kExpense, "CODE", kExpense);
    core::ReportNumber = kSupplierStatementReport;
    // The state is 3 only while RestoreSettings fills the boxes, and goes back to 0 before the
    // supplier box gets the focus, so that filling is not handled as typing.
    PickListState = 3;
    RestoreSettings();
    PickListState = 0;
    Text1(0).SetFocus();
}

void SuppTran::RestoreSettings() {
    const records::Layout& layout = records::SupplierTransactionSettings;
    const std::string settings = core::ReadReportSettings(records::kSupplierTransactionSettingsRecord);
    for (int i = 0; i <= 3; ++i)
        Text1(i).SetText(core::TrimRight(layout.get(settings, kBoxFields[i])));
    // One digit per option button: "00100" selects Option2(2), "30 Days or older". The loop relies
    // on the field coming back at full width, because substr throws when its start lies past the
    // end.
    const std::string options = layout.get(settings, "AgeOptions");
    for (int i = 0; i <= 4; ++i)
        if (core::ParseInt(options.substr(static_cast<size_t>(i), 1)) != 0) Option2(i).SetValue(true);
}

void SuppTran::SaveSettings() {
    const records::Layout& layout = records::SupplierTransactionSettings;
    std::string settings = layout.blankRecord();
    // Padded to 10 characters, the same as the boxes' maximum length; RestoreSettings trims the
    // padding off again.
    for (int i = 0; i <= 3; ++i)
        layout.set(settings, kBoxFields[i], core::PadRight(Text1(i).Text(), 10));
    std::string options;
    for (int i = 0; i <= 4; ++i)
        options += Option2(i).Value() ? '1' : '0';
    layout.set(settings, "AgeOptions", options);
    core::WriteReportSettings(records::kSupplierTransactionSettingsRecord, settings);
}

void SuppTran::Form_QueryUnload(int& Cancel, int) {
    core::RefuseCloseWhileBusy(Cancel);
}

void SuppTran::Form_Unload(int&) {
    core::CloseAllTables();
    core::SuppSrchCaller = 0;
    // Settings are kept when the form unloads, not when a report is produced, so choices that were
    // never run are remembered too.
    SaveSettings();
}

void SuppTran::Form_KeyDown(int& KeyCode, int) {
    if (core::CloseOnEscape(KeyCode, *this)) return;
    switch (KeyCode) {
    case ui::vbKeyF3:
        // The key is used up before the busy test, so F3 and F4 pressed during a report do nothing
        // at all instead of reaching boxes_.HotKey.
        KeyCode = 0;
        if (core::Busy != 0) return;
        if (const auto supplier = core::PartyFromSearch(core::kSupplierParty))
            boxes_.TakeSupplier(core::SearchKeyOf(core::kSupplierParty, *supplier));
        return;
    case ui::vbKeyF4:
        KeyCode = 0;
        if (core::Busy == 0) core::LookUpInProductSearch();
        return;
    default:
        break;
    }
    boxes_.HotKey(KeyCode);
}

void SuppTran::Command1_Click() {
    // A second click while a report is running is ignored.
    if (core::Busy != 0) return;
    core::ReportNumber = kSupplierStatementReport;
    SupplierStatementChoice choice;
    choice.supplier = Text1(0).Text();
    choice.dateFrom = Text1(1).Text();
    choice.dateTo = Text1(2).Text();
    // The loop starts at 1, so with "Don't check" selected balanceOption keeps its initial value.
    // The minimum balance in Text1(3) is not passed to the report.
    for (int i = 1; i <= 4; ++i)
        if (Option2(i).Value()) choice.balanceOption = i;
    // BeginSupplierStatements runs first, as an argument, and its result goes to ProduceReport
    // along with the writer. The writer captures choice by reference, so it must run before this
    // method returns.
    core::ProduceReport(
        BeginSupplierStatements(choice), 8,
        [this, &choice] { WriteSupplierStatements(choice, core::ProgressIn(Label1(kProgress))); }, Command2);
}

} // namespace payables
