/*
 * Builds the screen that gathers the options of the job report and starts it. The constructor
 * makes the controls and connects their events; loading opens the tables and then restores the
 * stored options, and unloading closes the tables and stores the options again. Producing the
 * report copies the controls into a JobReportChoice, which WriteJobReport works from. The customer
 * box can be filled by typing, from the pick list or from the F3 search, and these paths share
 * PickListState, which keeps a change made by the program from being taken for typing.
 */
#include "JobReport.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/dates.h"
#include "core/screens/editor_rows.h"
#include "core/formats.h"
#include "core/screens/picklists/party_search.h"
#include "core/screens/picklists/pick_lists.h"
#include "core/report/report_files.h"
#include "core/report/screens/report_screen.h"
#include "core/report/report_state.h"
#include "core/report_settings.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "main/worksheets/job_report.h"
#include "main/worksheets/report_slots.h"
#include "platform/ui/app.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/vb.h"
#include "records/config2.h"
#include "records/customer.h"

namespace worksheets {
namespace {

constexpr int kCustomerListCaller = 12;
// Running captions take their Label1 indexes from here upwards, clear of 5 and 20, which the code
// addresses by number.
constexpr int kCaptionBase = 60;
constexpr int kJobKinds = 5;

} // namespace

JobReport::JobReport() : core::ReportScreen("JobReport") {
    ButtonsAfterOwnControls();
    KeyPreview = true;
    SetCaption("Job Reports");

    // Boxes 2 and 3 hold job numbers of up to 8 characters; the dates and the customer key take
    // 10. SaveSettings pads to the same widths, so change both together.
    for (int i = 0; i <= 4; ++i)
        Text1.Add(i).SetMaxLength(i == 2 || i == 3 ? 8 : 10);
    int nextCaption = kCaptionBase;
    auto caption = [&](const char* text) { return core::AddCaption(Label1, nextCaption++, text); };
    // There is no box 1: a loop over Check1 has to start at 2 or list its indexes.
    for (int i : {0, 2, 3, 4, 5, 6, 7})
        Check1.Add(i);
    Check1(7).SetCaption("Use Job # range");
    Check1(2).SetCaption("Exclude Jobs on an Invoice  OR  Stock Jobs marked as finished");
    Check1(3).SetCaption("Exclude  Jobs Not on an Invoice  OR  Stock Jobs not marked as finished");
    Check1(4).SetCaption("Exclude  Jobs on a  Worksheet");
    Check1(5).SetCaption("Exclude   Jobs  Not  on  a  Worksheet");
    Check1(6).SetCaption("Show Tasks");
    Check1(0).SetCaption("Task Numbers saved as Hex");
    Check1(0).SetToolTipText("Task numbers are stored as two hex digits, so that a job can hold more than 99 "
                             "tasks in two characters. Ticked, they are shown as decimal numbers.");
    // Ticked at each start: the stored check digits begin at box 2, so a change to this box is not
    // remembered.
    Check1(0).SetValue(ui::vbChecked);

    QVBoxLayout* form = core::ReportPage(this);
    QGridLayout* range = core::AddRangeGrid(form);
    for (int i = 0; i <= 3; ++i)
        Text1(i).widget()->setFixedWidth(100);
    Text1(4).widget()->setFixedWidth(110);
    core::AddRangeRows(range, Label1, nextCaption, Text1, "Job #  From");
    range->addWidget(Check1(7).widget(), 1, 5);
    range->addWidget(caption("Customer "), 2, 0);
    range->addWidget(Text1(4).widget(), 2, 1);
    range->addWidget(core::AddSunkenLabel(Label1, 5), 2, 2, 1, 4);
    Label1(5).SetAlignment(2);
    range->setColumnStretch(4, 1);

    // Two groups of option buttons: each group needs a container of its own.
    auto* kinds = new QVBoxLayout(Frame2.widget());
    const char* kindCaptions[kJobKinds] = {"All  Jobs", "Customer Jobs only (No Quote Jobs)",
                                           "Customer Jobs including Quote Jobs", "Quote Jobs  Only",
                                           "Stock Jobs Only"};
    // The order of the captions matters beyond the screen: the index of the chosen option goes to
    // the report as jobKind and into the settings as a position in JobKinds. Reordering them would
    // change what a stored choice means.
    for (int i = 0; i < kJobKinds; ++i) {
        auto& option = Option2.Add(i, Frame2.widget());
        option.SetCaption(kindCaptions[i]);
        kinds->addWidget(option.widget());
    }
    auto* filters = new QHBoxLayout;
    form->addLayout(filters);
    filters->addWidget(Frame2.widget());
    auto* excludes = new QVBoxLayout;
    for (int i = 2; i <= 5; ++i)
        excludes->addWidget(Check1(i).widget());
    excludes->addStretch(1);
    filters->addLayout(excludes, 1);

    auto* bottom = new QHBoxLayout;
    form->addLayout(bottom);
    auto* tasks = new QVBoxLayout;
    tasks->addWidget(Check1(6).widget());
    tasks->addWidget(Check1(0).widget());
    QWidget* reading = core::AddSunkenLabel(Label1, 20);
    Label1(20).SetAlignment(2);
    reading->setFixedWidth(100);
    tasks->addWidget(reading);
    bottom->addLayout(tasks);
    Frame1.SetCaption("Output");
    auto* output = new QVBoxLayout(Frame1.widget());
    // The indexes here are 2 for the screen and 1 for the printer; there is no Option1(0).
    Option1.Add(2, Frame1.widget()).SetCaption("Screen");
    Option1.Add(1, Frame1.widget()).SetCaption("P&rinter");
    output->addWidget(Option1(2).widget());
    output->addWidget(Option1(1).widget());
    Option1(2).SetValue(true);
    bottom->addWidget(Frame1.widget());
    bottom->addStretch(1);
    auto* buttons = new QVBoxLayout;
    core::AddReportButtons(buttons, Command1, Command2, Command3);
    bottom->addLayout(buttons);

    // The pick list floats over the form under the customer box.
    core::PrepareReportTypeAheadList(List1);

    core::ConnectReportButtons(*this, Command1, Command2, Command3, Option1(2), [this] { Command1_Click(); });
    // A click and a hot key both end in TakeListEntry, so a pick has the same effect either way.
    List1.On().Click = [this](int) { TakeListEntry(List1.ListIndex()); };
    core::SelectAllOnFocus(Text1);
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
    Text1.On().Change = [this](int Index) { Text1_Change(Index); };
}

// Nothing is restored when the tables could not be opened. State 3 covers the restoring because
// that fills the customer box too: Text1_Change then leaves at once and no pick list opens. State
// 0 afterwards lets typing open it again.
void JobReport::Form_Load() {
    core::CustSrchCaller = 1;
    if (!OpenJobReportTables()) return;
    PickListState = 3;
    RestoreSettings();
    PickListState = 0;
}

void JobReport::Form_Unload(int&) {
    core::CloseAllTables();
    SaveSettings();
}

// The field names stand in the order of the Text1 indexes, 0 to 4, so a new box needs its name at
// the matching place.
void JobReport::RestoreSettings() {
    const auto& layout = records::JobReportSettings;
    const std::string settings = core::ReadReportSettings(records::kJobReportSettingsRecord);
    core::SetBoxesFromSettings(Text1, layout, settings, {"DateFrom", "DateTo", "JobFrom", "JobTo", "CustomerKey"});
    core::SetChecksFromDigits(Check1, 2, layout.get(settings, "Checks"));
    // JobKinds holds one digit for each option, and the place of the first 1 is the kind: "00100"
    // gives 2, customer jobs including quote jobs.
    size_t kind = layout.get(settings, "JobKinds").find('1');
    // None stored (a fresh folder): the first kind, all jobs.
    if (kind == std::string::npos || kind >= static_cast<size_t>(kJobKinds)) kind = 0;
    for (int i = 0; i < kJobKinds; ++i)
        Option2(i).SetValue(kind == static_cast<size_t>(i));
}

// Starts from a blank record and pads each entry to its field: job number 123 is stored as
// 00000123, while dates and the customer key are filled with blanks on the right.
void JobReport::SaveSettings() {
    const auto& layout = records::JobReportSettings;
    std::string settings = layout.blankRecord();
    layout.set(settings, "DateFrom", core::PadRight(Text1(0).Text(), 10));
    layout.set(settings, "DateTo", core::PadRight(Text1(1).Text(), 10));
    layout.set(settings, "JobFrom", core::ZeroPad(Text1(2).Text(), 8));
    layout.set(settings, "JobTo", core::ZeroPad(Text1(3).Text(), 8));
    layout.set(settings, "CustomerKey", core::PadRight(Text1(4).Text(), 10));
    // Starts at box 2, as RestoreSettings does; the two must agree, or the digits would come back
    // in the wrong boxes.
    layout.set(settings, "Checks", core::CheckDigits(Check1, 2, 7));
    std::string kinds;
    for (int i = 0; i < kJobKinds; ++i)
        kinds += Option2(i).Value() ? '1' : '0';
    layout.set(settings, "JobKinds", kinds);
    core::WriteReportSettings(records::kJobReportSettingsRecord, settings);
}

// Escape is tried first and ends the handling. Keys other than F3 and F4 are offered to the pick
// list, which answers with a line number, or a negative one when the key picks nothing.
void JobReport::Form_KeyDown(int& KeyCode, int) {
    if (core::CloseOnEscape(KeyCode, *this)) return;
    switch (KeyCode) {
    case ui::vbKeyF3:
        core::TakePartyFromSearch(
            core::kCustomerParty, List1, Text1(4), [this] { CustomerKeyLostFocus(); }, Command1);
        return;
    case ui::vbKeyF4:
        // A look-up only: nothing is taken from the search.
        core::OpenScreen("ProdSrch");
        return;
    default:
        break;
    }
    const int place = core::PickListHotKey(KeyCode, List1);
    if (place >= 0) TakeListEntry(place);
}

// Does nothing while another run is busy. ReportNumber is set before the report file is begun,
// since the file is begun under that number, and the choice is filled only once the range has been
// accepted.
void JobReport::Command1_Click() {
    if (core::Busy != 0) return;
    core::ReportNumber = kJobReportNumber;
    JobReportChoice choice;
    choice.jobRange = Check1(7).Value() == ui::vbChecked;
    std::string range;
    // The last job number counts only when "Use Job # range" is ticked; the end date is handed
    // over in either case.
    core::RefuseRange(range, choice.jobRange, Text1(3).Text(), core::Trim(Text1(1).Text()), "Need Job Number!");
    if (!core::BeginCheckedReportFile(core::ReportNumber, range)) return;

    choice.dateFrom = Text1(0).Text();
    choice.dateTo = Text1(1).Text();
    choice.jobFrom = Text1(2).Text();
    choice.jobTo = Text1(3).Text();
    choice.customerKey = Text1(4).Text();
    choice.showTasks = Check1(6).Value() == ui::vbChecked;
    choice.taskNumbersHex = Check1(0).Value() == ui::vbChecked;
    // The first chosen option wins; with none chosen jobKind stays negative.
    for (int i = 0; i < kJobKinds; ++i)
        if (choice.jobKind < 0 && Option2(i).Value()) choice.jobKind = i;
    // Boxes 2 to 5 become excludes 0 to 3: box 4, jobs on a worksheet, is excludes[2].
    for (int i = 2; i <= 5; ++i)
        choice.excludes[static_cast<size_t>(i - 2)] = Check1(i).Value() == ui::vbChecked;

    // The choice is captured by reference, so the report has to be written before this method
    // returns. Progress appears in label 20.
    core::RunReport(7, [&] { WriteJobReport(choice, core::ProgressIn(Label1(20))); }, &Command2);
}

// Enter walks from box 0 to box 3. From the last job number it goes straight to the produce
// button, passing over the customer box, which is optional.
void JobReport::Text1_KeyPress(int Index, int& KeyAscii) {
    ui::MoveOnEnter(KeyAscii, Index <= 2 ? static_cast<ui::Control*>(&Text1(Index + 1)) : &Command1);
}

void JobReport::Text1_LostFocus(int Index) {
    if (core::LeaveRangeBox(Text1, Index, true)) return;
    if (Index == 4) CustomerKeyLostFocus();
}

// Brings the key to the form used for the look-up, upper case and 10 characters, then shows whom
// it found. A key that finds nobody, blank or mistyped, shows "All customers" and empties
// MasterRecord. State 3 has to be set before the box is written and cleared after it.
void JobReport::CustomerKeyLostFocus() {
    // The program writes the box: no pick list for it.
    PickListState = 3;
    Text1(4).SetText(core::UpperCase(core::PadRight(Text1(4).Text(), 10)));
    const std::string customer = FindCustomerByKey(Text1(4).Text());
    if (customer.empty()) {
        Label1(5).SetCaption("All customers");
        core::MasterRecord.clear();
    } else {
        Label1(5).SetCaption(core::TrimRight(records::Customer.get(customer, "NAME")));
        core::MasterRecord = records::Customer.get(customer, "CODE");
    }
    PickListState = 0;
    List1.SetVisible(false);
}

// Reacts only to the customer box, and not to text the program puts there. State 2 after the list
// is filled moves the focus on to the produce button.
void JobReport::Text1_Change(int Index) {
    if (Index != 4 || PickListState == 3) return;
    core::PlaceTypeAheadList(List1, Text1(4), *this, 6000);
    core::CustomerPickList(Text1(4).Text(), List1, kCustomerListCaller, &Text1(4));
    if (PickListState == 2) Command1.SetFocus();
}

// CustomerKeyLostFocus is handed over as a callback, so that a picked customer gets the same
// padding, name and MasterRecord as a typed one.
void JobReport::TakeListEntry(int place) {
    core::TakePartyPick(core::kCustomerParty, List1, place, Text1(4), Command1,
                        [this] { CustomerKeyLostFocus(); });
}

} // namespace worksheets
