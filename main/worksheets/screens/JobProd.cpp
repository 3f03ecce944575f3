/*
 * The screen of report 19: it collects two dates, six check boxes and an output choice, and runs
 * WriteJobProdReport with them. The constructor builds the controls and connects their events.
 * Form_Load opens the tables before it restores the saved dates and boxes; Form_Unload closes the
 * tables and saves those settings. Command1 writes the report and, if asked, JobProd.tab, then
 * fills List1 from tally_, and Command2 shows the report on the screen or the printer.
 */
#include "JobProd.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/dates.h"
#include "core/formats.h"
#include "core/report/report_files.h"
#include "core/report/report_state.h"
#include "core/report/screens/report_screen.h"
#include "core/report_settings.h"
#include "core/run_failures.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/screens/editor_rows.h"
#include "core/table_access.h"
#include "platform/table/resolve_data_file.h"
#include "platform/ui/app.h"
#include "platform/ui/vb.h"
#include "records/config2.h"

namespace worksheets {
namespace {

constexpr int kChecks = 6;

} // namespace

JobProd::JobProd() : ui::Form("JobProd") {
    SetCaption("Job Products Invoiced");

    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(12, 12, 12, 12);
    form->setSpacing(10);

    auto* dates = new QHBoxLayout;
    form->addLayout(dates);
    auto caption = [&](int index, const char* text) { return core::AddCaption(Label1, index, text); };
    for (int i = 0; i <= 1; ++i) {
        Text1.Add(i).SetMaxLength(10);
        Text1(i).widget()->setFixedWidth(100);
    }
    dates->addWidget(caption(0, "Date From"));
    dates->addWidget(Text1(0).widget());
    dates->addWidget(caption(1, "to"));
    dates->addWidget(Text1(1).widget());
    dates->addStretch(1);

    // The index fixes what a box means: Command1_Click reads the boxes by it, and the settings
    // keep one digit per index. "101001" stands for finished invoices, the TAB file and no product
    // code, so reordering this list would misread settings saved earlier. The grid below places
    // the boxes in a different order.
    const char* checks[kChecks] = {"Finished Invoices",
                                   "Unfinished Invoices",
                                   "Create TAB delim files",
                                   "Product Codes in Product file",
                                   "Product Codes not in Product file",
                                   "No Product Code"};
    for (int i = 0; i < kChecks; ++i)
        Check1.Add(i).SetCaption(checks[i]);
    Check1(2).SetToolTipText("For AutoReport");
    auto* boxes = new QGridLayout;
    form->addLayout(boxes);
    boxes->addWidget(Check1(0).widget(), 0, 0);
    boxes->addWidget(Check1(1).widget(), 1, 0);
    boxes->addWidget(Check1(3).widget(), 0, 1);
    boxes->addWidget(Check1(4).widget(), 1, 1);
    boxes->addWidget(Check1(5).widget(), 2, 1);
    boxes->addWidget(Check1(2).widget(), 3, 0);

    List1.SetSorted(true);
    List1.SetFontName("Courier New");
    List1.widget()->setMinimumSize(480, 200);
    form->addWidget(List1.widget(), 1);

    auto* bottom = new QHBoxLayout;
    form->addLayout(bottom);
    Frame1.SetCaption("Output");
    auto* output = new QVBoxLayout(Frame1.widget());
    Option1.Add(0, Frame1.widget()).SetCaption("&Screen");
    Option1.Add(1, Frame1.widget()).SetCaption("P&rinter");
    output->addWidget(Option1(0).widget());
    output->addWidget(Option1(1).widget());
    // The output choice is not among the saved settings, so the form starts with the screen each
    // time it is built.
    Option1(0).SetValue(true);
    bottom->addWidget(Frame1.widget());
    bottom->addStretch(1);
    auto* buttons = new QVBoxLayout;
    core::AddReportButtons(buttons, Command1, Command2, Command3);
    bottom->addLayout(buttons);

    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { Command2_Click(); };
    Command3.On().Click = [this](int) { Unload(); };
    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
}

void JobProd::Form_Load() {
    // Without its tables the form stops here, before any settings are restored.
    if (!OpenJobProdTables()) return;
    core::WorkRecord.clear();
    PickListState = 3;
    RestoreSettings();
    PickListState = 0;
}

void JobProd::Form_QueryUnload(int& Cancel, int) {
    core::RefuseCloseWhileBusy(Cancel);
}

void JobProd::Form_Unload(int&) {
    core::CloseAllTables();
    SaveSettings();
}

void JobProd::RestoreSettings() {
    const auto& layout = records::JobProdSettings;
    const std::string settings = core::ReadReportSettings(records::kJobProdSettingsRecord);
    Text1(0).SetText(core::TrimRight(layout.get(settings, "DateFrom")));
    Text1(1).SetText(core::TrimRight(layout.get(settings, "DateTo")));
    core::SetChecksFromDigits(Check1, 0, layout.get(settings, "Checks"));
}

void JobProd::SaveSettings() {
    const auto& layout = records::JobProdSettings;
    std::string settings = layout.blankRecord();
    // Padded to the ten characters that dd-mm-yyyy takes; RestoreSettings trims the blanks off
    // again.
    layout.set(settings, "DateFrom", core::PadRight(Text1(0).Text(), 10));
    layout.set(settings, "DateTo", core::PadRight(Text1(1).Text(), 10));
    layout.set(settings, "Checks", core::CheckDigits(Check1, 0, kChecks - 1));
    core::WriteReportSettings(records::kJobProdSettingsRecord, settings);
}

void JobProd::Command1_Click() {
    if (core::Busy != 0) return;
    // Set before the report file is opened, which is chosen by this number.
    core::ReportNumber = kJobProdReportNumber;
    std::string message;
    const bool tabFile = Check1(2).Value() == ui::vbChecked;
    core::ReportWriter tab;
    // One name for every user of the data folder: held while it is written, so that two runs
    // never interleave their lines.
    if (tabFile && !tab.CreateLocked(table::ResolveDataFile(core::DataFolder, "JobProd.tab")))
        message = "JobProd.tab could not be created" + core::WriteFailureCause() + "!";
    if (core::OpenReportFile(core::ReportNumber) != 0) message = core::ReportFileRefusal();
    // The checks run on to the end and the last failure sets the message: with a blank date the
    // user reads about the date, even if JobProd.tab could not be created either.
    if (core::Trim(Text1(0).Text()).empty() || core::Trim(Text1(1).Text()).empty())
        message = "You must specify a Valid Date!";
    if (!message.empty()) {
        // Closed before the message, so that the viewer, the printer and the next run can open them.
        tab.Close();
        core::ReportOutput().Close();
        core::MsgBox(message);
        return;
    }

    core::ReportFontSize = 8;
    ui::SetMousePointer(ui::vbHourglass);
    JobProdChoice choice;
    choice.dateFrom = Text1(0).Text();
    choice.dateTo = Text1(1).Text();
    choice.finished = Check1(0).Value() == ui::vbChecked;
    choice.unfinished = Check1(1).Value() == ui::vbChecked;
    choice.inProducts = Check1(3).Value() == ui::vbChecked;
    choice.notInProducts = Check1(4).Value() == ui::vbChecked;
    choice.noCode = Check1(5).Value() == ui::vbChecked;
    List1.Clear();
    {
        // The hold lasts for this block only, so it is released before the list is filled and
        // before a message box waits for the user.
        const core::RunReadHold hold;
        WriteJobProdReport(choice, tally_, tabFile ? &tab : nullptr);
    }
    // The list shows the whole tally, including lines that the product boxes keep out of the
    // report. The place is passed along because a line changed by later additions may no longer
    // stand where its text would sort.
    for (std::size_t place = 0; place < tally_.size(); ++place)
        List1.AddItem(tally_[place].text, static_cast<int>(place));
    // The report is closed before the TAB message waits for an answer and before it is indexed.
    // Whether it was fully written is kept until the end, so that the pointer, the focus and Busy
    // are restored before any warning.
    const bool written = core::ReportOutput().Close();
    if (tabFile) {
        // A file cut short (a full disk) must not be announced as made.
        core::MsgBox(tab.Close() ? "JobProd.tab file has been created in your data directory!"
                                 : "JobProd.tab could not be created" + core::WriteFailureCause() + "!");
    }
    ui::SetMousePointer(ui::vbDefault);
    core::IndexReportFile();
    Command2.SetFocus();
    core::Busy = 0;
    core::WarnIfUnwritten(written);
}

void JobProd::Command2_Click() {
    core::DisplayReport(Option1(0).Value());
}

void JobProd::Text1_GotFocus(int Index) {
    Text1(Index).SelectAll();
}

void JobProd::Text1_KeyPress(int Index, int& KeyAscii) {
    // Enter leads from the first date to the second, and from there to the button that starts the
    // run.
    ui::MoveOnEnter(KeyAscii, Index == 0 ? static_cast<ui::Control*>(&Text1(1)) : &Command1);
}

void JobProd::Text1_LostFocus(int Index) {
    // What ValidateDate returns replaces the typed text, so a run started afterwards reads that
    // result.
    Text1(Index).SetText(core::ValidateDate(Text1(Index).Text()));
}

} // namespace worksheets
