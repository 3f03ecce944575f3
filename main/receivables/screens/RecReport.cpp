/*
 * Builds the receipts report form and turns its boxes into a ReceiptReportChoice for
 * WriteReceiptsReport. Form_Load opens the customer and receipt tables and then refills the boxes
 * from the saved settings record; Form_Unload writes the same record back. Command1_Click checks
 * the chosen range, begins the report file, copies the controls into the choice and passes the
 * writer to core::RunReport. The Show and Output buttons share the Option1 array, so their index
 * ranges have to stay apart.
 */
#include "RecReport.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/dates.h"
#include "core/screens/editor_rows.h"
#include "core/formats.h"
#include "core/report/report_files.h"
#include "core/report/screens/report_screen.h"
#include "core/report/report_state.h"
#include "core/report_settings.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "core/screen_seams.h"
#include "platform/ui/app.h"
#include "platform/ui/vb.h"
#include "main/receivables/receipts_report.h"
#include "records/config2.h"

namespace receivables {
namespace {

// Serves as both table slot and index slot when the customer table is opened, so the TakeTag call
// that follows has to use the same value.
constexpr int kCustomers = 1;
// Option1(3) to Option1(6) stand for layouts 0 to 3. Loading, saving and running all count from
// here, so a new layout button must keep the indexes consecutive and in the order of
// ReceiptLayout.
constexpr int kFirstShowOption = 3;

} // namespace

RecReport::RecReport() : core::ReportScreen("RecReport") {
    KeyPreview = true;
    SetCaption("Receipt  Reports");
    auto caption = [this](int index, const char* text) { return core::AddCaption(Label1, index, text); };
    // Indexed like Text1. The 10 for the dates and the 8 for the receipt numbers equal the widths
    // SaveSettings pads those boxes to, so a full entry fits its field.
    const int lengths[] = {10, 10, 8, 8, 2, 2, 8};
    for (int i = 0; i <= 6; ++i) {
        Text1.Add(i).SetMaxLength(lengths[i]);
        Text1(i).widget()->setFixedWidth(i == 4 || i == 5 ? 40 : 100);
    }
    Check1.Add(0).SetCaption("Use Receipt # range");
    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(12, 12, 12, 12);
    form->setSpacing(10);
    auto* boxes = new QGridLayout;
    boxes->setHorizontalSpacing(8);
    boxes->addWidget(caption(100, "Date From"), 0, 0);
    boxes->addWidget(Text1(0).widget(), 0, 1);
    boxes->addWidget(caption(101, "to"), 0, 2);
    boxes->addWidget(Text1(1).widget(), 0, 3);
    boxes->addWidget(caption(102, "Receipt #  From"), 1, 0);
    boxes->addWidget(Text1(2).widget(), 1, 1);
    boxes->addWidget(caption(103, "to"), 1, 2);
    boxes->addWidget(Text1(3).widget(), 1, 3);
    boxes->addWidget(Check1(0).widget(), 1, 4);
    boxes->addWidget(caption(104, "Customer Code"), 2, 0);
    boxes->addWidget(Text1(6).widget(), 2, 1);
    boxes->addWidget(caption(105, "With Reference"), 3, 0);
    boxes->addWidget(Text1(4).widget(), 3, 1);
    boxes->addWidget(caption(106, "Not with Reference"), 3, 2);
    boxes->addWidget(Text1(5).widget(), 3, 3);
    boxes->setColumnStretch(5, 1);
    form->addLayout(boxes);

    auto* middle = new QHBoxLayout;
    middle->addWidget(core::OptionFrame(Frame1, "Show", Option1,
                                        {{3, "Age Analysis"}, {4, "Cheque Detail"}, {5, "Credit Card Detail"},
                                         {6, "Details"}}));
    // Check1(0) already exists as the range tick; the payment types take 1 to 6, the indexes
    // Command1_Click and the saved digits rely on.
    middle->addLayout(core::AddPaymentTypeChecks(Label1, 107, Check1));
    middle->addStretch(1);
    form->addLayout(middle);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(core::OptionFrame(Frame2, "Output", Option1, {{2, "Screen"}, {1, "P&rinter"}}));
    // The button exists only once OptionFrame has added it. The output choice is not part of the
    // saved settings, so the screen opens on "Screen" each time.
    Option1(2).SetValue(true);
    bottom->addWidget(caption(108, "Payments"));
    bottom->addWidget(caption(20, ""), 1);
    auto* buttons = new QVBoxLayout;
    core::AddReportButtons(buttons, Command1, Command2, Command3);
    bottom->addLayout(buttons);
    form->addLayout(bottom);

    core::ConnectReportButtons(*this, Command1, Command2, Command3, Option1(2), [this] { Command1_Click(); });
    Text1.On().GotFocus = [this](int Index) { Text1(Index).SelectAll(); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
}

void RecReport::Form_Load() {
    core::CustSrchCaller = 1;
    core::OpenTable("customer", kCustomers, "CODE", kCustomers);
    if (!core::TakeTag(kCustomers, "SEARCHKEY", 21)) return;
    core::OpenTable("receipt", kReceiptReportSlot, "RECEIPTNUM", kReceiptReportSlot);
    if (!core::TakeTag(kReceiptReportSlot, "DATE", kReceiptReportDateTag)) return;
    RestoreSettings();
}

void RecReport::RestoreSettings() {
    const auto& layout = records::ReceiptReportSettings;
    const std::string s = core::ReadReportSettings(records::kReceiptReportSettingsRecord);
    const std::pair<int, const char*> boxes[] = {{0, "DateFrom"},      {1, "DateTo"},
                                                 {2, "NumberFrom"},    {3, "NumberTo"},
                                                 {4, "WithReference"}, {5, "NotWithReference"}};
    for (const auto& [index, field] : boxes)
        Text1(index).SetText(core::TrimRight(layout.get(s, field)));
    // Digit 0 is the range tick and digits 1 to 6 the payment types, the order in which
    // SaveSettings writes them.
    core::SetChecksFromDigits(Check1, 0, layout.get(s, "Checks"));
    // No record yet: "Age Analysis".
    const std::string show = layout.get(s, "Show");
    // The default is set first so that a saved mark can replace it. A saved " 1  " has its mark at
    // i = 1 and selects Option1(4), "Cheque Detail"; four blanks leave the default standing.
    Option1(kFirstShowOption).SetValue(true);
    for (int i = 0; i < 4; ++i)
        if (core::ParseInt(show.substr(static_cast<size_t>(i), 1)) != 0) Option1(kFirstShowOption + i).SetValue(true);
}

// Starts from a blank record of the full layout and pads each text to its field width, so that
// RestoreSettings finds every field at its place. Restoring trims the right-hand blanks again.
void RecReport::SaveSettings() {
    const auto& layout = records::ReceiptReportSettings;
    std::string s = layout.blankRecord();
    layout.set(s, "DateFrom", core::PadRight(Text1(0).Text(), 10));
    layout.set(s, "DateTo", core::PadRight(Text1(1).Text(), 10));
    layout.set(s, "NumberFrom", core::ZeroPad(Text1(2).Text(), 8));
    layout.set(s, "NumberTo", core::ZeroPad(Text1(3).Text(), 8));
    layout.set(s, "WithReference", core::PadRight(Text1(4).Text(), 1));
    layout.set(s, "NotWithReference", core::PadRight(Text1(5).Text(), 1));
    layout.set(s, "Checks", core::CheckDigits(Check1, 0, 6));
    std::string show;
    // One character for each layout button, "1" for the chosen one and a blank for the others,
    // which gives the four characters RestoreSettings reads back.
    for (int i = 0; i < 4; ++i)
        show += Option1(kFirstShowOption + i).Value() ? '1' : ' ';
    layout.set(s, "Show", show);
    core::WriteReportSettings(records::kReceiptReportSettingsRecord, s);
}

void RecReport::Form_Unload(int&) {
    // The settings come from the controls and not from a table, so closing the tables first loses
    // nothing.
    core::CloseAllTables();
    SaveSettings();
}

void RecReport::Form_KeyDown(int& KeyCode, int) {
    core::ReportScreenLookUpKeys(KeyCode, *this);
}

void RecReport::Text1_KeyPress(int Index, int& KeyAscii) {
    // Enter walks from the dates through the receipt numbers and then to the report button. Boxes
    // 4 to 6 get no Enter move here.
    if (Index <= 2)
        ui::MoveOnEnter(KeyAscii, &Text1(Index + 1));
    else if (Index == 3)
        ui::MoveOnEnter(KeyAscii, &Command1);
}

void RecReport::Text1_LostFocus(int Index) {
    // A true result means the shared range handling has dealt with this box; the customer code is
    // then the one box left to pad here.
    if (core::LeaveRangeBox(Text1, Index, true)) return;
    if (Index == 6) Text1(6).SetText(core::ZeroPad(Text1(6).Text(), 6));
}

void RecReport::Command1_Click() {
    if (core::Busy != 0) return;
    ReceiptReportChoice c;
    c.numberRange = ui::Ticked(Check1(0));
    std::string message;
    // The tick decides which range is checked. By number, the upper number must not be zero, while
    // a blank lower one passes; by date, both boxes must hold something.
    if (c.numberRange) {
        if (core::NumericValue(Text1(3).Text()) == 0) message = "Need Receipt Number!";
    } else if (core::Trim(Text1(0).Text()).empty() || core::Trim(Text1(1).Text()).empty()) {
        message = "You must specify a Valid Date!";
    }
    if (!message.empty()) {
        core::MsgBox(message);
        return;
    }
    core::ReportNumber = kReceiptReportNumber;
    // Begun only after the checks, so a refused entry starts no report file. A false result ends
    // the run before the choice is filled.
    if (!core::BeginReportFile(kReceiptReportNumber)) return;
    // Blank or zero leaves customerCode at its default. Otherwise the code is zero-padded to six,
    // so 42 becomes 000042.
    if (core::NumericValue(Text1(6).Text()) != 0) c.customerCode = core::ZeroPad(Text1(6).Text(), 6);
    for (int i = 0; i < 4; ++i)
        if (Option1(kFirstShowOption + i).Value()) {
            // The offset from the first layout button is the enum value: Option1(5) is found at i
            // = 2 and gives layout 2.
            c.layout = static_cast<ReceiptLayout>(i);
            break;
        }
    c.dateFrom = Text1(0).Text();
    c.dateTo = Text1(1).Text();
    c.numberFrom = Text1(2).Text();
    c.numberTo = Text1(3).Text();
    c.withReference = Text1(4).Text();
    c.notWithReference = Text1(5).Text();
    for (int i = 1; i <= 6; ++i)
        c.types[static_cast<size_t>(i - 1)] = ui::Ticked(Check1(i));
    // The writer holds the choice by reference, so it has to run before this method returns.
    core::RunReport(7, [&] { WriteReceiptsReport(c, core::ProgressIn(Label1(20))); }, &Command2);
}

} // namespace receivables
