#include "main/jobs/job_save.h"

#include <functional>

#include "core/document_counters.h"
#include "core/numbered_files.h"
#include "core/tests/other_desk.h"
#include "core/tests/within_update.h"
#include "core/update_lock.h"
#include "costing_fixture.h"
#include "job_rows.h"
#include "main/jobs/job_records.h"
#include "main/jobs/task_state.h"
#include "main/jobs/temp_task_file.h"
#include "records/invoice.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "testing/child_process.h"
#include "testing/engine_message_hook.h"
#include "testing/engine_messages.h"

namespace {

using jobs::JobEntries;
using jobs::JobSaveResult;
using jobs_tests::Fields;
using jobs_tests::JobFields;
using jobs_tests::Put;
using jobs_tests::TaskRow;
using testing_support::EngineMessages;

// Saves as the job screen does: its questions and then the message the save ends with in message
// boxes, which the tests script.
JobSaveResult SaveAsTheJobScreen(const JobEntries& entries) {
    const jobs::JobSaveOutcome outcome = jobs::SaveJob(entries, core::ScreenAnswers());
    if (!outcome.message.empty()) core::MsgBox(outcome.message);
    return outcome.result;
}

std::string ProductRow(const std::string& code, const Fields& more = {}) {
    Fields fields = {{"GROUP", "   9"}, {"CODE", code}, {"DESCRIPTIN", code + " product"},
                     {"UNITCOST", "    1.00"}, {"CURSTOCK", "    7.00"}, {"INVENTORY", "N"}};
    fields.insert(fields.end(), more.begin(), more.end());
    return testing_support::Record(records::Product, fields);
}

// A stock-job task making product `code`, framed by the moulding of component 5.
std::string StockTask(const std::string& code, const std::string& component5 = "MLD1") {
    std::string t = TaskRow("", "01", "Oak frame A4", 4, 9.8, 19.6, 1.96);
    Put(t, 12, core::PadRight(code, 9));
    Put(t, 194, core::PadRight(component5, 9));
    Put(t, 208, "   34x   27x   3");
    Put(t, 500, "#");
    return t;
}

class JobSaveTest : public core_tests::DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        core::UserId = "AB";
        core::SetClockForTesting("20260301");
        jobs::JobDate = "20260301";
        jobs::ClearJobCharges();
        core::PriceLevel = 0;
        jobs::StockJobFlag = 0;
        jobs_tests::MakeIndexedTable(folder.prefix(), records::Customer,
                                     {jobs_tests::CustomerRow("000001", "HARBOUR", "Harbourside Frames"),
                                      jobs_tests::CustomerRow("000002", "KEWART", "Kew Art Supplies", "T")});
        jobs_tests::MakeIndexedTable(
            folder.prefix(), records::Invoice,
            {testing_support::Record(records::Invoice, {{"INVNUM", "00000501"}, {"UNFINISHED", "1"}}),
             testing_support::Record(records::Invoice, {{"INVNUM", "00000502"}, {"UNFINISHED", "0"}})});
        {
            core_tests::WithinUpdate lock; // number.dat written as the programs write it
            core::OpenDataFile("number.dat", 3, 4);
            core::WriteFileLong(3, 2, 140);
            core::CloseFile(3);
        }
    }
    void TearDown() override {
        jobs::TaskFileName.clear();
        jobs::JobDate.clear();
        jobs::ClearJobCharges();
        core::UserId.clear();
        core::MasterRecord.clear();
        core::SetClockForTesting("");
        DataFolderTest::TearDown();
    }

    // The tables in the job screen's slots, and a temp task file holding `tasks`.
    void Open(const std::vector<JobFields>& jobList, const std::vector<std::string>& storedTasks,
              const std::vector<std::string>& tasks, const std::vector<std::string>& products = {},
              const std::vector<std::string>& extensions = {}) {
        std::vector<std::string> rows;
        for (const auto& j : jobList)
            rows.push_back(jobs_tests::JobRow(j));
        jobs_tests::MakeIndexedTable(folder.prefix(), records::Job, rows);
        jobs_tests::MakeIndexedTable(folder.prefix(), records::Task, storedTasks);
        jobs_tests::MakeIndexedTable(folder.prefix(), records::Product, products);
        jobs_tests::MakeIndexedTable(folder.prefix(), records::Prodmore, extensions);
        OpenSlots();
        ASSERT_TRUE(jobs::CreateTaskFile());
        for (const auto& t : tasks) {
            jobs::TaskBuffer = t;
            jobs::AppendTask();
        }
    }
    static void OpenSlots() {
        core::OpenTable("customer", 1, "CODE", 1);
        core::TakeTag(1, "SEARCHKEY", 21);
        core::OpenTable("Product", 2, "CODE", 2);
        core::OpenTable("job", 12, "JOBNUM", 12);
        core::OpenTable("task", 13, "JOBNUM", 13);
        core::OpenTable("prodmore", 16, "CODE", 16);
        core::OpenTable("invoice", 24, "INVNUM", 25);
    }

    static JobEntries Entries(const std::string& customer = "HARBOUR", const std::string& number = "") {
        JobEntries e;
        e.jobNumber = number;
        e.customer = customer;
        e.date = "01-03-2026";
        e.dueDate = "31-03-2026";
        e.discount = "5%";
        return e;
    }

    // The live records of a table in file order.
    std::vector<std::string> Live(const std::string& table) const {
        std::vector<std::string> live;
        for (const auto& r : jobs_tests::StoredRecords(folder.prefix(), table))
            if (r[0] == ' ') live.push_back(r);
        return live;
    }
    std::vector<std::string> TasksOf(const std::string& job) const {
        std::vector<std::string> found;
        for (const auto& t : Live("Task"))
            if (t.substr(1, 8) == job) found.push_back(t);
        return found;
    }
    std::string JobRecord(const std::string& number) const {
        for (const auto& j : Live("Job"))
            if (j.substr(1, 8) == number) return j;
        return "";
    }
};

TEST_F(JobSaveTest, NewCustomerJobIsWrittenWithItsTasksUnderTheNextNumber) {
    Open({{"00000141"}}, {}, {TaskRow("", "07", "Sunset print", 2, 30, 50, 5), TaskRow("", "", "Mirror", 1, 40, 100, 10)});
    core::PriceLevel = 1;
    EngineMessages messages;
    messages.ExpectMsgBox("Job 00000142 Saved!");
    JobEntries e = Entries("kewart");
    e.taxCode = 2;
    EXPECT_EQ(SaveAsTheJobScreen(e), JobSaveResult::Saved);
    EXPECT_EQ(jobs::JobNumber, "00000142") << "00000141 is taken";
    const std::string job = JobRecord("00000142");
    EXPECT_EQ(job, " 00000142" "0" "2" "20260301" "20260331" "000002" "1" "5%      "
                   "  100.00" "  200.00" "   20.00" "        " "        ");
    EXPECT_EQ(job.substr(10, 1), "2") << "the entry's tax code";
    const auto tasks = TasksOf("00000142");
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0].substr(9, 2) + tasks[0].substr(20, 12), "01Sunset print");
    EXPECT_EQ(tasks[1].substr(9, 2) + tasks[1].substr(20, 6), "02Mirror");
}

TEST_F(JobSaveTest, StockJobsAreMarkedAndFinishedOnesCannotBeLoadedAgain) {
    for (const bool finish : {false, true}) {
        SCOPED_TRACE(finish ? "finished" : "open");
        core::CloseAllTables();
        Open({}, {}, {StockTask("FRM-A4OAK")});
        EngineMessages messages;
        messages.ExpectMsgBox("Save this as a Stock Job?", core::vbYes);
        messages.ExpectMsgBox("Job 00000141 Saved!");
        JobEntries e = Entries("");
        e.finishStockJob = finish;
        ASSERT_EQ(SaveAsTheJobScreen(e), JobSaveResult::Saved);
        const std::string job = JobRecord("00000141");
        EXPECT_EQ(records::Job.get(job, "JOBTYPE"), "1");
        EXPECT_EQ(records::Job.get(job, "CUSTCODE"), "*STOCK");
        EXPECT_EQ(job.substr(66, 16), finish ? std::string(16, '9') : std::string(16, ' '));
        EXPECT_EQ(jobs::JobIsFinished(job, 24), finish);
        jobs::RemoveTaskFile();
        {
            core_tests::WithinUpdate lock; // number.dat written as the programs write it
            core::OpenDataFile("number.dat", 3, 4);
            core::WriteFileLong(3, 2, 140);
            core::CloseFile(3);
        }
    }
}

TEST_F(JobSaveTest, OnlyALevelThatMaySaveSavesAJob) {
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        core::CloseAllTables();
        Open({}, {}, {TaskRow("", "", "Sunset print", 1, 1, 1, 0)});
        core::UserLevel = level;
        EngineMessages messages;
        messages.ExpectMsgBox(level <= 4 ? "Job 00000141 Saved!" : "You have No Access to this function!");
        EXPECT_EQ(SaveAsTheJobScreen(Entries()), level <= 4 ? JobSaveResult::Saved : JobSaveResult::NotSaved);
        messages.VerifyAllShown();
        EXPECT_EQ(Live("Job").size(), level <= 4 ? 1u : 0u);
        jobs::RemoveTaskFile();
        {
            core_tests::WithinUpdate lock; // number.dat written as the programs write it
            core::OpenDataFile("number.dat", 3, 4);
            core::WriteFileLong(3, 2, 140);
            core::CloseFile(3);
        }
    }
    core::UserLevel = 1;
}

TEST_F(JobSaveTest, ReplacingAJobKeepsOrClearsItsWorksheetAndFreesItsInvoice) {
    for (const int answer : {core::vbNo, core::vbYes}) {
        SCOPED_TRACE(answer == core::vbNo ? "kept on its worksheet" : "removed");
        core::CloseAllTables();
        Open({{"00000122"}, {"00000123", "000001", "00000501", "00000077"}},
             {TaskRow("00000122", "01", "Other job", 1, 1, 1, 0), TaskRow("00000123", "01", "Old one", 1, 1, 1, 0),
              TaskRow("00000123", "02", "Old two", 1, 1, 1, 0), TaskRow("00000123", "03", "Old three", 1, 1, 1, 0)},
             {TaskRow("00000123", "01", "New one", 1, 5, 10, 1), TaskRow("00000123", "03", "New two", 3, 5, 10, 1)});
        jobs::JobNumber = "00000123";
        EngineMessages messages;
        messages.ExpectMsgBox("About to replace  existing Job Details!  Proceed?", core::vbYes);
        messages.ExpectMsgBox("Remove from Worksheet?", answer);
        messages.ExpectMsgBox("Job 00000123 Saved!");
        ASSERT_EQ(SaveAsTheJobScreen(Entries("HARBOUR", "00000123")), JobSaveResult::Saved);
        EXPECT_EQ(Live("Job").size(), 2u);
        const std::string job = JobRecord("00000123");
        EXPECT_EQ(records::Job.get(job, "WKSHTNUM"), answer == core::vbNo ? "00000077" : "        ");
        EXPECT_EQ(records::Job.get(job, "INVOICENUM"), "        ");
        EXPECT_EQ(records::Job.get(job, "TOTEX"), "   40.00");
        const auto tasks = TasksOf("00000123");
        ASSERT_EQ(tasks.size(), 2u);
        EXPECT_EQ(tasks[0].substr(9, 2) + tasks[0].substr(20, 7), "01New one");
        EXPECT_EQ(tasks[1].substr(9, 2) + tasks[1].substr(20, 7), "02New two");
        EXPECT_EQ(TasksOf("00000122").size(), 1u);
        jobs::RemoveTaskFile();
    }
}

TEST_F(JobSaveTest, EmptyingTheTasksOfAStoredJobDeletesIt) {
    Open({{"00000123"}}, {TaskRow("00000123", "01", "One", 1, 1, 1, 0), TaskRow("00000123", "02", "Two", 1, 1, 1, 0)}, {});
    jobs::JobNumber = "00000123";
    EngineMessages messages;
    messages.ExpectMsgBox("About to delete existing Job Details!  Proceed?", core::vbNo);
    EXPECT_EQ(SaveAsTheJobScreen(Entries("HARBOUR", "00000123")), JobSaveResult::NotSaved);
    EXPECT_EQ(TasksOf("00000123").size(), 2u);

    messages.ExpectMsgBox("About to delete existing Job Details!  Proceed?", core::vbYes);
    messages.ExpectMsgBox("Job 00000123 Saved!");
    EXPECT_EQ(SaveAsTheJobScreen(Entries("HARBOUR", "00000123")), JobSaveResult::Saved);
    EXPECT_TRUE(Live("Job").empty());
    EXPECT_TRUE(Live("Task").empty());
    EXPECT_EQ(core::NextNumber(2, 0), "00000141") << "no number drawn";
}

TEST_F(JobSaveTest, TasksAreNumberedByTheirPlaceAndStoredWithoutNuls) {
    std::vector<std::string> tasks;
    for (int k = 1; k <= 17; ++k)
        tasks.push_back(TaskRow("00000099", "  ", "Task " + std::to_string(k), 1, 1, 2, 0));
    std::string withNuls = TaskRow("", "", "", 1, 1, 2, 0);
    withNuls.replace(20, 32, std::string(32, '\0'));
    withNuls.replace(207, 16, std::string(16, '\0'));
    tasks.push_back(withNuls);
    Open({}, {}, tasks);
    jobs::DeleteTask(2); // the second of them goes before the save
    EngineMessages messages;
    messages.ExpectMsgBox("Job 00000141 Saved!");
    ASSERT_EQ(SaveAsTheJobScreen(Entries()), JobSaveResult::Saved);
    const auto stored = TasksOf("00000141");
    ASSERT_EQ(stored.size(), 17u);
    const char* numbers[] = {"01", "02", "03", "04", "05", "06", "07", "08", "09",
                             "0A", "0B", "0C", "0D", "0E", "0F", "10", "11"};
    for (size_t i = 0; i < stored.size(); ++i)
        EXPECT_EQ(stored[i].substr(9, 2), numbers[i]) << i;
    EXPECT_EQ(stored[1].substr(20, 6), "Task 3");
    EXPECT_EQ(stored[16].find('\0'), std::string::npos);
    EXPECT_EQ(stored[16].substr(20, 32), std::string(32, ' '));
    EXPECT_EQ(stored[16].size(), 500u);
}

TEST_F(JobSaveTest, StockJobMakesItsNewProductAndTouchesAnExistingOneOnlyWhenTicked) {
    const std::string existing = ProductRow("ABC", {{"UNITCOST", "    3.00"}});
    struct Case {
        const char* name;
        std::vector<std::string> products;
        bool update;
        bool changed;
    } cases[] = {
        {"new", {ProductRow("MLD1", {{"U_NEXTYEAR", "  A12"}})}, false, true},
        {"existing, no tick", {ProductRow("MLD1", {{"U_NEXTYEAR", "  A12"}}), existing}, false, false},
        {"existing, ticked", {ProductRow("MLD1", {{"U_NEXTYEAR", "  A12"}}), existing}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        core::CloseAllTables();
        Open({}, {}, {StockTask("ABC")}, c.products);
        {
            core_tests::WithinUpdate lock; // number.dat written as the programs write it
            core::OpenDataFile("number.dat", 3, 4);
            core::WriteFileLong(3, 2, 140);
            core::CloseFile(3);
        }
        EngineMessages messages;
        messages.ExpectMsgBox("Job 00000141 Saved!");
        JobEntries e = Entries("*STOCK");
        e.updateStockJob = c.update;
        ASSERT_EQ(SaveAsTheJobScreen(e), JobSaveResult::Saved);
        std::string abc;
        for (const auto& p : Live("Product"))
            if (records::Product.get(p, "CODE") == "ABC      ") abc = p;
        ASSERT_FALSE(abc.empty());
        EXPECT_EQ(Live("Product").size(), 2u);
        const auto more = Live("prodmore");
        if (!c.changed) {
            EXPECT_EQ(abc, existing);
            EXPECT_TRUE(more.empty());
        } else {
            EXPECT_EQ(records::Product.get(abc, "JOBTASK"), "0000014101");
            EXPECT_EQ(records::Product.get(abc, "DESCRIPTIN").substr(0, 12), "Oak frame A4");
            EXPECT_EQ(records::Product.get(abc, "GROUP"), "   1");
            EXPECT_EQ(records::Product.get(abc, "UNITCOST"), "    9.80");
            EXPECT_EQ(records::Product.get(abc, "PRODTYPE"), "1");
            EXPECT_EQ(records::Mid(abc, records::kProductPickLocation), "A12");
            EXPECT_EQ(records::Product.get(abc, "WSPRICE"), "   19.60");
            if (c.update) {
                EXPECT_EQ(records::Product.get(abc, "CURSTOCK"), "    7.00") << "no other field changes";
                EXPECT_EQ(abc.substr(169, 2), "N ");
            } else {
                EXPECT_EQ(abc.substr(169, 2), "YY");
            }
            ASSERT_EQ(more.size(), 1u);
            EXPECT_EQ(records::Prodmore.get(more[0], "CODE"), "ABC      ");
            EXPECT_EQ(records::Prodmore.get(more[0], "DIMMANUF"), "   34x   27x   3");
            std::string expected = records::Prodmore.blankRecord();
            records::Prodmore.set(expected, "CODE", "ABC");
            records::Prodmore.set(expected, "DIMMANUF", "   34x   27x   3");
            EXPECT_EQ(more[0], expected) << "no other field";
        }
        jobs::RemoveTaskFile();
    }
}

TEST_F(JobSaveTest, RefusalsWriteNothingAndShowTheLastFailingCheck) {
    struct Case {
        const char* name;
        JobEntries entries;
        std::vector<std::string> tasks;
        std::string loaded;
        std::vector<std::pair<std::string, int>> boxes;
    } cases[] = {
        {"no tasks", Entries(), {}, "", {{"No Tasks entered!", core::vbOK}}},
        {"dates empty, unknown customer",
         [] {
             JobEntries e = Entries("NOBODY");
             e.date = "";
             e.dueDate = "";
             return e;
         }(),
         {TaskRow("", "", "x", 1, 1, 1, 0)},
         "",
         {{"Customer Not Found!", core::vbOK}}},
        {"a key that only begins a customer's",
         Entries("KEW"),
         {TaskRow("", "", "x", 1, 1, 1, 0)},
         "",
         {{"Customer Not Found!", core::vbOK}}},
        {"due date empty",
         [] {
             JobEntries e = Entries();
             e.dueDate = "";
             return e;
         }(),
         {TaskRow("", "", "x", 1, 1, 1, 0)},
         "",
         {{"You must specify a Valid Date!", core::vbOK}}},
        {"stock task without a code",
         Entries("*STOCK"),
         {StockTask("ABC"), TaskRow("", "", "x", 1, 1, 1, 0)},
         "",
         {{"StockJob: Task (2) has NO Product Code!", core::vbOK}}},
        {"finished job",
         Entries("HARBOUR", "00000124"),
         {TaskRow("", "", "x", 1, 1, 1, 0)},
         "00000124",
         {{"Job 00000124 is complete.  It can not be modified!", core::vbOK}}},
        {"replace declined",
         Entries("HARBOUR", "00000123"),
         {TaskRow("", "", "x", 1, 1, 1, 0)},
         "00000123",
         {{"About to replace  existing Job Details!  Proceed?", core::vbNo}}},
        {"next number declined",
         Entries("HARBOUR", "00000555"),
         {TaskRow("", "", "x", 1, 1, 1, 0)},
         "",
         {{"Will Use Next Job Number!  Proceed?", core::vbNo}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        core::CloseAllTables();
        Open({{"00000123"}, {"00000124", "000001", "00000502"}}, {TaskRow("00000123", "01", "Kept", 1, 1, 1, 0)},
             c.tasks);
        jobs::JobNumber = c.loaded;
        const auto jobsBefore = jobs_tests::StoredRecords(folder.prefix(), "Job");
        const auto tasksBefore = jobs_tests::StoredRecords(folder.prefix(), "Task");
        EngineMessages messages;
        for (const auto& [text, answer] : c.boxes)
            messages.ExpectMsgBox(text, answer);
        EXPECT_EQ(SaveAsTheJobScreen(c.entries), JobSaveResult::NotSaved);
        messages.VerifyAllShown();
        EXPECT_EQ(messages.MessagesShown().size(), c.boxes.size());
        EXPECT_EQ(jobs_tests::StoredRecords(folder.prefix(), "Job"), jobsBefore);
        EXPECT_EQ(jobs_tests::StoredRecords(folder.prefix(), "Task"), tasksBefore);
        EXPECT_EQ(core::NextNumber(2, 0), "00000141");
        jobs::RemoveTaskFile();
    }

    // A blank customer not taken as a stock job: no message either.
    core::CloseAllTables();
    Open({}, {}, {TaskRow("", "", "x", 1, 1, 1, 0)});
    EngineMessages messages;
    messages.ExpectMsgBox("Save this as a Stock Job?", core::vbNo);
    EXPECT_EQ(SaveAsTheJobScreen(Entries("")), JobSaveResult::StockJobDeclined);
    EXPECT_TRUE(Live("Job").empty());
}

// The check alone, without a screen or tables: each refusal, and the one said when several apply.
TEST(JobRefusal, EachRuleAndWhichOneIsSaidWhenSeveralBreak) {
    const std::string noCode = "StockJob: Task (2) has NO Product Code!";
    struct Case {
        const char* what;
        std::function<void(JobEntries&, jobs::JobCheckFacts&)> change;
        std::string refusal;
    };
    const std::vector<Case> cases = {
        {"nothing wrong", [](auto&, auto&) {}, ""},
        {"no tasks", [](auto&, auto& f) { f.taskCount = 0; }, "No Tasks entered!"},
        {"no tasks of the stored job shown: it is deleted",
         [](auto&, auto& f) {
             f.taskCount = 0;
             f.shownJobStored = true;
         },
         ""},
        {"no date", [](auto& e, auto&) { e.date = "          "; }, "You must specify a Valid Date!"},
        {"no due date", [](auto& e, auto&) { e.dueDate.clear(); }, "You must specify a Valid Date!"},
        {"no such customer", [](auto&, auto& f) { f.customerFound = false; }, "Customer Not Found!"},
        {"the stock customer, blank or named, is not looked for",
         [](auto& e, auto& f) {
             e.customer = " *STOCK ";
             f.customerFound = false;
         },
         ""},
        {"a stock task without a product code",
         [](auto& e, auto& f) {
             e.customer = "";
             f.taskWithoutProduct = 2;
         },
         noCode},
        {"a customer's job needs no product codes", [](auto&, auto& f) { f.taskWithoutProduct = 2; }, ""},
        // Several at once: the later check's refusal is the one said.
        {"no tasks, no dates, no customer",
         [](auto& e, auto& f) {
             f.taskCount = 0;
             e.date.clear();
             e.dueDate.clear();
             f.customerFound = false;
         },
         "Customer Not Found!"},
        {"no tasks and no date", [](auto& e, auto& f) {
             f.taskCount = 0;
             e.date.clear();
         },
         "You must specify a Valid Date!"},
        {"a stock job without a date or a product code",
         [](auto& e, auto& f) {
             e.customer = "*STOCK";
             e.date.clear();
             f.taskWithoutProduct = 2;
         },
         noCode},
    };
    for (const Case& c : cases) {
        JobEntries e;
        e.customer = "HARBOUR";
        e.date = "01-03-2026";
        e.dueDate = "31-03-2026";
        jobs::JobCheckFacts f;
        f.taskCount = 2;
        f.customerFound = true;
        c.change(e, f);
        EXPECT_EQ(jobs::JobRefusal(e, f), c.refusal) << c.what;
    }
}

// A stock job's records whole: each task as entered but for the job's number, its place and its
// NULs, the job, and the new products the tasks make with their framed sizes.
TEST_F(JobSaveTest, AStockJobStoresItsTasksItsJobAndItsNewProductsWhole) {
    std::string first = StockTask("ABC");
    first.replace(100, 4, std::string(4, '\0'));
    std::string second = StockTask("ABD", "");
    Put(second, 10, "07");
    Open({}, {}, {first, second}, {ProductRow("MLD1", {{"U_NEXTYEAR", "  A12"}})});
    EngineMessages messages;
    messages.ExpectMsgBox("Job 00000141 Saved!");
    ASSERT_EQ(SaveAsTheJobScreen(Entries("*STOCK")), JobSaveResult::Saved);

    std::string task1 = StockTask("ABC");
    Put(task1, 2, "00000141");
    Put(task1, 10, "01");
    std::string task2 = StockTask("ABD", "");
    Put(task2, 2, "00000141");
    Put(task2, 10, "02");
    EXPECT_EQ(TasksOf("00000141"), (std::vector<std::string>{task1, task2}));
    EXPECT_EQ(JobRecord("00000141"), " 00000141" "1" "0" "20260301" "20260331" "*STOCK" "0" "5%      "
                                     "   78.40" "  156.80" "   15.68" "        " "        ");

    auto made = [](const std::string& code, const std::string& jobTask, const std::string& pickFace) {
        std::string p = testing_support::Record(records::Product, {{"JOBTASK", jobTask},
                                                                   {"CODE", code},
                                                                   {"DESCRIPTIN", "Oak frame A4"},
                                                                   {"GROUP", "   1"},
                                                                   {"UNITCOST", "    9.80"},
                                                                   {"PRODTYPE", "1"},
                                                                   {"WSPRICE", "   19.60"},
                                                                   {"INVENTORY", "Y"},
                                                                   {"PRICELIST", "Y"}});
        records::SetMid(p, records::kProductPickLocation, pickFace);
        return p;
    };
    const auto products = Live("Product");
    ASSERT_EQ(products.size(), 3u);
    EXPECT_EQ(products[1], made("ABC", "0000014101", "A12"));
    EXPECT_EQ(products[2], made("ABD", "0000014102", "   "));
    std::vector<std::string> sizes;
    for (const char* code : {"ABC", "ABD"}) {
        std::string more = records::Prodmore.blankRecord();
        records::Prodmore.set(more, "CODE", code);
        records::Prodmore.set(more, "DIMMANUF", "   34x   27x   3");
        sizes.push_back(more);
    }
    EXPECT_EQ(Live("prodmore"), sizes);
    jobs::RemoveTaskFile();
}

TEST_F(JobSaveTest, ANumberDeletedMeanwhileSavesUnderTheNextFreeNumber) {
    Open({{"00000141"}}, {}, {TaskRow("", "", "x", 1, 1, 1, 0)});
    EngineMessages messages;
    messages.ExpectMsgBox("Will Use Next Job Number!  Proceed?", core::vbYes);
    messages.ExpectMsgBox("Job 00000142 Saved!");
    EXPECT_EQ(SaveAsTheJobScreen(Entries("HARBOUR", "00000123")), JobSaveResult::Saved);
    EXPECT_FALSE(JobRecord("00000142").empty());
    EXPECT_TRUE(JobRecord("00000123").empty());
}

// In a child process: the job tables opened afresh on a table library of its own, a temp task
// file of its own, every question answered Yes.
void OpenAsAnotherDesk() {
    core_tests::BecomeAnotherDesk();
    testing_support::EngineMessageHook::AnswerAll(core::vbYes);
}

TEST_F(JobSaveTest, TwoDesksSavingNewJobsAtOnceGetTwoNumbers) {
    Open({}, {}, {TaskRow("", "", "Here 1", 1, 1, 1, 0), TaskRow("", "", "Here 2", 1, 1, 1, 0)});
    table_tests::Signal go, waiting;
    table_tests::Child other([&] {
        OpenAsAnotherDesk();
        OpenSlots();
        jobs::TaskFileName.clear();
        if (!jobs::CreateTaskFile()) return 2;
        for (const char* d : {"There 1", "There 2", "There 3"}) {
            jobs::TaskBuffer = TaskRow("", "", d, 1, 1, 1, 0);
            jobs::AppendTask();
        }
        go.waitFor();
        core_tests::RaiseWhenWaiting tell(waiting);
        return SaveAsTheJobScreen(Entries("KEWART")) == JobSaveResult::Saved ? 0 : 1;
    });
    EngineMessages messages;
    messages.ExpectMsgBoxContaining(" Saved!");
    // This desk holds the update lock until the other desk's save waits on it, then saves too.
    core::LockUpdates();
    go.raise();
    waiting.waitFor();
    core::CloseFile(core::kUpdateLockFile);
    EXPECT_EQ(SaveAsTheJobScreen(Entries()), JobSaveResult::Saved);
    ASSERT_EQ(other.wait(), 0);
    const auto jobList = Live("Job");
    ASSERT_EQ(jobList.size(), 2u);
    const std::string a = jobList[0].substr(1, 8), b = jobList[1].substr(1, 8);
    EXPECT_NE(a, b);
    EXPECT_TRUE((a == "00000141" && b == "00000142") || (a == "00000142" && b == "00000141"));
    const std::string mine = jobs::JobNumber, theirs = mine == a ? b : a;
    ASSERT_EQ(TasksOf(mine).size(), 2u);
    ASSERT_EQ(TasksOf(theirs).size(), 3u);
    EXPECT_EQ(TasksOf(theirs)[2].substr(9, 2) + TasksOf(theirs)[2].substr(20, 7), "03There 3");
    EXPECT_EQ(Live("Task").size(), 5u);
}

TEST_F(JobSaveTest, AJobInvoicedWhileTheReplaceQuestionIsOpenIsNotWrittenOver) {
    Open({{"00000123", "000001", "", "00000077"}}, {TaskRow("00000123", "01", "Old", 1, 1, 1, 0)},
         {TaskRow("", "", "New", 1, 1, 1, 0)});
    jobs::JobNumber = "00000123";
    std::vector<std::string> shown;
    JobSaveResult result = JobSaveResult::Saved;
    {
        testing_support::EngineMessageHook hook([&](std::string_view prompt) {
            shown.emplace_back(prompt);
            if (prompt.rfind("About to replace", 0) == 0) {
                // Another desk's invoice save bills the job meanwhile.
                table_tests::Child invoicing([&] {
                    OpenAsAnotherDesk();
                    core::LockUpdates();
                    core::OpenTable("job", 12, "JOBNUM", 12);
                    if (core::FindRecord("00000123", 12) != 0) return 1;
                    records::Job.set(core::RecordBuffer, "INVOICENUM", "00000502");
                    core::WriteRecord(12, table::d4recNoLow(core::DataHandles[12]));
                    core::CloseFile(core::kUpdateLockFile); // the save complete
                    return 0;
                });
                EXPECT_EQ(invoicing.wait(), 0);
                return core::vbYes;
            }
            return core::vbNo;
        });
        result = SaveAsTheJobScreen(Entries("HARBOUR", "00000123"));
    }
    EXPECT_EQ(result, JobSaveResult::NotSaved);
    EXPECT_EQ(shown, (std::vector<std::string>{"About to replace  existing Job Details!  Proceed?",
                                               "Remove from Worksheet?",
                                               "Job 00000123 is complete.  It can not be modified!"}));
    const std::string job = JobRecord("00000123");
    EXPECT_EQ(records::Job.get(job, "INVOICENUM"), "00000502");
    EXPECT_EQ(records::Job.get(job, "WKSHTNUM"), "00000077");
    ASSERT_EQ(TasksOf("00000123").size(), 1u);
    EXPECT_EQ(TasksOf("00000123")[0].substr(20, 3), "Old");
}

} // namespace
