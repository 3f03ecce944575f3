/*
 * Tests the job report by driving its screen over seven jobs around July 2003 and comparing report
 * 7 with expected lines. Open fills in the month; a test then changes boxes, announces the message
 * boxes or modal forms it expects, clicks Command1 and reads the file through Report or
 * JobsListed. The jobs mix type, tax code, invoice and worksheet so that the filters have
 * something to divide. Other tests cover refused runs, closing during a run, the options saved in
 * config2.dat and the keyboard. ReportNumber and the picked codes are globals through which the
 * screen and the forms it opens work together.
 */
#include "main/worksheets/screens/JobReport.h"

#include <QCloseEvent>
#include <QCoreApplication>

#include "core/lines_by_owner.h"
#include "platform/ui/testing/ui_driver.h"
#include "records/config2.h"
#include "records/customer.h"
#include "records/job.h"
#include "records/task.h"
#include "report_fixture.h"

namespace worksheets_tests {
namespace {

using ui::testing::UiDriver;
using worksheets::JobReport;

// The rows below fill these fields by position, so a field added or moved here shifts the values
// of all the jobs. An empty worksheet or invoice means that the job is on no worksheet or is not
// finished.
struct JobRow {
    std::string number, type, tax, date, due, customer, discount, totex, totgst, worksheet, invoice;
};

// Type 0 is a customer job, 1 a stock job and 2 a quote, as the filter test shows. Amounts are
// passed as right-aligned text.
std::string Job(const JobRow& j) {
    return testing_support::Record(records::Job, {{"JOBNUM", j.number},
                                                  {"JOBTYPE", j.type},
                                                  {"TAXCODE", j.tax},
                                                  {"DATE", j.date},
                                                  {"DUEDATE", j.due},
                                                  {"CUSTCODE", j.customer},
                                                  {"DISCOUNT", j.discount},
                                                  {"TOTEX", j.totex},
                                                  {"TOTGST", j.totgst},
                                                  {"WKSHTNUM", j.worksheet},
                                                  {"INVOICENUM", j.invoice}});
}

// TASKNUM is two hex digits, so "0A" is task 10. Group and quantity are passed as right-aligned
// text.
std::string Task(const std::string& job, const std::string& number, const std::string& code,
                 const std::string& description, const std::string& group, const std::string& qty) {
    return testing_support::Record(records::Task, {{"JOBNUM", job},
                                                   {"TASKNUM", number},
                                                   {"PRODCODE", code},
                                                   {"DESCRIPTN", description},
                                                   {"PRODGRP", group},
                                                   {"QTY", qty}});
}

// CODE is what a job stores to name its customer, while SEARCHKEY is what the user types on the
// screen.
std::string Customer(const std::string& code, const std::string& key, const std::string& name) {
    return testing_support::Record(records::Customer, {{"CODE", code}, {"SEARCHKEY", key}, {"NAME", name}});
}

// The first line of the report file, ahead of the title. It is compared character for character,
// so a change to it in the report has to be made here too.
const std::string kLayoutLine = " 7134  2 8 10 9 20 8 2937 6810 78 8 8610 96 910510116 8125 8";
const std::string kHeadings = " Job Num  Date     DueDate         Customer                          Total ex "
                              "Discnt   Nett ex     GST    Net Inc  Wksheet  Invoice ";
const std::string kRule = "# 1" + std::string(135, '_');

class JobReportTest : public ReportScreenTest {
  protected:
    void SetUp() override {
        ReportScreenTest::SetUp();
        core::ReportNumber = 6; // as the reports menu leaves it
        // Two keys begin with AC and one with BR, which gives the type-ahead one case with a
        // choice and one without. No customer has the code 000009 that job 104 names.
        Make(records::Customer, {Customer("000001", "ACME", "Acme Framing"),
                                 Customer("000002", "BRUSH", "Brush & Easel Gallery"),
                                 Customer("000003", "ACORN", "Acorn Prints")});
    }

    // Jobs of July 2003 of every kind, one before and one after the month.
    void MakeJuly(const std::vector<std::string>& tasks = {}) {
        // Jobs 100 and 106 lie one day outside July on either side. Job 101 stores a GST of 99.00
        // that fits none of its amounts, so the report shows whether GST was worked out anew. The
        // discount is written both as "10%" and as "%10", and both count as ten percent.
        Make(records::Job,
             {
                 // Out of order on purpose: the report follows the date tag.
                 Job({"00000106", "0", "0", "20030801", "", "000001", "", "   10.00", "    1.00", "", ""}),
                 Job({"00000101", "0", "0", "20030701", "20030715", "000001", "10%", "  200.00", "   99.00",
                      "00000007", ""}),
                 Job({"00000102", "0", "1", "20030702", "", "000002", "10%", "  200.00", "   20.00", "",
                      "00000555"}),
                 Job({"00000103", "1", "0", "20030703", "20030710", "*STOCK", "", "   50.00", "    5.00",
                      "00000007", ""}),
                 Job({"00000104", "2", "1", "20030704", "", "000009", "%10", "    1.24", "    0.10", "", ""}),
                 Job({"00000105", "2", "1", "20030705", "", "000002", "%10", "    1.24", "    0.10",
                      "00000008", "00000556"}),
                 Job({"00000100", "0", "0", "20030630", "", "000001", "", "   10.00", "    1.00", "", ""}),
             });
        // Tests that pass no tasks still get the table, without rows.
        Make(records::Task, tasks);
    }

    // Leaves the kind and the boxes as the screen opened them, which in a fresh folder means all
    // jobs without their tasks.
    void Open(JobReport& f) {
        ui.Open(f);
        f.Text1(0).SetText("01-07-2003");
        f.Text1(1).SetText("31-07-2003");
    }

    // The job numbers listed by the last run.
    static std::vector<std::string> JobsListed() {
        std::vector<std::string> jobs;
        const auto lines = Report(7);
        // Job lines are told by their length of 132; task lines, the rule (138) and the totals
        // (114) differ from it. If the width of a job line changes, this list comes out empty. The
        // search starts after the four heading lines, and the number follows one leading blank.
        for (size_t i = 4; i < lines.size(); ++i)
            if (lines[i].size() == 132) jobs.push_back(lines[i].substr(1, 8));
        return jobs;
    }

    UiDriver ui;
};

TEST_F(JobReportTest, EmptyRangeGivesHeaderRuleZeroTotalsAndNoJobs) {
    MakeJuly();
    JobReport f;
    Open(f);
    f.Text1(0).SetText("01-01-2010");
    f.Text1(1).SetText("31-01-2010");
    f.Option2(0).SetValue(true);
    ui.Click(f.Command1);
    // In the last line the count follows the "# 1" mark directly: "# 10Jobs" is 0 jobs, and "#
    // 15Jobs" in the tests below is 5. Without the task lines the place for their count stays
    // blank.
    const std::vector<std::string> expected = {
        kLayoutLine,
        "Job Report from 01-01-2010 to 31-01-2010.",
        "# 1  Jobs: ALL; ",
        kHeadings,
        kRule,
        std::string(67, ' ') + "      0.00    0.00      0.00     0.00      0.00",
        "# 10Jobs  ",
    };
    EXPECT_EQ(Report(7), expected);
    EXPECT_EQ(core::ReportNumber, 7);
    EXPECT_EQ(core::PeriodFrom, "20100101");
    EXPECT_EQ(core::PeriodTo, "20100131");
    EXPECT_EQ(core::Busy, 0);
    EXPECT_TRUE(f.Command2.HasFocus());
}

// Discounts as amounts and percentages, GST recomputed only for a discounted taxable job, a stock
// job, an unknown customer, tasks in hex, and grand totals summed before rounding.
TEST_F(JobReportTest, JobLinesAmountsTasksAndTotals) {
    // Task 0A is stored ahead of 01 but has to come after it in the report. Job 106 lies outside
    // July, so its task is not among the 3 counted.
    MakeJuly({Task("00000101", "0A", "", "Mat only", "   8", "   1"),
              Task("00000101", "01", "OAK-20", "Oak frame 20mm", "   7", "   2"),
              Task("00000102", "01", "GLASS", "Glass 2mm", "  12", "   3"),
              Task("00000106", "01", "GLASS", "Glass 2mm", "  12", "   3")});
    JobReport f;
    Open(f);
    // Adds the task lines; the box starts off, so one click sets it.
    ui.Click(f.Check1(6));
    ui.Click(f.Command1);
    // A fresh folder opens on the first kind, all jobs.
    const std::vector<std::string> expected = {
        kLayoutLine,
        "Job Report from 01-07-2003 to 31-07-2003.",
        "# 1  Jobs: ALL; ",
        kHeadings,
        " 00000101 01-07-03 15-07-03 000001 Acme Framing                        200.00   20.00    180.00    "
        "18.00    198.00 00000007         ",
        "     001  OAK-20       Desc Oak frame 20mm                          Grp    7 Qty    2",
        "     010               Desc Mat only                                Grp    8 Qty    1",
        " 00000102 02-07-03          000002 Brush & Easel Gallery               200.00   20.00    180.00    "
        "20.00    200.00          00000555",
        "     001  GLASS        Desc Glass 2mm                               Grp   12 Qty    3",
        " 00000103 03-07-03 10-07-03 *STOCK Stock Job                            50.00    0.00     50.00     "
        "5.00     55.00 00000007         ",
        " 00000104 04-07-03          000009                                       1.24    0.12      1.12     "
        "0.10      1.22                  ",
        " 00000105 05-07-03          000002 Brush & Easel Gallery                 1.24    0.12      1.12     "
        "0.10      1.22 00000008 00000556",
        kRule,
        std::string(67, ' ') + "    452.48   40.25    412.23    43.20    455.43",
        "# 15Jobs  3 Tasks.",
    };
    // Job 101: 200.00 less 10% is 180.00, and a tenth of that gives a GST of 18.00 instead of the
    // stored 99.00. Job 102 has tax code 1 and keeps its 20.00. Jobs 104 and 105 each have a
    // discount of 0.124, shown as 0.12. The discounts total 40.248, printed as 40.25, where the
    // rounded lines would add up to 40.24; in the same way Net Inc totals 455.43 and not 455.44.
    EXPECT_EQ(Report(7), expected);
    // The tasks read once for the run instead of sought job by job come in the same order.
    core::LinesByOwner::readWholeAfterByDefault = 0;
    ui.Click(f.Command1);
    // Set back at once, because the tests that follow share this setting.
    core::LinesByOwner::readWholeAfterByDefault = core::LinesByOwner::kReadWholeAfter;
    EXPECT_EQ(Report(7), expected);

    // Task numbers as stored: a blank and the two hex digits.
    ui.Click(f.Check1(0));
    // Check1(0) starts checked, so the click above turned it off. While it was on, task 0A was
    // printed as 010, its decimal value in three digits.
    ui.Click(f.Command1);
    const auto lines = Report(7);
    ASSERT_GT(lines.size(), 6u);
    EXPECT_EQ(lines[5],
              "      01  OAK-20       Desc Oak frame 20mm                          Grp    7 Qty    2");
    EXPECT_EQ(lines[6],
              "      0A               Desc Mat only                                Grp    8 Qty    1");
}

// A report file cut short is told as a report error, not passed for a whole report.
TEST_F(JobReportTest, AReportFileCutShortIsAReportError) {
    MakeJuly({Task("00000101", "01", "OAK-20", "Oak frame 20mm", "   7", "   2")});
    JobReport f;
    Open(f);
    {
        // Headings and rule together are well past 150 characters, so the file is cut before it is
        // whole. The block lifts the limit again before the checks.
        FileSizeLimit full(150);
        ui.ExpectMsgBox("Report Error!");
        ui.Click(f.Command1);
    }
    ui.VerifyAllShown();
    EXPECT_EQ(core::Busy, 0);
    // The focus moves to Command2 after a failed run just as after a good one.
    EXPECT_TRUE(f.Command2.HasFocus());
}

TEST_F(JobReportTest, KindAndExcludeFilters) {
    MakeJuly();
    JobReport f;
    Open(f);
    struct Case {
        // Index into Option2; -1 leaves all five off, which lists every kind and names none in the
        // heading.
        int kind;
        std::array<int, 4> excludes; // Check1(2) .. Check1(5)
        std::string selection;
        std::vector<std::string> jobs;
    };
    // Finished means that the job has an invoice number, on worksheet that it has a worksheet
    // number. Kind and excludes combine: of the quotes, 105 has both numbers and 104 neither, so
    // excluding finished drops 105, excluding not on worksheet drops 104, and no job is left.
    // Among the kind texts only ALL ends in "; ", so an exclude text follows "Quote Jobs Only"
    // without a gap.
    const std::vector<Case> cases = {
        {-1, {0, 0, 0, 0}, "# 1  Jobs: ", {"00000101", "00000102", "00000103", "00000104", "00000105"}},
        {0, {0, 0, 0, 0}, "# 1  Jobs: ALL; ", {"00000101", "00000102", "00000103", "00000104", "00000105"}},
        {1, {0, 0, 0, 0}, "# 1  Jobs: Customer Only (Not Quotes)", {"00000101", "00000102"}},
        {2,
         {0, 0, 0, 0},
         "# 1  Jobs: Customer Only (inc Quotes)",
         {"00000101", "00000102", "00000104", "00000105"}},
        {3, {0, 0, 0, 0}, "# 1  Jobs: Quote Jobs Only", {"00000104", "00000105"}},
        {4, {0, 0, 0, 0}, "# 1  Jobs: Stock Jobs Only", {"00000103"}},
        {-1, {1, 0, 0, 0}, "# 1  Jobs: Exclude Finished; ", {"00000101", "00000103", "00000104"}},
        {-1, {0, 1, 0, 0}, "# 1  Jobs: Exclude Not Finished; ", {"00000102", "00000105"}},
        {-1, {0, 0, 1, 0}, "# 1  Jobs: Exclude on Worksheet; ", {"00000102", "00000104"}},
        {-1, {0, 0, 0, 1}, "# 1  Jobs: Exclude Not on Worksheet; ", {"00000101", "00000103", "00000105"}},
        {-1, {1, 1, 0, 0}, "# 1  Jobs: Exclude Finished; Exclude Not Finished; ", {}},
        {-1, {0, 0, 1, 1}, "# 1  Jobs: Exclude on Worksheet; Exclude Not on Worksheet; ", {}},
        {3, {1, 0, 0, 1}, "# 1  Jobs: Quote Jobs OnlyExclude Finished; Exclude Not on Worksheet; ", {}},
        {3, {1, 0, 0, 0}, "# 1  Jobs: Quote Jobs OnlyExclude Finished; ", {"00000104"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        // The buttons to be turned off are written too, so that no kind is left over from the case
        // before; for -1 this turns them all off.
        for (int i = 0; i < 5; ++i)
            f.Option2(i).SetValue(i == c.kind);
        for (int i = 0; i < 4; ++i)
            f.Check1(2 + i).SetValue(c.excludes[static_cast<size_t>(i)]);
        ui.Click(f.Command1);
        EXPECT_EQ(Report(7)[2], c.selection);
        EXPECT_EQ(JobsListed(), c.jobs);
        EXPECT_EQ(Report(7).back(), "# 1" + std::to_string(c.jobs.size()) + "Jobs  ");
    }
}

TEST_F(JobReportTest, JobNumberRangeIgnoresDatesAndEndsAboveTheLastNumber) {
    MakeJuly();
    JobReport f;
    Open(f);
    // Switches the run from the date range to the job numbers in Text1(2) and Text1(3).
    ui.Click(f.Check1(7));
    ui.Type(f.Text1(2), "101");
    ui.Type(f.Text1(3), "105");
    ui.Type(f.Text1(0), "01-01-2020"); // dates that no job has
    ui.Click(f.Command1);
    // Short numbers are filled with zeros to eight digits, the form in which jobs store theirs, so
    // "101" finds 00000101. Both ends belong to the range, and job 106 is left out.
    EXPECT_EQ(f.Text1(2).Text(), "00000101");
    EXPECT_EQ(f.Text1(3).Text(), "00000105");
    EXPECT_EQ(Report(7)[1], "Job Report from 00000101 to 00000105.");
    EXPECT_EQ(JobsListed(),
              (std::vector<std::string>{"00000101", "00000102", "00000103", "00000104", "00000105"}));

    // A "from" of 0 is emptied and starts at the first job; the run stops above "to".
    ui.Type(f.Text1(2), "0");
    ui.Type(f.Text1(3), "100");
    ui.Click(f.Command1);
    EXPECT_EQ(f.Text1(2).Text(), "");
    // Job 100 is the lowest number in the table. It is listed although its date in June 2003 lies
    // outside the dates still in the boxes.
    EXPECT_EQ(JobsListed(), (std::vector<std::string>{"00000100"}));
}

TEST_F(JobReportTest, CustomerFilterAndOpenStartDate) {
    MakeJuly();
    JobReport f;
    Open(f);
    ui.Type(f.Text1(4), "brush");
    ui.Click(f.Command1);
    // The typed letters become the stored key in capitals, padded to 10 characters. Jobs carry the
    // customer's code and not this key, so the filter has to go through the customer record.
    EXPECT_EQ(f.Text1(4).Text(), "BRUSH     ");
    EXPECT_EQ(f.Label1(5).Caption(), "Brush & Easel Gallery");
    EXPECT_EQ(core::MasterRecord, "000002");
    EXPECT_EQ(Report(7)[1], "Job Report from ( Brush & Easel Gallery ) 01-07-2003 to 31-07-2003.");
    EXPECT_EQ(JobsListed(), (std::vector<std::string>{"00000102", "00000105"}));
    EXPECT_EQ(f.Label1(20).Caption(), "00000105");

    // A key no customer has reports every customer, without a name in the title. An empty
    // "Date From" starts at the first job in date order.
    ui.Type(f.Text1(4), "nobody");
    f.Text1(0).SetText("");
    ui.Click(f.Command1);
    EXPECT_EQ(f.Label1(5).Caption(), "All customers");
    // The empty start date leaves a gap in the title. Job 100 of 30 June is now listed, while 106
    // stays out because the "to" date still holds.
    EXPECT_EQ(Report(7)[1], "Job Report from  to 31-07-2003.");
    EXPECT_EQ(JobsListed(), (std::vector<std::string>{"00000100", "00000101", "00000102", "00000103",
                                                      "00000104", "00000105"}));
}

TEST_F(JobReportTest, RefusedRunsShowTheirMessageWithTheReportFileClosed) {
    MakeJuly();
    JobReport f;
    Open(f);
    // Job mode without a number "to".
    ui.Click(f.Check1(7));
    ui.ExpectMsgBox("Need Job Number!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    // By the time the entries are refused the number has already moved from the menu's 6 to 7.
    EXPECT_EQ(core::ReportNumber, 7);
    EXPECT_EQ(core::Busy, 0);
    {
        // Creating the file under lock works only once the run has let go of it. The writer ends
        // with the block, ahead of the next run, which needs the file itself.
        core::ReportWriter other;
        EXPECT_TRUE(other.CreateLocked(core::ReportFileName(7))) << "the refused run left the report open";
    }

    // Date mode without a date "to".
    ui.Click(f.Check1(7));
    // The click above turned job mode off, so the dates count again. An empty "to" date is
    // refused, whereas an empty "from" date is allowed.
    f.Text1(1).SetText("");
    ui.ExpectMsgBox("You must specify a Valid Date!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();

    // The same user producing the report on another workstation; the date message replaces it.
    core::ReportWriter elsewhere;
    // Holds the report file until Close below. The "to" date is still empty, so the next run shows
    // which of the two refusals comes out: the date message takes precedence over the lock.
    ASSERT_TRUE(elsewhere.CreateLocked(core::ReportFileName(7)));
    ui.ExpectMsgBox("You must specify a Valid Date!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    f.Text1(1).SetText("31-07-2003");
    ui.ExpectMsgBox("Report is being produced by another user!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    elsewhere.Close();
    // With the date set and the lock gone the same form runs through, so the refusals left nothing
    // behind that blocks it.
    ui.Click(f.Command1);
    EXPECT_EQ(JobsListed().size(), 5u);
}

TEST_F(JobReportTest, ClosingDuringARunIsRefusedAndTheRunCompletes) {
    MakeJuly();
    JobReport f;
    Open(f);
    // The close request waits in the event queue until the run yields to it.
    QCoreApplication::postEvent(&f, new QCloseEvent);
    // postEvent only queues the close and takes ownership of the event, which is why it is made
    // with new. The form is therefore still loaded when the run starts here.
    f.Command1.SetValue(true);
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_EQ(core::Busy, 0);
    // All five July jobs are in the file, so the close request did not cut the run short.
    EXPECT_EQ(Report(7).back(), "# 15Jobs  ");
    // The refused close is not carried out later; it has to be asked for again once the run is
    // over.
    ui.Click(f.Command3);
    EXPECT_FALSE(f.IsLoaded());
}

TEST_F(JobReportTest, DisplayShowsTheMenusReportUntilTheFirstRunThenScreenOrPrinter) {
    MakeJuly();
    JobReport f;
    Open(f);
    // The viewer finds no report 6 and says so as it loads.
    ui.ExpectMsgBox("You must produce a report before it can be printed!!");
    // The checks inside run while the viewer is open. The handler has to unload it, since the
    // click returns only when the modal form has closed.
    ui.ExpectModal("RepShow2", [](ui::Form& viewer) {
        EXPECT_EQ(core::ReportNumber, 6);
        viewer.Unload();
    });
    ui.Click(f.Command2);
    ui.VerifyAllShown();

    ui.Click(f.Command1);
    // Sends Command2 to the printer form instead of the viewer.
    ui.Click(f.Option1(1));
    ui.ExpectModal("Printing", [](ui::Form& printer) {
        EXPECT_EQ(core::ReportNumber, 7);
        printer.Unload();
    });
    ui.Click(f.Command2);
    ui.VerifyAllShown();

    // Nothing is shown while a run is going on.
    core::Busy = 1;
    // No modal form is announced for this click, so one that opened would be unexpected. Busy is
    // set by hand around it and has to go back to 0 for the tests that follow.
    ui.Click(f.Command2);
    core::Busy = 0;
}

TEST_F(JobReportTest, OptionsAreKeptInRecordOneOfConfig2) {
    MakeJuly();
    // Another report's record before it stays as it is.
    folder.writeFile("config2.dat", std::string(128, ' '));
    {
        JobReport f;
        ui.Open(f);
        EXPECT_EQ(f.Text1(0).Text(), "");
        // No kind stored yet: the first, all jobs.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(f.Option2(i).Value(), i == 0);
        EXPECT_EQ(f.Check1(0).Value(), ui::vbChecked);
        // A one-digit year is accepted: 3 is taken as 2003.
        ui.Type(f.Text1(0), "1-7-3");
        ui.Type(f.Text1(1), "31-07-2003");
        ui.Type(f.Text1(2), "42");
        // An empty job number is stored as 00000000 and comes back as those digits, not as an
        // empty box.
        ui.Type(f.Text1(3), "");
        ui.Type(f.Text1(4), "acme");
        ui.Click(f.Check1(3));
        ui.Click(f.Check1(6));
        ui.Click(f.Option2(3));
        // Closing the screen is what stores the options; no report has been run here.
        ui.Click(f.Command3);
        EXPECT_FALSE(f.IsLoaded());
    }
    const std::string stored = folder.readFile("config2.dat");
    ASSERT_EQ(stored.size(), 128u);
    // The record holds two dates of 10 characters, two job numbers of 8, the customer key, a digit
    // each for Check1(2) to Check1(7), two blanks and a digit for each Option2 button. So 010010
    // is Check1(3) and Check1(6), and 00010 is Option2(3). That takes 64 characters, and 64 blanks
    // fill up the 128.
    EXPECT_EQ(stored,
              "01-07-200331-07-20030000004200000000ACME           010010  00010" + std::string(64, ' '));

    JobReport again;
    ui.Open(again);
    EXPECT_EQ(again.Text1(0).Text(), "01-07-2003");
    EXPECT_EQ(again.Text1(1).Text(), "31-07-2003");
    EXPECT_EQ(again.Text1(2).Text(), "00000042");
    EXPECT_EQ(again.Text1(3).Text(), "00000000");
    EXPECT_EQ(again.Text1(4).Text(), "ACME");
    // Filling in the key from the file must not open the type-ahead list.
    EXPECT_FALSE(again.List1.Visible());
    const std::array<int, 6> checks = {0, 1, 0, 0, 1, 0};
    // The stored digits begin at Check1(2), so box i is found at i - 2: box 3 at index 1 and box 6
    // at index 4.
    for (int i = 2; i <= 7; ++i)
        EXPECT_EQ(again.Check1(i).Value(), checks[static_cast<size_t>(i - 2)]) << i;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(again.Option2(i).Value(), i == 3) << i;
}

TEST_F(JobReportTest, CustomerTypeAheadHotKeysAndSearch) {
    MakeJuly();
    JobReport f;
    ui.Open(f);
    EXPECT_EQ(core::CustSrchCaller, 1);

    // Two matches: the list shows; Ctrl then B takes the second.
    ui.Type(f.Text1(4), "ac");
    ASSERT_TRUE(f.List1.Visible());
    ASSERT_EQ(f.List1.ListCount(), 2);
    // Ctrl goes down as a key of its own, then B follows with Ctrl held. The letter stands for the
    // place in the list: A is ACME, B is ACORN.
    ui.PressKey(ui::vbKeyControl, ui::vbCtrlMask);
    ui.PressKey(ui::vbKeyB, ui::vbCtrlMask);
    EXPECT_FALSE(f.List1.Visible());
    EXPECT_EQ(f.Text1(4).Text(), "ACORN     ");
    EXPECT_EQ(f.Label1(5).Caption(), "Acorn Prints");
    EXPECT_TRUE(f.Command1.HasFocus());

    // A click on an entry takes it.
    ui.Type(f.Text1(4), "ac");
    ASSERT_TRUE(f.List1.Visible());
    ui.Pick(f.List1, 0);
    EXPECT_EQ(f.Text1(4).Text(), "ACME      ");
    EXPECT_EQ(f.Label1(5).Caption(), "Acme Framing");
    EXPECT_EQ(core::MasterRecord, "000001");

    // One match is written into the box and the focus moves on.
    ui.Type(f.Text1(4), "br");
    EXPECT_EQ(f.Text1(4).Text(), "BRUSH     ");
    EXPECT_EQ(f.Label1(5).Caption(), "Brush & Easel Gallery");
    EXPECT_TRUE(f.Command1.HasFocus());

    // F3: the customer picked in the search.
    ui.ExpectModal("CustSrch", [](ui::Form& search) {
        // The search hands back the customer's code; the key and the name checked below have to be
        // looked up from it.
        core::PickedCode = "000003";
        search.Unload();
    });
    ui.PressKey(ui::vbKeyF3);
    ui.VerifyAllShown();
    EXPECT_EQ(f.Text1(4).Text(), "ACORN     ");
    EXPECT_EQ(f.Label1(5).Caption(), "Acorn Prints");
    EXPECT_TRUE(f.Command1.HasFocus());

    // F4 looks products up only; Esc closes the screen.
    ui.ExpectModal("ProdSrch", [](ui::Form& search) {
        // A product is picked here, and the customer box must keep what F3 put there.
        core::PickedText = "OAK-20   ";
        search.Unload();
    });
    ui.PressKey(ui::vbKeyF4);
    ui.VerifyAllShown();
    EXPECT_EQ(f.Text1(4).Text(), "ACORN     ");
    ui.PressKey(ui::vbKeyEscape);
    EXPECT_FALSE(f.IsLoaded());
}

TEST_F(JobReportTest, EnterMovesThroughTheBoxes) {
    MakeJuly();
    JobReport f;
    ui.Open(f);
    ui.Type(f.Text1(0), "1-7-2003");
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Text1(1).HasFocus());
    EXPECT_EQ(f.Text1(0).Text(), "01-07-2003");
    // The folder is fresh, so this box and the job numbers after it are empty; Enter passes them
    // without a message.
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Text1(2).HasFocus());
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Text1(3).HasFocus());
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Command1.HasFocus());
    // Enter in Text1(3) went straight to Command1, past the customer box, so that box is given the
    // focus by hand.
    ui.Focus(f.Text1(4));
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Command1.HasFocus());
}

} // namespace
} // namespace worksheets_tests
