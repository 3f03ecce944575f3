/*
 * Drives the two task search screens through a scripted user interface and checks what they list,
 * print and hand back. Each test starts from the same small set of jobs and tasks. Two tests open
 * the search form directly, after opening its tables themselves; the other two open the Job screen
 * and reach the search through F6 or F7, answering it in a handler registered before the key
 * press. Picks travel through the shared jobs::PickedTasks and jobs::PickedTaskCount, and from
 * there into the job's temporary task file, which the tests read back by character position.
 */
#include "main/jobs/screens/TaskSrch.h"

#include <filesystem>

#include "core/report/report_files.h"
#include "job_screen_fixture.h"
#include "main/jobs/screens/Job.h"
#include "main/jobs/screens/oTaskSch.h"
#include "main/jobs/screens/screens.h"
#include "main/jobs/task_search.h"
#include "main/jobs/task_state.h"
#include "main/jobs/temp_task_file.h"
#include "platform/table/index.h"
#include "records/task.h"

namespace {

using jobs::Job;
using jobs::TaskSrch;
using jobs_tests::JobFields;
using jobs_tests::TaskRow;
using ui::testing::UiDriver;

// The tax is set to a tenth of the price, so a price of 45 goes in with 4.50. The group is
// expected already right-aligned in four characters.
std::string GroupTask(const std::string& job, const std::string& number, const std::string& description,
                      const std::string& group, char trade = '0', double price = 10) {
    return TaskRow(job, number, description, 1, 4, price, price / 10, trade, group);
}

class TaskSearchTest : public jobs_tests::JobScreenTest {
  protected:
    void SetUp() override {
        JobScreenTest::SetUp();
        jobs::RegisterScreens();
        // The rows differ in what the filters look at. Only 00000124 has the fourth field filled,
        // and only its task is missing from the worksheet case. 00000125 to 00000127 have the
        // third field filled, and 00000127 drops out of the not invoiced case although its text
        // looks like an amount. Task 00000199/01 has no job row at all: it still passes both job
        // state filters but belongs to no customer.
        MakeJobs({{"00000123", "000001"},
                  {"00000124", "000002", "", "00000077"},
                  {"00000125", "000001", "00000501"},
                  {"00000126", "*STOCK", "99999999"},
                  {"00000127", "000002", "   12.50"},
                  {"00000150", "000003"}},
                 {GroupTask("00000123", "01", "Black matt print", "   1"),
                  GroupTask("00000123", "02", "Mirror, bevelled", "   2"),
                  GroupTask("00000124", "01", "Mat board and black frame", "   1"),
                  GroupTask("00000125", "01", "Poster", "   2"),
                  GroupTask("00000126", "01", "Stock frame", "   1"),
                  GroupTask("00000127", "01", "Consigned print", "   2"),
                  GroupTask("00000199", "01", "Orphan print", "   1"),
                  GroupTask("00000150", "01", "Wholesale mirror", "   2", '0', 45),
                  GroupTask("00000150", "02", "Trade mirror", "   2", '1', 55),
                  GroupTask("00000150", "03", "Ungrouped mirror", "   9", '0', 45)});
    }

    // The job screen's tables that the searches read.
    static void OpenSearchTables() {
        // Table slots and tag slots are numbered separately. The opening tag goes under the
        // table's own number, and a further tag needs a slot of its own, 21 and 37 here.
        core::OpenTable("customer", 1, "CODE", 1);
        core::TakeTag(1, "SEARCHKEY", 21);
        core::OpenTable("job", 12, "JOBNUM", 12);
        core::OpenTable("task", 13, "JOBNUM", 13);
        core::TakeTag(13, "GROUP", 37);
    }

    // Job and task numbers of the found lines.
    static std::vector<std::string> Keys(const ui::ListBox& list) {
        std::vector<std::string> keys;
        for (const auto& line : jobs::ListLines(list))
            keys.push_back(line.substr(48, 8) + "/" + line.substr(58, 2));
        return keys;
    }
};

// The expected keys also fix the order: group first, then job and task, so 00000126/01 of group 1
// comes before 00000123/02 of group 2. The first case picks group 2 and still expects 00000123/01
// of group 1, because a job number overrides the group.
TEST_F(TaskSearchTest, FindsTasksByTextGroupJobCustomerAndJobState) {
    OpenSearchTables();
    struct Case {
        const char* name;
        const char *first, *second;
        int group;
        const char *job, *customer;
        bool notOnWorksheet, notInvoiced;
        std::vector<std::string> keys;
        const char* customerShown;
    } cases[] = {
        {"one job whatever the group", "", "", 2, "123", "", false, false, {"00000123/01", "00000123/02"}, "All customers"},
        {"both texts in any case", "mat", "BLACK", 0, "", "", false, false, {"00000123/01", "00000124/01"}, "All customers"},
        {"one group", "MIRROR", "", 2, "", "", false, false, {"00000123/02", "00000150/01", "00000150/02"}, "All customers"},
        {"not invoiced", "print", "", 0, "", "", false, true, {"00000123/01", "00000199/01"}, "All customers"},
        {"not on a worksheet", "", "", 0, "", "", true, false,
         {"00000123/01", "00000126/01", "00000199/01", "00000123/02", "00000125/01", "00000127/01", "00000150/01",
          "00000150/02", "00000150/03"}, "All customers"},
        {"one customer's jobs", "", "", 0, "", "kewart", false, false, {"00000124/01", "00000127/01"}, "Kew Art Supplies"},
        {"an unknown customer filters nothing", "frame", "", 0, "", "NOBODY", false, false,
         {"00000124/01", "00000126/01"}, "All customers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UiDriver ui;
        TaskSrch f;
        ui.Open(f);
        ASSERT_EQ(f.Combo1.ListCount(), 3);
        EXPECT_EQ(f.Combo1.List(1).substr(0, 18), "   1 Framed prints");
        ui.Type(f.Text1(0), c.first);
        ui.Type(f.Text1(1), c.second);
        // The group number serves as the list index: entry 0 sets no group filter and the two
        // groups follow. Group 9 of task 00000150/03 has no entry.
        ui.Pick(f.Combo1, c.group);
        ui.Type(f.Text1(2), c.customer);
        ui.Type(f.Text1(3), c.job);
        if (c.notOnWorksheet) ui.Click(f.Check1(0));
        if (c.notInvoiced) ui.Click(f.Check1(1));
        ui.Click(f.Command2);
        EXPECT_EQ(Keys(f.List2), c.keys);
        EXPECT_EQ(f.Label1(5).Caption().substr(0, std::string(c.customerShown).size()), c.customerShown);
        // The search must leave the task table on the JOBNUM tag it was opened with, since the
        // slot is shared.
        EXPECT_EQ(table::d4tagSelected(core::DataHandles[13]), core::TagHandles[13]);
        ui.Click(f.Command1);
        EXPECT_EQ(jobs::PickedTaskCount, 0);
    }
}

TEST_F(TaskSearchTest, PrintsTheFoundListAndHandsThePickedTasksBack) {
    OpenSearchTables();
    UiDriver ui;
    TaskSrch f;
    ui.Open(f);
    ui.Type(f.Text1(0), "mat");
    ui.Type(f.Text1(1), "black");
    ui.Click(f.Command2);
    ASSERT_EQ(f.List2.ListCount(), 2);
    EXPECT_EQ(f.List2.List(0), "   1            Black matt print                00000123  01");
    ui.Screenshot(f, "/tmp/jobs_TaskSrch.png");
    // The handler has to be in place before the click, because the printing dialog opens modally
    // during it.
    ui.ExpectModal("Printing", [](ui::Form& printer) { printer.Unload(); });
    ui.Click(f.Command3);
    ui.VerifyAllShown();
    // Each found line is printed exactly as the list shows it, after a "# 1" prefix, and the
    // heading repeats the two texts as typed, joined by a slash.
    EXPECT_EQ(folder.readFile(std::filesystem::path(core::ReportFileName(87)).filename().string()),
              " 8123  269\r\n"
              " Search Results\r\n"
              "  \r\n"
              " Records found containing .. mat/black\r\n"
              "# 1   1            Black matt print                00000123  01\r\n"
              "# 1   1            Mat board and black frame       00000124  01\r\n");

    // Escape must deliver the picks as well as close the form. Entries count from index 1, and
    // each is the eight-character job number followed by the two-character task number.
    ui.Pick(f.List2, 1);
    ui.Pick(f.List2, 0);
    ui.PressKey(ui::vbKeyEscape);
    EXPECT_FALSE(f.IsLoaded());
    ASSERT_EQ(jobs::PickedTaskCount, 2);
    EXPECT_EQ(jobs::PickedTasks[1], "0000012301") << "top to bottom, not in pick order";
    EXPECT_EQ(jobs::PickedTasks[2], "0000012401");
}

TEST_F(TaskSearchTest, F6CopiesPickedTasksAtTheJobsPriceLevel) {
    UiDriver ui;
    Job f;
    ui.Open(f);
    PutTasks({TaskRow("", "01", "One", 1, 1, 10, 1), TaskRow("", "02", "Two", 1, 1, 10, 1),
              TaskRow("", "03", "Three", 1, 1, 10, 1)});
    auto pick = [&ui](std::vector<int> lines) {
        ui.ExpectModal("TaskSrch", [&ui, lines](ui::Form& form) {
            auto& search = static_cast<TaskSrch&>(form);
            ui.Type(search.Text1(3), "150");
            ui.Click(search.Command2);
            for (int line : lines)
                ui.Pick(search.List2, line);
            ui.Click(search.Command1);
        });
    };

    // A trade customer: the wholesale task goes up by its group's markup of 10 to whole dollars;
    // GST at today's rate although a GST-free document left GstFree set.
    core::GstFree = 2;
    ui.Type(f.Text1(1), "KEWART");
    ui.Focus(f.Text1(2));
    pick({0, 1, 2});
    ui.PressKey(ui::vbKeyF6);
    ui.VerifyAllShown();
    ASSERT_EQ(RecordCount(), 6);
    // The copies keep the number of the job they came from but are numbered on from the three
    // tasks already there, so 00000150/01 becomes 0000015004.
    EXPECT_EQ(Record(4).substr(1, 10), "0000015004");
    // 45.00 plus 10 percent is 49.50, rounded to 50.00. The tax follows the new price, and the
    // leading flag turns from 0 to 1.
    EXPECT_EQ(Record(4).substr(60, 25), "1    4.00   50.00    5.00");
    EXPECT_EQ(Record(5).substr(9, 2), "05");
    EXPECT_EQ(Record(5).substr(60, 25), "1    4.00   55.00    5.50") << "already at trade";
    EXPECT_EQ(Record(6).substr(60, 25), "1    4.00   45.00    4.50") << "no group: no markup";
    EXPECT_EQ(f.List1.ListCount(), 6);
    // Three tasks at 10.00 plus 50.00, 55.00 and 45.00 make 180.00: the quantity of 4 does not
    // multiply the price, and tax is left out.
    EXPECT_EQ(f.Label1(18).Caption(), "  180.00");
    EXPECT_EQ(table::d4tagSelected(core::DataHandles[13]), core::TagHandles[13]);
    EXPECT_EQ(table::d4tagSelected(core::DataHandles[2]), core::TagHandles[2]);

    // A wholesale customer: the trade task comes down by the markup.
    jobs::EmptyTaskFile();
    ui.Type(f.Text1(1), "HARBOUR");
    ui.Focus(f.Text1(4));
    pick({1});
    ui.PressKey(ui::vbKeyF6);
    ASSERT_EQ(RecordCount(), 1);
    EXPECT_EQ(Record(1).substr(60, 25), "0    4.00   50.00    5.00");

    // Nothing picked: nothing copied.
    pick({});
    ui.PressKey(ui::vbKeyF6);
    EXPECT_EQ(RecordCount(), 1);

    // Only while a date, due date or discount box had the focus last.
    ui.Focus(f.Text1(1));
    ui.PressKey(ui::vbKeyF6);
    ui.VerifyAllShown();

    // The job is full at 250 tasks.
    for (int k = 2; k <= 249; ++k) {
        jobs::TaskBuffer = TaskRow("", "", "Filler", 1, 1, 1, 0);
        jobs::AppendTask();
    }
    ui.Focus(f.Text1(2));
    pick({0, 1});
    ui.ExpectMsgBox("A job holds at most 250 tasks!");
    ui.PressKey(ui::vbKeyF6);
    ui.VerifyAllShown();
    EXPECT_EQ(RecordCount(), 250);
    EXPECT_EQ(Record(250).substr(20, 16), "Wholesale mirror");

    ui.ExpectMsgBox("Are you sure you wish to exit the Job screen?", ui::vbYes);
    f.Unload();
}

TEST_F(TaskSearchTest, OldTasksAreFoundByOldJobNumberAndCopiedAsTheyAre) {
    // The old job number stands in positions 3-8.
    std::string a = GroupTask(" 004512", "", "Old oak frame", "   1");
    records::Task.set(a, "C1CODE", "MLD-OAK");
    const std::string b = GroupTask(" 004600", "", "Old oak mirror", "   2");
    // The old task table has to exist before the Job screen opens, because that is when slot 15 is
    // filled.
    jobs_tests::MakeIndexedTable(folder.prefix(), records::oTask, {a, b});
    UiDriver ui;
    Job f;
    ui.Open(f);
    ASSERT_NE(core::DataHandles[15], nullptr);

    ui.ExpectModal("oTaskSch", [&ui](ui::Form& form) {
        auto& search = static_cast<jobs::oTaskSch&>(form);
        ui.Type(search.Text1(0), "oak");
        ui.Click(search.Command2);
        ASSERT_EQ(search.List2.ListCount(), 2);
        ui.Screenshot(search, "/tmp/jobs_oTaskSch.png");
        // These tasks have no task number to identify them. The line ends instead with the record
        // number, right-aligned in eight characters from offset 60, and the pick is handed back in
        // that form.
        EXPECT_EQ(search.List2.List(0), "   1 " + core::PadRight("Old oak frame", 32) + "  MLD-OAK     004512          1");
        // A short job number is filled up with zeros to six digits, which leaves just record 2.
        ui.Type(search.Text1(2), "4600");
        ui.Click(search.Command2);
        EXPECT_EQ(search.Text1(2).Text(), "004600");
        ASSERT_EQ(search.List2.ListCount(), 1);
        EXPECT_EQ(search.List2.List(0).substr(60), "       2");
        ui.Pick(search.List2, 0);
        ui.Click(search.Command1);
    });
    ui.PressKey(ui::vbKeyF7);
    ui.VerifyAllShown();
    ASSERT_EQ(RecordCount(), 1);
    EXPECT_EQ(Record(1).substr(20, 14), "Old oak mirror");
    EXPECT_EQ(Record(1).substr(1, 8), " 004600 ") << "unchanged until the job is saved";

    // A record number that does not exist is passed over.
    jobs::PickedTaskCount = 2;
    jobs::PickedTasks[1] = "       7";
    jobs::PickedTasks[2] = "       1";
    EXPECT_EQ(jobs::CopyPickedOldTasks().copied, 1);
    EXPECT_EQ(RecordCount(), 2);

    ui.ExpectMsgBox("Are you sure you wish to exit the Job screen?", ui::vbYes);
    f.Unload();
}

} // namespace
