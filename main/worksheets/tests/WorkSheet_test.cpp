/*
 * Runs the worksheet form on freshly built tables through a scripted UI driver and compares list
 * lines, captions and stored job records with expected text. The fixture fills its row vectors and
 * builds the tables before each test; opening the form then lists the waiting jobs, and the test
 * types, picks and clicks as a user would. Message boxes and modal screens are announced to the
 * driver before the click that brings them up. One test calls the release function directly while
 * a second desk holds the update lock.
 */
#include "main/worksheets/screens/WorkSheet.h"

#include "core/formats.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "core/tests/other_desk.h"
#include "main/worksheets/worksheet_numbers.h"
#include "main/worksheets/screens/screens.h"
#include "platform/ui/app.h"
#include "platform/ui/testing/ui_driver.h"
#include "worksheet_fixture.h"

namespace {

using namespace worksheet_tests;
using ui::testing::UiDriver;
using worksheets::WorkSheet;

std::vector<std::string> Lines(const ui::ListBox& list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list.ListCount(); ++i)
        lines.push_back(list.List(i));
    return lines;
}

// The column is where the eight-character job number starts: 0 in List1, and 9 in List3(0), whose
// lines begin with an eight-character date and a space. A line shorter than the column makes
// substr throw.
std::vector<std::string> JobNumbers(const ui::ListBox& list, size_t column) {
    std::vector<std::string> numbers;
    for (const std::string& line : Lines(list))
        numbers.push_back(line.substr(column, 8));
    return numbers;
}

class WorkSheetScreenTest : public WorksheetTest {
  protected:
    void SetUp() override {
        WorksheetTest::SetUp();
        customers = {Customer("000001", "ACME01", "Acme Galleries"), Customer("000003", "BROWNS", "Brown's Art Supplies")};
        // Jobs 12, 9 and 15 are the waiting ones: state 0 or 1 and no worksheet number. State 2
        // keeps job 11 off that list. Jobs 22 and 23 have the last column filled, which keeps them
        // out of the query. One test finds job 20 by position, as before[5], so a row inserted
        // above it would break that test.
        jobRows = {
            JobRow{"00000012", '0', "20261201", "20261220", "000001"},
            JobRow{"00000009", '0', "20261202", "        ", "000099"},
            JobRow{"00000015", '1', "20261203", "20261230", "*STOCK"},
            JobRow{"00000011", '2', "20261201", "20261220", "000001"},
            JobRow{"00000013", '2', "20261201", "20261220", "000001", "00000057"},
            JobRow{"00000020", '0', "20261205", "20261221", "000003", "00000057"},
            JobRow{"00000021", '1', "20261210", "20261222", "*STOCK", "00000057"},
            JobRow{"00000022", '0', "20261210", "20261222", "000001", "00000058", "00000444"},
            JobRow{"00000023", '1', "20261212", "20261222", "*STOCK", "00000058", "   36.00"},
            JobRow{"00000024", '0', "20261213", "20261222", "000003", "00000058"},
        };
        // Task numbers are hexadecimal: 0A is shown as 010 and sorts after 02. It is stored first
        // here, so the expected list order can't come from the row order.
        tasks = {
            TaskRow("00000012", "0A", "Poster"),
            TaskRow("00000012", "01", "Landscape photo"),
            TaskRow("00000012", "02", "Certificate"),
            TaskRow("00000009", "01", "Mirror"),
            TaskRow("00000015", "01", "A4 oak frame"),
            TaskRow("00000020", "01", "Watercolour"),
            TaskRow("00000020", "02", "Print"),
            TaskRow("00000021", "01", "A3 black frame"),
            TaskRow("00000011", "01", "Quoted frame"),
        };
        MakeTables();
    }
};

TEST_F(WorkSheetScreenTest, LoadListsWaitingJobsInJobOrderWithTheirCounts) {
    UiDriver ui;
    WorkSheet f;
    ui.Open(f);
    EXPECT_EQ(f.Caption(), "Create Worksheet    F1=Help");
    // Job 9 has no due date, and its customer 000099 has no row, so the date and the name are both
    // blank.
    EXPECT_EQ(Lines(f.List1), (std::vector<std::string>{
                                  "00000009          " + std::string(32, ' '),
                                  "00000012 20261220 " + Left("Acme Galleries", 32),
                                  "00000015 20261230 " + Left("Stock Job", 32),
                              }));
    EXPECT_EQ(f.Label1(2).Caption(), " 3 Jobs");
    // Three tasks of job 12 and one each of jobs 9 and 15; job 11 isn't waiting, so its task isn't
    // counted.
    EXPECT_EQ(f.Label1(3).Caption(), " 5 Tasks");
    EXPECT_EQ(f.Label1(9).Caption(), "00001211");
    EXPECT_EQ(Counter(3), 1210) << "the next worksheet number is only looked at";
    EXPECT_EQ(f.List3(0).ListCount(), 0);
    // The options as the screen opens.
    for (int i = 0; i <= 8; ++i)
        EXPECT_EQ(f.Check1(i).Value(), (i == 1 || i == 2 || i == 3) ? ui::vbUnchecked : ui::vbChecked) << i;
    EXPECT_EQ(f.Text1(3).Text(), "203");
    EXPECT_EQ(f.Text1(4).Text(), "204");
    EXPECT_FALSE(f.List3(1).Visible());
    ui.Screenshot(f, "/tmp/worksheet_screen.png");
    ui.Click(f.Command1);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(core::DataHandles[worksheets::kJobSlot], nullptr) << "unload closes the tables";
}

TEST_F(WorkSheetScreenTest, ClickAndSpaceToggleAJobAndShowItsTasks) {
    UiDriver ui;
    WorkSheet f;
    ui.Open(f);
    ui.Pick(f.List1, 1);
    EXPECT_TRUE(f.List1.Selected(1));
    EXPECT_EQ(f.Label1(4).Caption(), " Tasks for Job 00000012");
    EXPECT_EQ(Lines(f.List2), (std::vector<std::string>{"001 " + Left("Landscape photo", 32),
                                                       "002 " + Left("Certificate", 32), "010 " + Left("Poster", 32)}));
    EXPECT_EQ(f.Label1(6).Caption(), " 1 Jobs");
    EXPECT_EQ(f.Label1(7).Caption(), " 3 Tasks");

    ui.Pick(f.List1, 2);
    EXPECT_EQ(f.Label1(4).Caption(), " Tasks for Job 00000015");
    EXPECT_EQ(f.Label1(6).Caption(), " 2 Jobs");
    EXPECT_EQ(f.Label1(7).Caption(), " 4 Tasks");

    // Space toggles the line picked last, index 2. The task list stays on job 15 although it is no
    // longer selected, while the totals fall back to job 12 alone.
    ui.PressKey(ui::vbKeySpace);
    EXPECT_FALSE(f.List1.Selected(2));
    EXPECT_TRUE(f.List1.Selected(1));
    EXPECT_EQ(f.Label1(4).Caption(), " Tasks for Job 00000015");
    EXPECT_EQ(f.Label1(6).Caption(), " 1 Jobs");
    EXPECT_EQ(f.Label1(7).Caption(), " 3 Tasks");
}

TEST_F(WorkSheetScreenTest, QueryListsUnfinishedJobsOnWorksheetsInTheDateRange) {
    struct Case {
        std::string from, to;
        bool stockOnly;
        std::vector<std::string> jobs;
    };
    // Both ends of the range count: 05-12 to 10-12 takes in job 20 on its first day and job 21 on
    // its last. A range that runs backwards finds nothing.
    const Case cases[] = {
        {"01-12-2026", "31-12-2026", true, {"00000021"}},
        {"01-12-2026", "31-12-2026", false, {"00000013", "00000020", "00000021", "00000024"}},
        {"05-12-2026", "10-12-2026", false, {"00000020", "00000021"}},
        {"13-12-2026", "13-12-2026", false, {"00000024"}},
        {"11-12-2026", "05-12-2026", false, {}},
    };
    UiDriver ui;
    WorkSheet f;
    ui.Open(f);
    for (const Case& c : cases) {
        ui.Type(f.Text1(0), c.from);
        ui.Type(f.Text1(1), c.to);
        // A click flips the box, so it is clicked only when its state differs from the case. It
        // opens checked, so the first case needs no click.
        if ((f.Check1(4).Value() == ui::vbChecked) != c.stockOnly) ui.Click(f.Check1(4));
        ui.Click(f.Command3);
        EXPECT_EQ(JobNumbers(f.List3(0), 9), c.jobs) << c.from << " " << c.to << " " << c.stockOnly;
    }
    ui.Type(f.Text1(0), "05-12-2026");
    ui.Type(f.Text1(1), "21-12-2026");
    ui.Click(f.Command3);
    EXPECT_EQ(Lines(f.List3(0)),
              (std::vector<std::string>{"20261205 00000020 " + Left("Brown's Art Supplies", 32) + " 00000057",
                                        "20261210 00000021 " + Left("Unfinished Stock Job", 32) + " 00000057",
                                        "20261213 00000024 " + Left("Brown's Art Supplies", 32) + " 00000058"}));
    EXPECT_EQ(ui::MousePointer(), ui::vbDefault);
}

TEST_F(WorkSheetScreenTest, QueryWithoutADateAsksForOne) {
    UiDriver ui;
    WorkSheet f;
    ui.Open(f);
    ui.Type(f.Text1(1), "31-12-2026");
    // Leaving the date box the screen opened in dated it today; the user empties it again.
    f.Text1(0).SetText("");
    ui.ExpectMsgBox("You must specify a Valid Date!");
    ui.Click(f.Command3);
    EXPECT_EQ(f.List3(0).ListCount(), 0);
}

TEST_F(WorkSheetScreenTest, ReleasedJobGoesBackToTheWaitingList) {
    UiDriver ui;
    WorkSheet f;
    ui.Open(f);
    ui.Type(f.Text1(0), "01-12-2026");
    ui.Type(f.Text1(1), "31-12-2026");
    ui.Click(f.Check1(4));
    ui.Click(f.Command3);
    ASSERT_EQ(JobNumbers(f.List3(0), 9), (std::vector<std::string>{"00000013", "00000020", "00000021", "00000024"}));

    // Nothing selected: nothing changes.
    const std::vector<std::string> before = Stored("Job");
    ui.Click(f.Command4);
    EXPECT_EQ(f.List3(0).ListCount(), 4);
    EXPECT_EQ(f.List1.ListCount(), 3);
    EXPECT_EQ(Stored("Job"), before);

    ui.Pick(f.List3(0), 1);
    ui.Click(f.Command4);
    // The release empties the whole query list, though three of the jobs found are still on
    // worksheets.
    EXPECT_EQ(f.List3(0).ListCount(), 0);
    EXPECT_EQ(JobNumbers(f.List1, 0), (std::vector<std::string>{"00000009", "00000012", "00000015", "00000020"}));
    EXPECT_EQ(f.Label1(2).Caption(), " 4 Jobs");
    EXPECT_EQ(f.Label1(3).Caption(), " 7 Tasks");
    // before[5] is job 20. Blanking just its worksheet number gives the expected record, so
    // comparing whole records also catches a change to any other field.
    std::string released = before[5];
    records::Job.set(released, "WKSHTNUM", "");
    EXPECT_EQ(StoredJob("00000020"), released) << "only the worksheet number changes";
    EXPECT_EQ(StoredJob("00000021"), before[6]);
}

TEST_F(WorkSheetScreenTest, AReleaseKeepsWhatAJobSaveAtAnotherDeskWroteWhileItWaited) {
    UiDriver ui;
    WorkSheet f;
    ui.Open(f);
    // Another desk's job save holds the update lock and rewrites job 20's due date and customer.
    table_tests::Signal saved, waiting;
    // Two signals fix the order. The other desk takes the lock, writes the row and raises saved;
    // only then does this desk start its release, which has to wait. That wait raises waiting, and
    // the other desk closes the lock file, which lets the release go on.
    table_tests::Child other([&] {
        core_tests::BecomeAnotherDesk();
        core::LockUpdates();
        core::OpenTable("job", 12, "JOBNUM", 12);
        if (core::FindRecord("00000020", 12) != 0) return 1;
        records::Job.set(core::RecordBuffer, "DUEDATE", "20261231");
        records::Job.set(core::RecordBuffer, "CUSTCODE", "000009");
        core::WriteRecord(12, table::d4recNoLow(core::DataHandles[12]));
        saved.raise();
        waiting.waitFor();
        core::CloseFile(core::kUpdateLockFile); // the save complete
        return 0;
    });
    saved.waitFor();
    {
        core_tests::RaiseWhenWaiting tell(waiting);
        EXPECT_EQ(worksheets::ReleaseWorksheetJobs({"00000020"}), 1);
    }
    ASSERT_EQ(other.wait(), 0);
    // The new values last only if the release reads the row after it gets the lock. A copy read
    // earlier would write back due date 20261221 and customer 000003.
    const std::string job = StoredJob("00000020");
    EXPECT_EQ(core::Trim(records::Job.get(job, "WKSHTNUM")), "");
    EXPECT_EQ(records::Job.get(job, "DUEDATE"), "20261231");
    EXPECT_EQ(records::Job.get(job, "CUSTCODE"), "000009");
}

TEST_F(WorkSheetScreenTest, GetJobsRecallsEveryJobOfOneWorksheetSelected) {
    UiDriver ui;
    WorkSheet f;
    ui.Open(f);
    ui.Type(f.Text1(2), "57");
    ui.Click(f.Command5);
    EXPECT_EQ(f.Text1(2).Text(), "00000057");
    // The jobs of worksheet 57 replace the waiting ones in List1, job 13 with its state 2
    // included.
    EXPECT_EQ(Lines(f.List1), (std::vector<std::string>{
                                  "00000013 20261220 " + Left("Acme Galleries", 32),
                                  "00000020 20261221 " + Left("Brown's Art Supplies", 32),
                                  "00000021 20261222 " + std::string(32, ' '),
                              }));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(f.List1.Selected(i)) << i;
    EXPECT_EQ(f.Label1(2).Caption(), " 3 Jobs");
    EXPECT_EQ(f.Label1(6).Caption(), " 3 Jobs");
    // Two tasks of job 20 and one of job 21; job 13 has none. With every job selected, the totals
    // and the selected counts agree.
    EXPECT_EQ(f.Label1(3).Caption(), " 3 Tasks");
    EXPECT_EQ(f.Label1(7).Caption(), " 3 Tasks");
    EXPECT_EQ(f.Label1(9).Caption(), "00001211");

    // Text that is no number, zero and an empty box are refused alike, and the jobs already
    // recalled stay listed.
    for (const char* typed : {"abc", "0", ""}) {
        f.Text1(2).SetText(typed);
        ui.ExpectMsgBox("Need to specify Job Number!");
        ui.Click(f.Command5);
        EXPECT_EQ(f.List1.ListCount(), 3) << typed;
    }
}

TEST_F(WorkSheetScreenTest, EnterMovesOnAndDateBoxesAreCheckedOnLeaving) {
    UiDriver ui;
    WorkSheet f;
    ui.Open(f);
    ui.Type(f.Text1(0), "5/12");
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Text1(1).HasFocus());
    EXPECT_EQ(f.Text1(0).Text(), "05-12-2026");
    // 31 February is no date, so leaving the box empties it, yet Enter still moves the focus on.
    ui.Type(f.Text1(1), "31-02-2026");
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Command3.HasFocus());
    EXPECT_EQ(f.Text1(1).Text(), "");
    ui.Type(f.Text1(2), "1210");
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Command5.HasFocus());
    EXPECT_EQ(f.Text1(2).Text(), "00001210");
    // Enter keeps the focus in this box, so the test moves it itself. Leaving the box doesn't pad
    // the number as it does in Text1(2).
    ui.Type(f.Text1(3), "205");
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Text1(3).HasFocus());
    ui.Focus(f.Text1(4));
    EXPECT_EQ(f.Text1(3).Text(), "205");
}

TEST_F(WorkSheetScreenTest, MainMenuNameOpensTheScreen) {
    worksheets::RegisterScreens();
    UiDriver ui;
    bool shown = false;
    // The screen is modal, so the handler has to unload the form for OpenScreen to return.
    ui.ExpectModal("WorkSheet", [&](ui::Form& form) {
        shown = dynamic_cast<WorkSheet*>(&form) != nullptr;
        form.Unload();
    });
    core::OpenScreen("WorkSheet");
    EXPECT_TRUE(shown);
    // The registry outlives the test, so the entry is set to null again for the tests that follow.
    core::RegisterScreen("WorkSheet", nullptr);
}

} // namespace
