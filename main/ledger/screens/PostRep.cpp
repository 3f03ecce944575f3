/*
 * Sets up, runs and shows one report, either the postings or the expenses of a period, for one
 * ledger or all of them. Loading opens the tables, fills the ledger list from them and then puts
 * back the boxes stored at the last close; unloading writes the boxes out again. A run copies the
 * boxes into a choice, has it checked, and only then marks the shared Busy flag and writes the
 * report. Busy ties the parts together: while it is set a second run is ignored and closing is
 * refused, which matters because the expenses run handles events as it goes.
 */
#include "PostRep.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/dates.h"
#include "core/formats.h"
#include "core/screens/line_editing.h"
#include "core/report/report_files.h"
#include "core/report/screens/report_screen.h"
#include "core/report/report_state.h"
#include "core/report_settings.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/screen_seams.h"
#include "main/ledger/expenses_report.h"
#include "main/ledger/ledger_accounts.h"
#include "platform/ui/app.h"
#include "platform/ui/keep_place.h"
#include "platform/ui/vb.h"
#include "main/ledger/postings_report.h"
#include "records/config2.h"

namespace ledger {
namespace {

// Index in Label1 of the progress line, which is hidden until a run starts.
constexpr int kProgress = 3;

} // namespace

PostRep::PostRep() : ui::Form("PostRep") {
    // Without this the form would not see Escape while one of its boxes has the focus, and
    // Form_KeyDown could not close it.
    KeyPreview = true;
    SetCaption("Postings and Expenses Report");
    auto* page = new QGridLayout(this);
    page->setContentsMargins(16, 16, 16, 16);
    page->setHorizontalSpacing(16);
    page->setVerticalSpacing(10);

    Combo1.SetStyle(ui::ComboBox::DropDownList);
    Combo1.SetFontName("Courier New");
    Combo1.widget()->setMinimumWidth(340);
    page->addWidget(Combo1.widget(), 0, 0, 1, 2);

    auto* dates = new QHBoxLayout;
    Label1.Add(0).SetCaption("From");
    Label1.Add(1).SetCaption("to");
    dates->addWidget(Label1(0).widget());
    dates->addWidget(Text1.Add(0).widget());
    dates->addWidget(Label1(1).widget());
    dates->addWidget(Text1.Add(1).widget());
    for (int i : {0, 1}) {
        Text1(i).SetMaxLength(10);
        Text1(i).widget()->setFixedWidth(100);
    }
    dates->addStretch(1);
    page->addLayout(dates, 1, 0, 1, 2);

    page->addWidget(core::OptionFrame(Frame1, "Which?", Option1, {{0, "Expenses"}, {1, "Postings"}}), 2, 0);
    Option1(0).SetValue(true);
    auto* checks = new QVBoxLayout;
    Check1.Add(0).SetCaption("Expense Ledgers Only");
    Check1.Add(1).SetCaption("Collate Ledgers for Period");
    // This tick only holds until Form_Load, where RestoreSettings sets both boxes from the stored
    // digits.
    Check1(1).SetValue(ui::vbChecked);
    Check1(1).SetToolTipText("Groups Ledgers.. includes direct expenses, postings and supllier invoices");
    checks->addWidget(Check1(0).widget());
    checks->addWidget(Check1(1).widget());
    checks->addStretch(1);
    page->addLayout(checks, 2, 1);
    page->addWidget(core::OptionFrame(Frame3, "Output", Option3, {{0, "Screen"}, {1, "Printer"}}), 3, 0);
    Option3(0).SetValue(true);

    Label1.Add(5).SetCaption(
        "To show both Expenses AND Postings ALL expenses must be selected and Collate Ledgers must be checked");
    Label1(5).SetWordWrap(true);
    page->addWidget(Label1(5).widget(), 3, 1);
    Label1.Add(kProgress).SetVisible(false);
    // The hidden label still takes up its row, so the form does not shift when Command1_Click
    // shows it.
    ui::KeepPlaceWhenHidden(Label1(kProgress));
    page->addWidget(Label1(kProgress).widget(), 4, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    core::AddReportButtons(buttons, Command1, Command2, Command3);
    page->addLayout(buttons, 5, 0, 1, 2);
    page->setColumnStretch(1, 1);

    core::ConnectReportButtons(*this, Command1, Command2, Command3, Option3(0), [this] { Command1_Click(); });
    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
}

// The order counts: the ledger list is read from the genled slot, so the tables must be open
// before it is filled.
void PostRep::Form_Load() {
    OpenPostRepTables();
    core::FillLedgerCombo(Combo1, postrep_slots::kGenled, "     All Ledgers");
    RestoreSettings();
}

void PostRep::Form_QueryUnload(int& Cancel, int) {
    core::RefuseCloseWhileBusy(Cancel);
}

// SaveSettings takes its values from the boxes, which still hold their text here, so it does not
// need the screen's tables.
void PostRep::Form_Unload(int&) {
    core::CloseAllTables();
    SaveSettings();
}

// Escape is cleared before the form unloads so that nothing else acts on it. Unloading still goes
// through Form_QueryUnload, so Escape does not close the form during a run.
void PostRep::Form_KeyDown(int& KeyCode, int) {
    if (KeyCode != ui::vbKeyEscape) return;
    KeyCode = 0;
    Unload();
}

// Checks and Kinds are strings with one digit for each control, in index order. Checks of "01"
// clears the first box and ticks the second.
void PostRep::RestoreSettings() {
    const records::Layout& layout = records::PostRepSettings;
    const std::string settings = core::ReadReportSettings(records::kPostRepSettingsRecord);
    Text1(0).SetText(core::StoredSettingText(layout.get(settings, "DateFrom")));
    Text1(1).SetText(core::StoredSettingText(layout.get(settings, "DateTo")));
    const std::string checks = layout.get(settings, "Checks");
    for (int i : {0, 1})
        Check1(i).SetValue(core::ParseInt(checks.substr(static_cast<size_t>(i), 1)) != 0 ? ui::vbChecked
                                                                                          : ui::vbUnchecked);
    // Unlike the tick boxes, a zero here changes nothing: with "00" the Expenses option set in the
    // constructor stays. With "01" Postings is chosen, and Expenses gives way as the other button
    // of its group.
    const std::string kinds = layout.get(settings, "Kinds");
    if (core::ParseInt(kinds.substr(0, 1)) != 0) Option1(0).SetValue(true);
    if (core::ParseInt(kinds.substr(1, 1)) != 0) Option1(1).SetValue(true);
}

// Mirrors RestoreSettings, so the field names and the order of the digits must change in both
// together. Dates are padded to ten characters so that a short or empty one fully replaces the
// date stored before.
void PostRep::SaveSettings() {
    const records::Layout& layout = records::PostRepSettings;
    // Only this screen's bytes change; the rest of the record stays as it is stored.
    std::string settings = core::ReadReportSettings(records::kPostRepSettingsRecord);
    layout.set(settings, "DateFrom", core::PadRight(Text1(0).Text(), 10));
    layout.set(settings, "DateTo", core::PadRight(Text1(1).Text(), 10));
    layout.set(settings, "Checks", std::string(ui::Ticked(Check1(0)) ? "1" : "0") + (ui::Ticked(Check1(1)) ? "1" : "0"));
    layout.set(settings, "Kinds", std::string(Option1(0).Value() ? "1" : "0") + (Option1(1).Value() ? "1" : "0"));
    core::WriteReportSettings(records::kPostRepSettingsRecord, settings);
}

// Checks the choice first and sets Busy only once it has passed, so a refused choice leaves the
// screen as it was and the user can correct the boxes and try again.
void PostRep::Command1_Click() {
    if (core::Busy != 0) return;
    PostRepChoice choice;
    choice.from = Text1(0).Text();
    choice.to = Text1(1).Text();
    choice.ledger = Combo1.Text();
    choice.postings = Option1(1).Value();
    const std::string message = BeginPostRepRun(choice);
    if (!message.empty()) {
        core::MsgBox(message);
        return;
    }
    // The period is kept in shared state as date keys, and both report kinds are given these same
    // two values.
    core::PeriodFrom = core::DateToKey(choice.from);
    core::PeriodTo = core::DateToKey(choice.to);
    core::Busy = 1;
    Label1(kProgress).SetVisible(true);
    ui::SetMousePointer(ui::vbHourglass);
    const std::string code = ChosenLedgerCode(choice.ledger);
    core::ReportFontSize = 7;
    WritePostRepHeader(choice);
    // The hold is declared in the if statement, so it lasts through both branches, the expenses
    // run included, and is released before the closing steps below.
    if (const core::RunReadHold hold; choice.postings) {
        ProducePostingsReport(code, core::PeriodFrom, core::PeriodTo);
    } else {
        ExpensesChoice expenses;
        expenses.code = code;
        // Collating applies only when no single ledger is chosen: with a ledger code the tick is
        // ignored.
        expenses.collate = code.empty() && ui::Ticked(Check1(1));
        expenses.expenseLedgersOnly = ui::Ticked(Check1(0));
        // Called during the run with the text to show. Handling events here lets the label repaint
        // and the user act; the result is true once something has set Busy to -1 in the meantime.
        ProduceExpensesReport(expenses, core::PeriodFrom, core::PeriodTo, [this](const std::string& progress) {
            Label1(kProgress).SetCaption(progress);
            ui::DoRunEvents();
            return core::Busy == -1;
        });
    }
    // Events are handled once more so that this text is painted before the final step starts.
    Label1(kProgress).SetCaption(" Creating Index ..");
    ui::DoEvents();
    ui::SetMousePointer(ui::vbArrow);
    core::EndReportRun(core::ReportOutput(), false, Command2, &Label1(kProgress));
}

void PostRep::Text1_GotFocus(int Index) {
    Text1(Index).SelectAll();
}

// Enter in the first date goes to the second, and in the second to the Produce button, so a period
// can be entered and run from the keyboard.
void PostRep::Text1_KeyPress(int Index, int& KeyAscii) {
    ui::MoveOnEnter(KeyAscii, Index == 0 ? static_cast<ui::Control*>(&Text1(1)) : &Command1);
}

// The box is rewritten with the checked date on leaving it, so a run started from the button reads
// the result, not the raw typing.
void PostRep::Text1_LostFocus(int Index) {
    Text1(Index).SetText(core::ValidateDate(Text1(Index).Text()));
}

} // namespace ledger
