/*
 * Collects the criteria of the supplier payments report, keeps them between visits and runs the
 * report. Form_Load opens the payment table with a tag for each kind of range, because
 * WritePaymentReport selects one or the other according to the tick in Check1(0). Command1_Click
 * turns the boxes and ticks into a PaymentReportChoice, which BeginPaymentReport checks and
 * WritePaymentReport works from. RestoreSettings and SaveSettings are a pair: a field added to one
 * is needed in the other.
 */
#include "SpayRep.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/screens/editor_rows.h"
#include "core/formats.h"
#include "core/report/report_files.h"
#include "core/report/screens/report_screen.h"
#include "core/report/report_state.h"
#include "core/report_settings.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "main/payables/payables_slots.h"
#include "main/payables/payments_report.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/vb.h"
#include "records/config2.h"
#include "main/payables/supplier_lookup.h"
#include "supplier_boxes.h"

namespace payables {
namespace {

using namespace payment_report_slots;

constexpr int kProgress = 20;

} // namespace

SpayRep::SpayRep() : core::ReportScreen("SpayRep") {
    KeyPreview = true;
    SetCaption("Supplier Payments Report");
    QGridLayout* page = core::ReportGrid(this);

    auto caption = [this](int index, const char* text) { return core::AddCaption(Label1, index, text); };
    auto box = [this](int index, int maxLength, int width) { return core::AddFixedBox(Text1, index, maxLength, width); };
    page->addWidget(caption(100, "Date From"), 0, 0);
    page->addWidget(box(0, 10, 100), 0, 1);
    page->addWidget(caption(101, "to"), 0, 2);
    page->addWidget(box(1, 10, 100), 0, 3);
    page->addWidget(caption(102, "Cheque #  From"), 1, 0);
    page->addWidget(box(2, 8, 100), 1, 1);
    page->addWidget(caption(103, "to"), 1, 2);
    page->addWidget(box(3, 8, 100), 1, 3);
    // Number 0 is the switch between dates and cheque numbers, which puts payment type n at tick n
    // + 1.
    Check1.Add(0).SetCaption("Use Cheque # range");
    page->addWidget(Check1(0).widget(), 2, 1, 1, 3);
    page->addWidget(caption(104, "With Reference"), 3, 0);
    page->addWidget(box(4, 2, 40), 3, 1);
    page->addWidget(caption(105, "Not with Reference"), 4, 0);
    page->addWidget(box(5, 2, 40), 4, 1);

    QVBoxLayout* types = core::AddPaymentTypeChecks(Label1, 106, Check1);
    types->addWidget(caption(107, "Payments"));
    types->addStretch(1);
    page->addLayout(types, 0, 4, 6, 1);

    page->addWidget(core::OptionFrame(Frame1, "Output", Option1, {{2, "Screen"}, {1, "P&rinter"}}), 5, 0, 1,
                    2);
    Option1(2).SetValue(true);
    ui::Label& progress = core::AddProgressBox(Label1, kProgress, 100);
    page->addWidget(progress.widget(), 5, 2, 1, 2, Qt::AlignTop);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    core::AddReportButtons(buttons, Command1, Command2, Command3);
    page->addLayout(buttons, 6, 0, 1, 5);
    page->setColumnStretch(5, 1);

    core::ConnectReportButtons(*this, Command1, Command2, Command3, Option1(2), [this] { Command1_Click(); });
    Text1.On().GotFocus = [this](int Index) { Text1(Index).SelectAll(); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    // Leaving a box before the form is loaded, or after it has gone, must not reformat its text.
    Text1.On().LostFocus = [this](int Index) {
        if (IsLoaded()) core::LeaveRangeBox(Text1, Index, true);
    };
}

void SpayRep::Form_Load() {
    if (!OpenSuppliers("Supplier")) return;
    core::OpenTable("Spayment", kPayment, "CHEQNUM", kChequeTag);
    // The date range follows this tag, so the screen does not go on without it.
    if (!core::TakeTag(kPayment, "DATE", kDateTag)) return;
    core::ReportNumber = kPaymentReport;
    // Follows the opening of the tables, so an early return above leaves the boxes blank.
    RestoreSettings();
    Text1(0).SetFocus();
}

void SpayRep::Form_Unload(int&) {
    core::CloseAllTables();
    core::SuppSrchCaller = 0;
    // The settings come from the boxes and not from the tables, so they can still be saved after
    // the tables are closed.
    SaveSettings();
}

void SpayRep::Form_KeyDown(int& KeyCode, int) {
    SupplierReportLookUpKeys(KeyCode, *this);
}

void SpayRep::RestoreSettings() {
    const records::Layout& layout = records::SupplierPaymentReportSettings;
    const std::string settings = core::ReadReportSettings(records::kSupplierPaymentReportSettingsRecord);
    // In the order of the Text1 indexes: entry 2, "ChequeFrom", fills Text1(2). Moving a box means
    // moving its name here and its line in SaveSettings.
    const char* fields[] = {"DateFrom", "DateTo", "ChequeFrom", "ChequeTo", "WithRef", "NotWithRef"};
    for (int i = 0; i < 6; ++i)
        Text1(i).SetText(core::TrimRight(layout.get(settings, fields[i])));
    core::SetChecksFromDigits(Check1, 0, layout.get(settings, "Checks"));
}

void SpayRep::SaveSettings() {
    const records::Layout& layout = records::SupplierPaymentReportSettings;
    // Only this screen's bytes change; the rest of the record stays as it is stored.
    std::string settings = core::ReadReportSettings(records::kSupplierPaymentReportSettingsRecord);
    layout.set(settings, "DateFrom", core::PadRight(Text1(0).Text(), 10));
    layout.set(settings, "DateTo", core::PadRight(Text1(1).Text(), 10));
    // Cheque numbers are stored with leading zeros to eight digits, so 123 is kept as 00000123.
    // The report compares them as text, where numbers of unequal length would sort wrongly.
    layout.set(settings, "ChequeFrom", core::ZeroPad(Text1(2).Text(), 8));
    layout.set(settings, "ChequeTo", core::ZeroPad(Text1(3).Text(), 8));
    layout.set(settings, "WithRef", core::PadRight(Text1(4).Text(), 1));
    layout.set(settings, "NotWithRef", core::PadRight(Text1(5).Text(), 1));
    layout.set(settings, "Checks", core::CheckDigits(Check1, 0, 6));
    core::WriteReportSettings(records::kSupplierPaymentReportSettingsRecord, settings);
}

void SpayRep::Command1_Click() {
    if (core::Busy != 0) return;
    // Set again although Form_Load did so, because the number is shared state that another report
    // screen may have changed since.
    core::ReportNumber = kPaymentReport;
    PaymentReportChoice choice;
    // Both ranges are handed over whatever the tick says; byCheque decides which of them is
    // checked and used.
    choice.byCheque = ui::Ticked(Check1(0));
    choice.dateFrom = Text1(0).Text();
    choice.dateTo = Text1(1).Text();
    choice.chequeFrom = Text1(2).Text();
    choice.chequeTo = Text1(3).Text();
    choice.withReference = Text1(4).Text();
    choice.notWithReference = Text1(5).Text();
    // Moves from tick numbers to TYPE digits: tick 1 becomes type 0, "Cash", and tick 6 becomes
    // type 5, "Other".
    for (int i = 0; i < 6; ++i)
        choice.types[static_cast<size_t>(i)] = ui::Ticked(Check1(i + 1));
    // BeginPaymentReport runs first, as an argument, and its message goes to ProduceReport along
    // with the writing step. That step refers to the local choice, so it cannot be kept for later.
    core::ProduceReport(
        BeginPaymentReport(choice), 7,
        [this, &choice] { WritePaymentReport(choice, core::ProgressIn(Label1(kProgress))); }, Command2);
}

void SpayRep::Text1_KeyPress(int Index, int& KeyAscii) {
    // Enter in the two reference boxes moves nowhere. From the four range boxes it goes on to the
    // next, and from the last of them to the produce button.
    if (Index > 3) return;
    // The cast gives both branches one pointer type, which the conditional needs as a text box and
    // a button are different classes.
    ui::MoveOnEnter(KeyAscii, Index < 3 ? static_cast<ui::Control*>(&Text1(Index + 1)) : &Command1);
}


} // namespace payables
