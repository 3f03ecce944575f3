/*
 * Drives the two job list screens, AvailJob and ShowJobs, over one set of jobs, tasks and quotes.
 * The screens take their input from globals such as MasterRecord, PickedText, InvoiceCheckState
 * and JobNumber, so a test sets these before opening the form. It then reads the list box, clicks
 * as a user would, and checks what the form leaves in WorkRecord, PickedText and the table slots.
 * The jobs in SetUp differ in customer, invoice, worksheet and quote, which decides who appears in
 * which list.
 */
#include "main/jobs/screens/AvailJob.h"

#include "job_screen_fixture.h"
#include "main/jobs/screens/ShowJobs.h"
#include "main/jobs/task_state.h"
#include "platform/table/index.h"
#include "records/quote.h"
#include "records/task.h"

namespace {

using jobs::AvailJob;
using jobs::ShowJobs;
using jobs_tests::TaskRow;
using ui::testing::UiDriver;

// The quote's number is made from the last three digits of the job's, so job 00000205 gets quote
// 00000205. One value fills both UNFINISHED and CONVERTED: "0" stands for an open quote and "1"
// for one that no longer holds the job.
std::string QuoteRow(const std::string& customer, const std::string& closed, const std::string& job) {
    return testing_support::Record(records::Quote, {{"INVNUM", "00000" + job.substr(5, 3)},
                                                    {"CUSTCODE", customer},
                                                    {"DATE", "20260201"},
                                                    {"UNFINISHED", closed},
                                                    {"CONVERTED", closed},
                                                    {"JOBNUM", job}});
}

class JobListsTest : public jobs_tests::JobScreenTest {
  protected:
    void SetUp() override {
        JobScreenTest::SetUp();
        std::vector<std::string> tasks;
        // A hundred tasks on one job take the task number past two decimal digits, while its field
        // in the row has room for two characters, hence the hex form.
        for (int k = 1; k <= 100; ++k)
            tasks.push_back(TaskRow("00000201", core::ToHex2(std::to_string(k)), "Task " + std::to_string(k), 1, 1, 1, 0));
        // This task belongs to a job billed on invoice 00000901, so it must not add a line to the
        // ShowJobs list.
        tasks.push_back(TaskRow("00000204", "01", "Billed elsewhere", 1, 1, 1, 0));
        MakeJobs({{"00000201"},
                  {"00000202", "000001", "", "00000010"},
                  {"00000203", "000001", "00000900", "00000011"},
                  {"00000204", "000001", "00000901", "00000012"},
                  {"00000205", "000001", "", "00000013"},
                  {"00000206", "000001", "", "00000014"},
                  {"00000207", "000001", "", "00000015"},
                  {"00000208", "*STOCK", "", "00000016"},
                  {"00000209", "000002", "", "00000017"}},
                 tasks);
        // Job 00000205 is held by an open quote and 00000206 has a closed one. The quote for
        // 00000207 is open but belongs to customer 000009, so it must not hide the job from
        // customer 000001.
        jobs_tests::MakeIndexedTable(folder.prefix(), records::Quote,
                                     {QuoteRow("000001", "0", "00000205"), QuoteRow("000001", "1", "00000206"),
                                      QuoteRow("000009", "0", "00000207")});
        core::PickedText.clear();
        core::InvoiceCheckState = 0;
        core::WorkRecord.clear();
    }
    void TearDown() override {
        core::PickedText.clear();
        core::InvoiceCheckState = 0;
        core::WorkRecord.clear();
        JobScreenTest::TearDown();
    }

    // The invoice screen's tables.
    static void OpenInvoiceSlots() {
        core::OpenTable("Quote", 10, "CODE", 10);
        core::OpenTable("Job", 12, "JOBNUM", 12);
        // Adds the customer tag of the job table in tag slot 25, which needs the table already
        // open in slot 12.
        core::TakeTag(12, "CUST", 25);
    }
    // Reduces each line to its first eight characters, where a job line has its number.
    static std::vector<std::string> Numbers(const ui::ListBox& list) {
        std::vector<std::string> numbers;
        for (int i = 0; i < list.ListCount(); ++i)
            numbers.push_back(list.List(i).substr(0, 8));
        return numbers;
    }
};

// In both cases 00000204 is missing because another invoice bills it, 00000205 because of its open
// quote, and 00000208 and 00000209 because they are not this customer's. Tick 1 adds 00000201,
// which has no worksheet, and 00000203, billed by the invoice number in PickedText.
TEST_F(JobListsTest, AvailableJobsAreTheCustomersUnbilledJobsNoOpenQuoteNames) {
    OpenInvoiceSlots();
    core::MasterRecord = "000001";
    core::PickedText = "00000900";
    struct Case {
        int tick;
        std::vector<std::string> offered;
    } cases[] = {
        {0, {"00000202", "00000206", "00000207"}},
        {1, {"00000201", "00000202", "00000203", "00000206", "00000207"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tick);
        core::InvoiceCheckState = c.tick;
        UiDriver ui;
        AvailJob f;
        ui.Open(f);
        EXPECT_EQ(f.Caption(), "Available Jobs");
        EXPECT_EQ(Numbers(f.List1), c.offered);
        // 8 characters of job number and two dates of 10, with a blank between them, make 30.
        EXPECT_EQ(f.List1.List(0).size(), 30u);
        // Whatever order the screen reads the jobs in, the job number tag must be the selected one
        // again once the list is filled.
        EXPECT_EQ(table::d4tagSelected(core::DataHandles[12]), core::TagHandles[12]);
        if (c.tick == 1) ui.Screenshot(f, "/tmp/jobs_AvailJob.png");
        ui.Click(f.Command1);
    }
    EXPECT_EQ(jobs::AvailableJobLines("000001", "00000900", false)[0], "00000202 10-02-2026 20-03-2026");
    EXPECT_TRUE(jobs::AvailableJobLines("000003", "", true).empty());
}

// With tick 0 the list is 00000202, 00000206, 00000207, so the attached job 00000206 stands at
// index 1. A result of "0" means that no job is attached.
TEST_F(JobListsTest, TheAttachedJobStaysUnlessUnselected) {
    OpenInvoiceSlots();
    core::MasterRecord = "000001";
    struct Case {
        const char* name;
        std::string attached;
        std::function<void(UiDriver&, AvailJob&)> act;
        std::string returned;
    } cases[] = {
        {"exit at once", "00000206", [](UiDriver&, AvailJob&) {}, "00000206"},
        {"no job attached", "", [](UiDriver&, AvailJob&) {}, "0"},
        {"a click", "00000206", [](UiDriver& ui, AvailJob& f) { ui.Pick(f.List1, 2); }, "00000207"},
        {"unselect", "00000206", [](UiDriver& ui, AvailJob& f) { ui.Click(f.Command2); }, "0"},
        {"unselect, then a click", "00000206",
         [](UiDriver& ui, AvailJob& f) {
             ui.Click(f.Command2);
             ui.Pick(f.List1, 0);
         },
         "00000202"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        jobs::JobNumber = c.attached;
        UiDriver ui;
        AvailJob f;
        ui.Open(f);
        if (!c.attached.empty()) {
            EXPECT_EQ(f.List1.ListIndex(), 1) << "the attached job stands picked";
        }
        c.act(ui, f);
        ui.Click(f.Command1);
        EXPECT_FALSE(f.IsLoaded());
        // WorkRecord is not cleared between cases, but neighbouring cases expect different values,
        // so a result left over from the case before would fail.
        EXPECT_EQ(core::WorkRecord, c.returned);
    }
}

TEST_F(JobListsTest, ShowJobsListsUnbilledJobsWithTheirTasksAndGivesTheSlotsBack) {
    // The job screen's tables in slots 12 and 13.
    core::OpenTable("job", 12, "JOBNUM", 12);
    core::OpenTable("task", 13, "JOBNUM", 13);
    core::TakeTag(13, "GROUP", 37);
    // The handles are noted before the screen opens, to prove afterwards that the very same tables
    // and tags are back in their slots.
    table::Data4* jobTable = core::DataHandles[12];
    table::Data4* taskTable = core::DataHandles[13];
    table::Tag4* jobTag = core::TagHandles[12];
    table::Tag4* taskTag = core::TagHandles[13];
    table::Tag4* groupTag = core::TagHandles[37];

    core::PickedText = "open";
    core::JobsListCustomer = "000001";
    UiDriver ui;
    ShowJobs f;
    ui.Open(f);
    EXPECT_EQ(f.Caption(), "Jobs / Tasks");
    // Job 00000201 with its 100 tasks makes 101 lines, and 00000202, 00000205, 00000206 and
    // 00000207 add one each. Unlike AvailJob, this list keeps the job with an open quote.
    ASSERT_EQ(f.List1.ListCount(), 105);
    EXPECT_EQ(f.List1.List(0), "00000201 10-02-2026 20-03-2026         ");
    EXPECT_EQ(f.List1.List(1), std::string(20, ' ') + " 1 " + core::PadRight("Task 1", 32));
    // The number column is two characters wide, so task 100 shows as "00".
    EXPECT_EQ(f.List1.List(100).substr(20, 11), "00 Task 100");
    EXPECT_EQ(f.List1.List(101), "00000202 10-02-2026 20-03-2026 00000010") << "a job without tasks";
    EXPECT_EQ(f.List1.List(102).substr(0, 8), "00000205");
    EXPECT_EQ(f.List1.List(104).substr(0, 8), "00000207");
    ui.Screenshot(f, "/tmp/jobs_ShowJobs.png");
    ui.PressKey(ui::vbKeyEscape);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(core::PickedText, "");
    EXPECT_EQ(core::DataHandles[12], jobTable);
    EXPECT_EQ(core::DataHandles[13], taskTable);
    EXPECT_EQ(core::TagHandles[12], jobTag);
    EXPECT_EQ(core::TagHandles[37], groupTag);
    EXPECT_EQ(table::d4tagSelected(jobTable), jobTag);
    EXPECT_EQ(table::d4tagSelected(taskTable), taskTag);
    EXPECT_EQ(core::FindRecord("00000202", 12), 0) << "the job screen's job table still answers";

    // No customer shown: an empty list.
    core::PickedText = "open";
    // PickedText had to be set again above, because closing the first screen left it empty.
    core::JobsListCustomer = "";
    ShowJobs empty;
    ui.Open(empty);
    EXPECT_EQ(empty.List1.ListCount(), 0);
    ui.Click(empty.Command1);
    EXPECT_EQ(core::DataHandles[12], jobTable);
}

} // namespace
