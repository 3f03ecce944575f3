/*
 * Checks how sold product lines are gathered into the current stock job, the one whose number
 * NextJob.dat holds. Each test builds small Product, Job and Task tables in a data folder, opens
 * them in their slots, passes lines to sales::AddToStockJob through Add, then reads the tables and
 * the file back. The job counter starts at 7, so the first job created is 00000008 unless that
 * number is taken. Slots, date and counter are shared program state, so SetUp has to come before
 * Open, and Open before Add.
 */
#include "main/sales/stock_job.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/document_counters.h"
#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/table_access.h"
#include "core/tests/catalogue_tables.h"
#include "core/tests/data_folder_fixture.h"
#include "core/tests/within_update.h"
#include "core/update_lock.h"
#include "main/jobs/tests/jobs_fixture.h"
#include "platform/table/resolve_data_file.h"
#include "records/job.h"
#include "records/product.h"
#include "records/task.h"

namespace {

using testing_support::Record;

// JOBTASK joins the template's job number and task number: "0000000103" is task 03 of job
// 00000001.
std::string Product(const std::string& code, const std::string& type, const std::string& jobTask) {
    return Record(
        records::Product,
        {{"CODE", code}, {"DESCRIPTIN", "Framed " + code}, {"PRODTYPE", type}, {"JOBTASK", jobTask}});
}

// A blank worksheet number leaves the job open to be the current stock job; a filled one, such as
// "00000077", rules it out.
std::string Job(const std::string& number, const std::string& worksheet = "") {
    return Record(records::Job, {{"JOBNUM", number},
                                 {"JOBTYPE", "0"},
                                 {"CUSTCODE", "000123"},
                                 {"TOTEX", "  300.00"},
                                 {"WKSHTNUM", worksheet}});
}

// A template task with costs, sizes and components that a copy must keep.
std::string Task(const std::string& job, const std::string& task, const std::string& code, int quantity) {
    // QTY is right-aligned in 4 places, so a quantity of 17 has to be compared as two blanks and
    // "17".
    std::string r = Record(records::Task, {{"JOBNUM", job},
                                           {"TASKNUM", task},
                                           {"PRODCODE", code},
                                           {"DESCRIPTN", "Template of " + code},
                                           {"PRODGRP", "  12"},
                                           {"QTY", core::RightAlignNum(std::to_string(quantity), 4)},
                                           {"COSTEACH", "   41.50"},
                                           {"PRICEEX", "   99.00"},
                                           {"GSTEACH", "    9.90"},
                                           {"IMGTOP", " 400"},
                                           {"IMGSIDE", " 300"},
                                           {"GLASSCODE", "GLASS2MM"}});
    // Put in by column and not by field name, so a copy that took over just the fields named above
    // would fail the whole-record comparison.
    jobs_tests::Put(r, 444, "Float the image");
    return r;
}

// A converted product line as the conversions hand it over: quote or invoice number, code,
// quantity, flags, price.
std::string Line(const std::string& code, int quantity) {
    // Counting columns from 1, the code starts at 10, the quantity at 19 and the price at 25.
    return " 00000042" + core::PadRight(code, 9) + core::RightAlignNum(std::to_string(quantity), 4) + "  " +
           "   55.00";
}

class StockJobTest : public core_tests::DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // New jobs are dated with this day; kNewStockJob expects it twice.
        core::Today = "20261214";
        // The counter holds the last number used, so 7 makes 00000008 the next one.
        SetJobCounter(7);
    }
    void TearDown() override {
        // PickedText is global and would otherwise carry over into the next test.
        core::PickedText.clear();
        DataFolderTest::TearDown();
    }

    // Also called in the middle of a test once the folder has been emptied, since number.dat goes
    // with the rest.
    void SetJobCounter(long value) {
        {
            // The lock lives to the end of this inner block, so the file is closed again before
            // the lock goes.
            core_tests::WithinUpdate lock; // number.dat written as the programs write it
            core::OpenDataFile("number.dat", 3, 4);
            // Record 2 is the job counter, the same one the tests ask for with NextNumber(2, 0).
            core::WriteFileLong(3, 2, value);
            core::CloseFile(3);
        }
    }

    // The three tables in the editor's slots, as the conversions leave them.
    void Open(const std::vector<std::string>& products, const std::vector<std::string>& jobRows,
              const std::vector<std::string>& taskRows) {
        core_tests::MakeCatalogueTable(folder.prefix(), records::Product, products);
        core_tests::MakeCatalogueTable(folder.prefix(), records::Job, jobRows);
        core_tests::MakeCatalogueTable(folder.prefix(), records::Task, taskRows);
        core::OpenTable("Product", 2, "CODE", 2);
        core::OpenTable("Job", 12, "JOBNUM", 12);
        core::OpenTable("Task", 13, "JOBNUM", 13);
        // Tag slot 38 holds a second order of the task table, by product code, beside the job
        // number order opened above.
        core::TakeTag(13, "PRODCODE", 38);
    }

    // An empty answer means the line went to no stock job; the number shown before then stays,
    // which is how "(none)" survives.
    void Add(const std::string& code, int quantity) {
        if (const std::string job = sales::AddToStockJob(Line(code, quantity)); !job.empty())
            shownStockJob = job;
    }

    // Read in binary so that the line end is compared as stored. A file that does not exist also
    // gives an empty string, so HasStockJobFile is needed to tell the two apart.
    std::string StockJobFile() const {
        std::ifstream in(table::ResolveDataFile(folder.prefix(), "NextJob.dat"), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool HasStockJobFile() const {
        return std::filesystem::exists(table::ResolveDataFile(folder.prefix(), "NextJob.dat"));
    }
    // Takes the name exactly as given, without looking for the same file in another letter case,
    // so a test can plant "NEXTJOB.DAT".
    void WriteStockJobFile(const std::string& name, const std::string& text) {
        std::ofstream(folder.prefix() + name, std::ios::binary) << text;
    }

    // The tests count on stored order: the rows given to Open come first and new ones follow, so
    // back() is the newest.
    std::vector<std::string> Jobs() { return jobs_tests::StoredRecords(folder.prefix(), "Job"); }
    std::vector<std::string> Tasks() { return jobs_tests::StoredRecords(folder.prefix(), "Task"); }

    // What the quote screen is given to show: the stock job of the last line added.
    std::string shownStockJob = "(none)";
};

// A fresh job record in full: 9 + 1 + 1 + 8 + 8 + 6 + 1 + 48 = 82 characters, the first being the
// byte ahead of the number.
const std::string kNewStockJob = " 00000008"
                                 "1"
                                 "0"
                                 "20261214"
                                 "20261214"
                                 "*STOCK"
                                 "0" +
                                 std::string(48, ' ');

TEST_F(StockJobTest, SameProductTwiceGivesOneTaskWithTheSummedQuantity) {
    core::UpdateLockHold update; // the steps of a save, within its update
    // The template is task 03, so the copy's number 01 has to come from the new job and not from
    // the template.
    const std::string templateTask = Task("00000001", "03", "FRAME1", 1);
    Open({Product("FRAME1", "1", "0000000103")}, {Job("00000001")},
         {Task("00000001", "01", "OTHER", 2), templateTask});

    Add("FRAME1", 5);
    // The file is written with the first line already, which is how the second line finds the same
    // job.
    EXPECT_EQ(StockJobFile(), "00000008\r\n");
    EXPECT_EQ(shownStockJob, "00000008");
    Add("FRAME1", 12);

    const auto jobRows = Jobs();
    ASSERT_EQ(jobRows.size(), 2u);
    EXPECT_EQ(jobRows[1], kNewStockJob);
    ASSERT_EQ(kNewStockJob.size(), 82u);

    const auto taskRows = Tasks();
    ASSERT_EQ(taskRows.size(), 3u);
    // Starts from the template and replaces just the job and task number at column 2 and the
    // quantity at column 57: 5 + 12 = 17, with nothing of the template's own quantity of 1.
    std::string expected = templateTask;
    jobs_tests::Put(expected, 2, "0000000801");
    jobs_tests::Put(expected, 57, "  17");
    EXPECT_EQ(taskRows[2], expected); // everything else is the template's
    EXPECT_EQ(taskRows[1], templateTask);
    // Two lines used up one number: 00000008 went to the job, so 00000009 is next.
    EXPECT_EQ(core::NextNumber(2, 0), "00000009");
}

TEST_F(StockJobTest, TwoProductsBecomeTasksOneAndTwoOfTheJob) {
    core::UpdateLockHold update; // the steps of a save, within its update
    Open({Product("FRAME1", "1", "0000000101"), Product("FRAME2", "1", "0000000102")}, {Job("00000001")},
         {Task("00000001", "01", "FRAME1", 1), Task("00000001", "02", "FRAME2", 1)});
    Add("FRAME1", 2);
    Add("FRAME2", 3);
    const auto taskRows = Tasks();
    ASSERT_EQ(taskRows.size(), 4u);
    // Past the first byte, 19 characters cover the job number (8), the task number (2) and the
    // product code (9).
    EXPECT_EQ(taskRows[2].substr(1, 19), "0000000801FRAME1   ");
    EXPECT_EQ(records::Task.get(taskRows[2], "QTY"), "   2");
    EXPECT_EQ(taskRows[3].substr(1, 19), "0000000802FRAME2   ");
    EXPECT_EQ(records::Task.get(taskRows[3], "QTY"), "   3");
    EXPECT_EQ(Jobs().size(), 2u);
}

TEST_F(StockJobTest, TheTenthTaskIsNumberedInHexadecimal) {
    core::UpdateLockHold update; // the steps of a save, within its update
    std::vector<std::string> products, taskRows;
    // The templates are tasks 00 to 09, so FRAME9 is the tenth product added.
    for (int i = 0; i < 10; ++i) {
        const std::string code = "FRAME" + std::to_string(i);
        products.push_back(Product(code, "1", "000000010" + std::to_string(i)));
        taskRows.push_back(Task("00000001", "0" + std::to_string(i), code, 1));
    }
    Open(products, {Job("00000001")}, taskRows);
    for (int i = 0; i < 10; ++i)
        Add("FRAME" + std::to_string(i), 1);
    // The tenth task is 0A; counted in decimal it would have been 10.
    EXPECT_EQ(Tasks().back().substr(1, 19), "000000080AFRAME9   ");
}

TEST_F(StockJobTest, JobPutOnAWorksheetIsNoLongerCurrent) {
    core::UpdateLockHold update; // the steps of a save, within its update
    // Job 00000005 is named in the file and already has a task for FRAME1, so without the
    // worksheet rule the 2 would be added to its 4.
    Open({Product("FRAME1", "1", "0000000101")}, {Job("00000001"), Job("00000005", "00000077")},
         {Task("00000001", "01", "FRAME1", 1), Task("00000005", "01", "FRAME1", 4)});
    WriteStockJobFile("NextJob.dat", "00000005\r\n");

    Add("FRAME1", 2);
    EXPECT_EQ(StockJobFile(), "00000008\r\n");
    const auto taskRows = Tasks();
    ASSERT_EQ(taskRows.size(), 3u);
    EXPECT_EQ(records::Task.get(taskRows[1], "QTY"), "   4"); // the worksheet's job is untouched
    EXPECT_EQ(taskRows[2].substr(1, 10), "0000000801");
    EXPECT_EQ(shownStockJob, "00000008");
}

TEST_F(StockJobTest, OnlyManufacturedProductsAreAdded) {
    // Both products point at a template that exists, so it is their type that keeps them out.
    // NOSUCH has no product row at all.
    Open({Product("BOUGHT", "0", "0000000101"), Product("BLANK", " ", "0000000101")}, {Job("00000001")},
         {Task("00000001", "01", "BOUGHT", 1)});
    Add("BOUGHT", 2);
    Add("BLANK", 2);
    Add("NOSUCH", 2);
    EXPECT_EQ(Jobs().size(), 1u);
    EXPECT_EQ(Tasks().size(), 1u);
    EXPECT_FALSE(HasStockJobFile());
    // No job number was used up by the refused lines.
    EXPECT_EQ(core::NextNumber(2, 0), "00000008");
    EXPECT_EQ(shownStockJob, "(none)");
}

TEST_F(StockJobTest, WithoutItsTemplateAProductStartsAJobThatStaysCurrent) {
    core::UpdateLockHold update; // the steps of a save, within its update
    // Job 00000001 has no task 99, and BLANKT names no template.
    Open({Product("NOTEMPL", "1", "0000000199"), Product("BLANKT", "1", ""),
          Product("FRAME1", "1", "0000000101")},
         {Job("00000001")}, {Task("00000001", "01", "FRAME1", 1)});
    Add("NOTEMPL", 2);
    Add("BLANKT", 2);
    // The first line creates the job and the second finds it current, though neither adds a task.
    EXPECT_EQ(Jobs().size(), 2u);
    EXPECT_EQ(Tasks().size(), 1u);
    EXPECT_EQ(StockJobFile(), "00000008\r\n");
    EXPECT_EQ(shownStockJob, "00000008");

    Add("FRAME1", 6);
    EXPECT_EQ(Jobs().size(), 2u);
    // The lines without a template used up no task number, so the first copied task is still 01.
    EXPECT_EQ(Tasks().back().substr(1, 10), "0000000801");
}

TEST_F(StockJobTest, AStaleOrEmptyStockJobFileStartsANewJob) {
    core::UpdateLockHold update; // the steps of a save, within its update
    struct Case {
        std::string fileName, text;
    };
    // The cases are a number that no job has, the same in a file name of other letter case, and an
    // empty file.
    for (const Case& c : {Case{"NextJob.dat", "00000099\r\n"}, Case{"nextjob.DAT", "00000099\r\n"},
                          Case{"NextJob.dat", ""}}) {
        SCOPED_TRACE(c.fileName + " " + c.text);
        // The tables are closed before their files are removed; the counter and the tables are
        // then built anew for each case.
        core::CloseAllTables();
        for (const auto& entry : std::filesystem::directory_iterator(folder.prefix()))
            std::filesystem::remove(entry.path());
        SetJobCounter(7);
        Open({Product("FRAME1", "1", "0000000101")}, {Job("00000001")},
             {Task("00000001", "01", "FRAME1", 1)});
        WriteStockJobFile(c.fileName, c.text);
        Add("FRAME1", 1);
        EXPECT_EQ(StockJobFile(), "00000008\r\n");
        EXPECT_EQ(Jobs().size(), 2u);
        // Where the file system tells letter cases apart, a second file could appear beside
        // nextjob.DAT, so every spelling is counted.
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.prefix()))
            files += core::UpperCase(entry.path().filename().string()) == "NEXTJOB.DAT";
        EXPECT_EQ(files, 1); // replaced in place, whatever its letter case
    }
}

TEST_F(StockJobTest, NewStockJobSkipsNumbersJobsAlreadyHave) {
    core::UpdateLockHold update; // the steps of a save, within its update
    // The counter at 7 leads to 8 and then 9, both present here, so 10 is the first free number.
    Open({Product("FRAME1", "1", "0000000101")}, {Job("00000001"), Job("00000008"), Job("00000009")},
         {Task("00000001", "01", "FRAME1", 1)});
    Add("FRAME1", 1);
    EXPECT_EQ(StockJobFile(), "00000010\r\n");
    // Number 00000010 and then the "1" that also follows the number in kNewStockJob.
    EXPECT_EQ(Jobs().back().substr(1, 9), "000000101");
    EXPECT_EQ(Tasks().back().substr(1, 10), "0000001001");
}

TEST_F(StockJobTest, AnUpdateUndoneLeavesTheStockJobFileAndJobsAsTheyWere) {
    Open({Product("FRAME1", "1", "0000000101")}, {Job("00000001")}, {Task("00000001", "01", "FRAME1", 1)});
    WriteStockJobFile("NextJob.dat", "00000099\r\n");
    // Taken directly and not through a scoped holder, so the update is still open when the tables
    // and files are closed.
    core::LockUpdates();
    Add("FRAME1", 1);
    // Within the update the new number can be read already, so there is something to undo.
    ASSERT_EQ(StockJobFile(), "00000008\r\n");
    // The program ends in the middle of the update.
    core::CloseAllTables();
    // Closing in an unfinished update has to bring back the old text, not just remove the new one.
    core::CloseAllFiles();
    EXPECT_EQ(StockJobFile(), "00000099\r\n");
    EXPECT_EQ(Jobs().size(), 1u);
    EXPECT_EQ(Tasks().size(), 1u);
}

TEST_F(StockJobTest, StockJobFileIsReadInAnyCaseAndForgotten) {
    Open({}, {}, {});
    EXPECT_EQ(sales::CurrentStockJobText(), "");
    // The first line alone is the job number, and it is returned without its line end.
    WriteStockJobFile("NEXTJOB.DAT", "00000031\r\nignored\r\n");
    EXPECT_EQ(sales::CurrentStockJobText(), "00000031");
    sales::ForgetStockJob();
    EXPECT_FALSE(HasStockJobFile());
}

} // namespace
