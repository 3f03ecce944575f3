/*
 * Runs the screen that puts jobs on worksheets and takes them off again. The upper list holds the
 * jobs waiting for a worksheet, or those recalled from one, and its selection is the set
 * SelectedJobs gives; the lower list holds jobs already on worksheets in a date range, to be
 * released or, for stock jobs, finished. The lists carry no keys beside their text: job numbers
 * are cut out of the lines by position. The walks share one job table and its selected tag, so a
 * method that changes the tag must put it back.
 */
#include "WorkSheet.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/dates.h"
#include "core/document_counters.h"
#include "core/formats.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/screen_seams.h"
#include "main/worksheets/job_tasks.h"
#include "main/jobs/orientations.h"
#include "main/jobs/task_state.h"
#include "platform/table/table.h"
#include "platform/ui/app.h"
#include "records/customer.h"
#include "records/job.h"
#include "records/product.h"
#include "main/worksheets/stock_finishing.h"
#include "main/worksheets/worksheet_lookups.h"
#include "main/worksheets/worksheet_numbers.h"

namespace worksheets {
namespace {

constexpr int kEnter = 13;
constexpr int kSpace = 32;
// Eight blanks mean no number yet. The same value tests INVOICENUM, where it means not invoiced.
const std::string kNoWorksheet(8, ' ');

table::Data4* Jobs() {
    return core::DataHandles[kJobSlot];
}

// kJobSlot also serves as the tag slot of the usual order, worksheet number and then date, which
// GetJobs and Command5_Click rely on.
void SelectJobTag(int tagSlot) {
    table::d4tagSelect(Jobs(), core::TagHandles[tagSlot]);
}

// The customer's name of a job, looked up on slot 1: blanks when the customer is missing.
std::string CustomerName(const std::string& job) {
    // The look-up leaves the customer in RecordBuffer, so the name must be read before another
    // record is fetched. Callers keep the job in a string of their own, which the look-up does not
    // disturb.
    core::FindRecord(records::Job.get(job, "CUSTCODE"), kCustomerSlot);
    return records::Customer.get(core::RecordBuffer, "NAME");
}

// JOBNUM, DUEDATE as stored, name: the line of a job in List1.
std::string JobListLine(const std::string& job, const std::string& name) {
    // The job number has to stay in the first 8 characters: SelectedJobs and ShowFocusLineTasks
    // cut it from there. It also makes the sorted List1 run in job number order.
    return records::Job.get(job, "JOBNUM") + " " + records::Job.get(job, "DUEDATE") + " " + core::PadRight(name, 32);
}

// DATE, JOBNUM, name, WKSHTNUM: the line of a job in List3(0).
std::string WorksheetJobLine(const std::string& job, const std::string& name) {
    // The 8 characters of DATE and one blank put the job number at offset 9, where Command4_Click
    // and Command6_Click cut it out. Changing the front of the line means changing both.
    return records::Job.get(job, "DATE") + " " + records::Job.get(job, "JOBNUM") + " " + core::PadRight(name, 32) +
           " " + records::Job.get(job, "WKSHTNUM");
}

// The text brings its own leading blank: 3 and " Jobs" give " 3 Jobs".
std::string Count(int n, const char* what) {
    return " " + std::to_string(n) + what;
}

bool IsStockCustomer(const std::string& job) {
    return records::Job.get(job, "CUSTCODE") == records::kStockCustomer;
}

} // namespace

WorkSheet::WorkSheet() : ui::Form("WorkSheet") {
    SetCaption("Create Worksheet    F1=Help");
    KeyPreview = true;
    BuildLayout();

    List1.On().KeyPress = [this](int, int& KeyAscii) { List1_KeyPress(KeyAscii); };
    List1.On().MouseDown = [this](int, int Button, int, int, int Y) { List1_MouseDown(Button, Y); };
    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { Command2_Click(); };
    Command3.On().Click = [this](int) { Command3_Click(); };
    Command4.On().Click = [this](int) { Command4_Click(); };
    Command5.On().Click = [this](int) { Command5_Click(); };
    Command6.On().Click = [this](int) { Command6_Click(); };
    Command7.On().Click = [this](int) { Command7_Click(); };
    Command8.On().Click = [this](int) { Command8_Click(); };
}

// Controls are created by index first and placed afterwards, so the index of a caption or check
// box says nothing about its place on the screen.
void WorkSheet::BuildLayout() {
    const char* captions[] = {
        "Job No.  Due Date  Customer               ",
        " Total",
        "",
        "",
        "",
        " Selected",
        "",
        "",
        "Next Worksheet No.",
        "",
        "to",
        "Get Jobs from Worksheet",
        "Job Date Job No.  Customer                         WorkSht               ",
        "Group",
    };
    for (int i = 0; i <= 13; ++i)
        Label1.Add(i).SetCaption(captions[i]);
    // Boxes 0 and 1 are the dates, 2 the worksheet to recall, 3 and 4 the group range, which takes
    // 4 characters.
    for (int i = 0; i <= 4; ++i)
        Text1.Add(i).SetMaxLength(i < 3 ? 10 : 4);
    Text1(3).SetText("203");
    Text1(4).SetText("204");

    const char* checks[] = {"Master Work Sheet", "Moulding Cut Sheet", "Backboard Cut Sheet",
                            "Glass Cut Sheet",   "Stock Job ",         "Max 2 Mattboards",
                            "Description Order", "Moulding Summary",   "Backboard Summary"};
    for (int i = 0; i <= 8; ++i)
        Check1.Add(i).SetCaption(checks[i]);
    for (int i : {0, 4, 5, 6, 7, 8})
        Check1(i).SetValue(ui::vbChecked);
    Check1(5).SetToolTipText("Will only print 2 Matt boards on Worksheet");
    Check1(6).SetToolTipText("Will print Master sheets in Task Description Order");
    Check1(7).SetToolTipText("Collates Mouldings of same Code and size");
    Check1(8).SetToolTipText("Collates Backboards of same Code and size");

    Command1.SetCaption("E&xit");
    Command2.SetCaption("&Create Worksheet");
    Command3.SetCaption("Jobs on Worksheets from");
    Command4.SetCaption("&Release from Worksheet");
    Command5.SetCaption("&Get Jobs");
    Command6.SetCaption("Mark selected Stock Jobs as finished");
    Command6.SetToolTipText(
        "This will adjust inventory.  Product increased and components decreased ()Stock Jobs Only)");
    Command7.SetCaption("Create &Label File");
    Command8.SetCaption("Print List");

    List3.Add(0);
    List3.Add(1);
    List1.SetSorted(true);
    // In simple multiple selection a click or the space bar toggles one line and leaves the others
    // as they are, so a set of jobs can be built up line by line.
    List1.SetMultiSelect(ui::ListBox::Simple);
    List3(0).SetMultiSelect(ui::ListBox::Simple);
    List3(1).SetSorted(true);
    List3(1).SetVisible(false);

    // Fixed pitch, so that the line layouts stand under their headings.
    for (ui::Control* c : std::initializer_list<ui::Control*>{&List1, &List2, &List3(0), &Label1(0), &Label1(4),
                                                               &Label1(12)}) {
        c->SetFontName("Courier New");
        c->SetFontSize(8.25);
    }
    for (int i : {0, 4, 12})
        Label1(i).widget()->setStyleSheet("border: 1px solid palette(mid); padding: 1px 2px;");
    // The lists are sized in characters, so the font has to be set before it is measured. A
    // List3(0) line is 8+1+8+1+32+1+8 = 59 characters, which fits the 60 allowed; the scroll width
    // is added for the scroll bar.
    const int column = QFontMetrics(List1.widget()->font()).horizontalAdvance('0');
    const int scroll = 28;
    List1.widget()->setMinimumSize(column * 51 + scroll, 300);
    List2.widget()->setMinimumSize(column * 37 + scroll, 300);
    List3(0).widget()->setMinimumSize(column * 60 + scroll, 170);
    Text1(0).widget()->setFixedWidth(100);
    Text1(1).widget()->setFixedWidth(100);
    Text1(2).widget()->setFixedWidth(100);
    Text1(3).widget()->setFixedWidth(50);
    Text1(4).widget()->setFixedWidth(50);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(12);

    // Jobs waiting for a worksheet, the tasks of one, and the worksheet run's options.
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    auto* waiting = new QVBoxLayout;
    waiting->setSpacing(0);
    waiting->addWidget(Label1(0).widget());
    waiting->addWidget(List1.widget(), 1);
    auto* counts = new QGridLayout;
    counts->setContentsMargins(0, 6, 0, 0);
    counts->setHorizontalSpacing(12);
    counts->addWidget(Label1(1).widget(), 0, 0);
    counts->addWidget(Label1(2).widget(), 0, 1);
    counts->addWidget(Label1(3).widget(), 0, 2);
    counts->addWidget(Label1(5).widget(), 1, 0);
    counts->addWidget(Label1(6).widget(), 1, 1);
    counts->addWidget(Label1(7).widget(), 1, 2);
    counts->setColumnStretch(3, 1);
    waiting->addLayout(counts);
    top->addLayout(waiting, 3);

    auto* tasks = new QVBoxLayout;
    tasks->setSpacing(0);
    tasks->addWidget(Label1(4).widget());
    tasks->addWidget(List2.widget(), 1);
    top->addLayout(tasks, 2);

    auto* run = new QVBoxLayout;
    run->setSpacing(4);
    // The order on the screen, not the index order. Box 4 is left out because it belongs to the
    // query on worksheet jobs and stands in that row.
    for (int i : {0, 5, 6, 3, 1, 7, 2, 8})
        run->addWidget(Check1(i).widget());
    run->addSpacing(6);
    run->addWidget(Command2.widget());
    auto* next = new QHBoxLayout;
    next->addWidget(Label1(8).widget());
    next->addWidget(Label1(9).widget(), 1);
    run->addLayout(next);
    run->addSpacing(12);
    run->addWidget(Command7.widget());
    run->addWidget(Command8.widget());
    auto* groups = new QHBoxLayout;
    groups->addWidget(Label1(13).widget());
    groups->addWidget(Text1(3).widget());
    groups->addWidget(Text1(4).widget());
    groups->addStretch(1);
    run->addLayout(groups);
    run->addStretch(1);
    top->addLayout(run);
    page->addLayout(top, 3);

    // Jobs already on worksheets, and the recall of one worksheet.
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(12);
    auto* onSheets = new QVBoxLayout;
    onSheets->setSpacing(6);
    auto* query = new QHBoxLayout;
    query->addWidget(Command3.widget());
    query->addWidget(Text1(0).widget());
    query->addWidget(Label1(10).widget());
    query->addWidget(Text1(1).widget());
    query->addSpacing(12);
    query->addWidget(Check1(4).widget());
    query->addStretch(1);
    onSheets->addLayout(query);
    auto* listed = new QVBoxLayout;
    listed->setSpacing(0);
    listed->addWidget(Label1(12).widget());
    listed->addWidget(List3(0).widget(), 1);
    onSheets->addLayout(listed, 1);
    auto* actions = new QHBoxLayout;
    actions->addWidget(Command4.widget());
    actions->addWidget(Command6.widget());
    actions->addStretch(1);
    onSheets->addLayout(actions);
    bottom->addLayout(onSheets, 1);

    auto* recall = new QVBoxLayout;
    recall->setSpacing(6);
    recall->addWidget(Label1(11).widget());
    auto* recallRow = new QHBoxLayout;
    recallRow->addWidget(Text1(2).widget());
    recallRow->addWidget(Command5.widget());
    recall->addLayout(recallRow);
    recall->addStretch(1);
    recall->addWidget(Command1.widget(), 0, Qt::AlignRight);
    bottom->addLayout(recall);
    page->addLayout(bottom, 2);
}

// The tables must be open before GetJobs walks them; when opening fails the form stays empty.
void WorkSheet::Form_Load() {
    jobs::JobTaskList.fill(std::string());
    jobs::LoadOrientations();
    if (!OpenWorksheetTables()) return; // the program has ended
    GetJobs();
}

void WorkSheet::Form_Unload(int& Cancel) {
    (void)Cancel;
    core::CloseAllTables();
}

void WorkSheet::Form_KeyDown(int& KeyCode, int Shift) {
    (void)KeyCode;
    (void)Shift;
}

void WorkSheet::Command1_Click() {
    Unload();
}

// Fills the upper list with the jobs that have no worksheet yet and counts them and their tasks.
// It needs the usual tag, under which blank worksheet numbers sort before digits, so the first
// numbered job ends the walk. Rebuilding the list drops the selection.
void WorkSheet::GetJobs() {
    List1.Clear();
    int jobCount = 0;
    int taskCount = 0;
    // WKSHTNUM+DATE order: the jobs without a worksheet number come first.
    for (int rc = table::d4top(Jobs()); rc == 0; rc = table::d4skip(Jobs(), 1)) {
        const std::string job = core::GetRecord(kJobSlot);
        // Quotes are passed over before the worksheet number is looked at, so a quote neither
        // enters the list nor ends the walk.
        if (records::Job.get(job, "JOBTYPE")[0] == records::kQuoteJob) continue;
        if (records::Job.get(job, "WKSHTNUM") != kNoWorksheet) break;
        // A stock job gets a fixed text, which saves the customer look-up.
        const std::string name = IsStockCustomer(job) ? "Stock Job" : CustomerName(job);
        ++jobCount;
        List1.AddItem(JobListLine(job, name));
        taskCount += CountTasks(records::Job.get(job, "JOBNUM"), kTaskSlot);
    }
    Label1(2).SetCaption(Count(jobCount, " Jobs"));
    Label1(3).SetCaption(Count(taskCount, " Tasks"));
    Label1(9).SetCaption(core::NextNumber(3, 0));
}

// Shows the tasks of one job and then recounts the whole selection, because the click or key that
// brought the job here has also toggled its line.
void WorkSheet::ShowTasks(const std::string& jobNumber) {
    Label1(4).SetCaption(" Tasks for Job " + jobNumber);
    List2.Clear();
    ForEachTask(jobNumber, kTaskSlot, [this](const std::string& task) {
        // Task numbers are stored as two hex digits and shown as decimals: 1A reads as 26.
        List2.AddItem(core::FromHex2(records::Task.get(task, "TASKNUM")) + " " + records::Task.get(task, "DESCRIPTN"));
    });
    CountSelection();
}

// Counts from the table afresh each time instead of adding and subtracting, so the totals cannot
// drift from what is selected. With nothing selected both labels show 0.
void WorkSheet::CountSelection() {
    int jobCount = 0;
    int taskCount = 0;
    for (const std::string& job : SelectedJobs()) {
        ++jobCount;
        taskCount += CountTasks(job, kTaskSlot);
    }
    Label1(6).SetCaption(Count(jobCount, " Jobs"));
    Label1(7).SetCaption(Count(taskCount, " Tasks"));
}

// Gives the job numbers in list order, which is ascending since List1 is sorted; the result is
// empty when no line is selected.
std::vector<std::string> WorkSheet::SelectedJobs() const {
    std::vector<std::string> jobs;
    for (int i = 0; i < List1.ListCount(); ++i)
        if (List1.Selected(i)) jobs.push_back(List1.List(i).substr(0, 8));
    return jobs;
}

// Only the space bar toggles a line, so other keys leave the tasks and counts alone.
void WorkSheet::List1_KeyPress(int& KeyAscii) {
    if (KeyAscii == kSpace) ShowFocusLineTasks();
}

void WorkSheet::List1_MouseDown(int Button, int Y) {
    (void)Y;
    if (Button == ui::vbLeftButton) ShowFocusLineTasks();
}

// The form is the context of the timer, so the waiting call is dropped if the form is destroyed
// first.
void WorkSheet::ShowFocusLineTasks() {
    // The key or press reaches the list after its handlers: the line it toggles has the focus and
    // its new selection once the events already queued have run.
    QTimer::singleShot(0, this, [this] {
        // ListIndex is negative when no line has the focus, as in an empty list; there is no job
        // number to cut out then.
        if (List1.ListIndex() >= 0) ShowTasks(List1.Text().substr(0, 8));
    });
}

// Both dates are required. Their form was dealt with when the boxes lost the focus, so only blanks
// are refused here.
void WorkSheet::Command3_Click() {
    if (core::Trim(Text1(0).Text()).empty() || core::Trim(Text1(1).Text()).empty()) {
        core::MsgBox("You must specify a Valid Date!");
        return;
    }
    ListWorksheetJobs();
}

// Lists the jobs on a worksheet and not yet invoiced whose date lies in the range, both ends
// included. The dates become keys first, so that they compare as text with DATE. The list is
// filled in date order.
void WorkSheet::ListWorksheetJobs() {
    const std::string from = core::Trim(Text1(0).Text());
    const std::string to = core::Trim(Text1(1).Text());
    ui::SetMousePointer(ui::vbHourglass);
    const std::string fromKey = core::DateToKey(from);
    const std::string toKey = core::DateToKey(to);
    SelectJobTag(kJobDateTagSlot);
    List3(0).Clear();
    const bool stockOnly = Check1(4).Value() == ui::vbChecked;
    // The seek gives 0 for a job on the first date and 2 when it stops at the next later one; both
    // are a good place to start. Without the 2, a range beginning on a day without jobs would come
    // out empty.
    for (int rc = table::d4seek(Jobs(), fromKey); rc == 0 || rc == 2; rc = table::d4skip(Jobs(), 1)) {
        const std::string job = core::GetRecord(kJobSlot);
        if (records::Job.get(job, "DATE") > toKey) break;
        // Skips without ending the walk, since invoiced jobs and jobs without a worksheet are
        // mixed in among the dates.
        if (records::Job.get(job, "INVOICENUM") != kNoWorksheet || records::Job.get(job, "WKSHTNUM") == kNoWorksheet)
            continue;
        // Stock jobs are listed whether or not the box is ticked; ticking it drops the customers'
        // jobs.
        if (IsStockCustomer(job))
            List3(0).AddItem(WorksheetJobLine(job, "Unfinished Stock Job"));
        else if (!stockOnly)
            List3(0).AddItem(WorksheetJobLine(job, CustomerName(job)));
    }
    // Puts the usual order back. Left on the date tag, GetJobs would stop at the first job with a
    // worksheet, and the recall would seek a worksheet number among dates.
    SelectJobTag(kJobSlot);
    ui::SetMousePointer(ui::vbDefault);
}

// Brings both halves of the screen up to date after jobs were put on a worksheet. GetJobs runs
// first, so that CountSelection finds the rebuilt list, with nothing selected, and sets the counts
// to 0.
void WorkSheet::ShowMarkedJobs() {
    GetJobs();
    // The marked jobs have left the upper list: no task of theirs is shown, none is selected.
    Label1(4).SetCaption("");
    List2.Clear();
    CountSelection();
    // They now stand on a worksheet: a query already asked for shows them.
    if (!core::Trim(Text1(0).Text()).empty() && !core::Trim(Text1(1).Text()).empty()) ListWorksheetJobs();
}

// Releases the selected jobs of the lower list. When at least one was released, the lower list is
// emptied and GetJobs fetches the waiting jobs again, the released ones among them. When none was,
// both lists and the selection stay as they are.
void WorkSheet::Command4_Click() {
    std::vector<std::string> selected;
    for (int i = 0; i < List3(0).ListCount(); ++i)
        if (List3(0).Selected(i)) selected.push_back(List3(0).List(i).substr(9, 8));
    ui::SetMousePointer(ui::vbHourglass);
    const int released = ReleaseWorksheetJobs(selected);
    if (released > 0) {
        List3(0).Clear();
        GetJobs();
    }
    ui::SetMousePointer(ui::vbDefault);
}

// A fault text is shown whether or not the run was refused. A refusal leaves the list and its
// selection in place, so the user can change the selection and try again.
void WorkSheet::Command6_Click() {
    std::vector<std::string> selected;
    for (int i = 0; i < List3(0).ListCount(); ++i)
        if (List3(0).Selected(i)) selected.push_back(List3(0).List(i).substr(9, 8));
    const StockFinishing finishing = FinishStockJobs(selected);
    if (!finishing.formulaFault.empty()) core::MsgBox(finishing.formulaFault);
    if (finishing.refused) return;
    // The finished jobs have left the query; the user queries again to see what is still open.
    List3(0).Clear();
    core::MsgBox("Operation Complete!");
}

// Fills the upper list with the jobs of one worksheet, all selected, in place of the waiting jobs.
// Blank or zero is refused, as it names no worksheet. The totals and the selected counts are
// therefore the same figures.
void WorkSheet::Command5_Click() {
    if (core::NumericValue(Text1(2).Text()) == 0) {
        core::MsgBox("Need to specify Job Number!");
        return;
    }
    // Needs the full 8 digits, which Text1_LostFocus supplies: 123 has become 00000123. A shorter
    // text would differ from WKSHTNUM below and end the walk at once.
    const std::string sheet = Text1(2).Text();
    List1.Clear();
    int jobCount = 0;
    int taskCount = 0;
    // The tag begins with the worksheet number, so the jobs of one sheet stand together, and the
    // first job of another sheet ends the walk.
    for (int rc = table::d4seek(Jobs(), sheet); rc == 0; rc = table::d4skip(Jobs(), 1)) {
        const std::string job = core::GetRecord(kJobSlot);
        if (records::Job.get(job, "WKSHTNUM") != sheet) break;
        ++jobCount;
        List1.AddItem(JobListLine(job, CustomerName(job)));
        taskCount += CountTasks(records::Job.get(job, "JOBNUM"), kTaskSlot);
    }
    // Selected only after the last line is in: the list is sorted, so a line added later can move
    // the earlier ones to other positions.
    for (int i = 0; i < List1.ListCount(); ++i)
        List1.SetSelected(i, true);
    Label1(2).SetCaption(Count(jobCount, " Jobs"));
    Label1(6).SetCaption(Count(jobCount, " Jobs"));
    Label1(3).SetCaption(Count(taskCount, " Tasks"));
    Label1(7).SetCaption(Count(taskCount, " Tasks"));
    Label1(9).SetCaption(core::NextNumber(3, 0));
}

void WorkSheet::Text1_GotFocus(int Index) {
    Text1(Index).SelectAll();
}

// Enter leads from the first date to the second and on to the query button, and from the worksheet
// number to its own button. Setting KeyAscii to 0 uses up the key; in the group boxes Enter does
// nothing more.
void WorkSheet::Text1_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii != kEnter) return;
    KeyAscii = 0;
    if (Index == 0)
        Text1(1).SetFocus();
    else if (Index == 1)
        Command3.SetFocus();
    else if (Index == 2)
        Command5.SetFocus();
}

// Puts the entries into the form the queries expect: checked dates, and a worksheet number of 8
// digits. The group boxes are left as typed.
void WorkSheet::Text1_LostFocus(int Index) {
    if (Index == 0 || Index == 1)
        Text1(Index).SetText(core::ValidateDate(Text1(Index).Text()));
    else if (Index == 2)
        Text1(2).SetText(core::ZeroPad(Text1(2).Text(), 8));
}

} // namespace worksheets
