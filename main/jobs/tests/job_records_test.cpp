/*
 * Tests the functions that read, number and store job records, working directly on table files
 * without a screen. Each test creates its tables in the temporary folder, opens them in the slots
 * it passes to the functions, and compares return values, core::RecordBuffer or the stored bytes.
 * The tests that draw a number or write a job hold the update lock throughout, as a save does.
 */
#include "main/jobs/job_records.h"

#include "core/document_counters.h"
#include "core/numbered_files.h"
#include "core/table_access.h"
#include "core/tests/within_update.h"
#include "core/update_lock.h"
#include "jobs_fixture.h"
#include "records/invoice.h"
#include "records/job.h"

namespace {

constexpr int kJobSlot = 12;
constexpr int kInvoiceSlot = 24;

std::string Job(const std::string& number, const std::string& invoiceNumber = "") {
    return testing_support::Record(records::Job,
                                   {{"JOBNUM", number}, {"JOBTYPE", "0"}, {"INVOICENUM", invoiceNumber}});
}

std::string Invoice(const std::string& number, const std::string& unfinished) {
    return testing_support::Record(records::Invoice, {{"INVNUM", number}, {"UNFINISHED", unfinished}});
}

class JobRecordsTest : public core_tests::DataFolderTest {
  protected:
    // The table is opened by its DATE tag, so the functions under test have to find job numbers in
    // a slot that was not opened in number order.
    void OpenJobs(const std::vector<std::string>& rows) {
        jobs_tests::MakeIndexedTable(folder.prefix(), records::Job, rows);
        core::OpenTable("Job", kJobSlot, "DATE", kJobSlot);
    }
};

// A job counts as finished unless its invoice number is blank or names an invoice whose UNFINISHED
// is "1". A number that finds no invoice therefore locks the job too.
TEST_F(JobRecordsTest, FinishedByTheInvoiceTheJobNames) {
    jobs_tests::MakeIndexedTable(
        folder.prefix(), records::Invoice,
        {Invoice("00000101", "1"), Invoice("00000102", "0"), Invoice("00000103", " ")});
    core::OpenTable("Invoice", kInvoiceSlot, "INVNUM", 25);
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", false},        {"00000101", false}, // billed by an unfinished invoice: may change
        {"00000102", true}, {"00000103", true},  {"00000999", true}, // no such invoice
        {"99999999", true}, {"  123.45", true},  {"0000010 ", true}, // not a prefix of 00000101
    };
    // The check has to read an invoice, yet the caller's record buffer must come through
    // unchanged.
    core::RecordBuffer = "kept";
    for (const auto& [invoiceNumber, finished] : cases)
        EXPECT_EQ(jobs::JobIsFinished(Job("00000007", invoiceNumber), kInvoiceSlot), finished)
            << invoiceNumber;
    EXPECT_EQ(core::RecordBuffer, "kept");
}

TEST_F(JobRecordsTest, DrawSkipsNumbersJobsAlreadyHave) {
    core::UpdateLockHold update; // the steps of a save, within its update
    OpenJobs({Job("00000005"), Job("00000006"), Job("00000009")});
    {
        core_tests::WithinUpdate lock; // number.dat written as the programs write it
        core::OpenDataFile("number.dat", 3, 4);
        // Sets counter 2 to 4, the last number used. The first draw passes over 5 and 6, which
        // exist, and returns 7.
        core::WriteFileLong(3, 2, 4);
        core::CloseFile(3);
    }

    EXPECT_EQ(jobs::DrawJobNumber(kJobSlot), "00000007");
    // Asking for the next number does not use it up: the draw that follows still gets 8. The last
    // one skips 9 and returns 10.
    EXPECT_EQ(core::NextNumber(2, 0), "00000008");
    EXPECT_EQ(jobs::DrawJobNumber(kJobSlot), "00000008");
    EXPECT_EQ(jobs::DrawJobNumber(kJobSlot), "00000010");
}

TEST_F(JobRecordsTest, WrittenJobIsAppendedInFieldOrderAndFoundByNumber) {
    core::UpdateLockHold update; // the steps of a save, within its update
    OpenJobs({Job("00000005")});
    jobs::JobHeader job{"00000012", '1',     '0',   "20260301", "20260315", "*STOCK",  '0',
                        "10%",      123.456, 250.0, 25.0,       "",         "99999999"};
    jobs::WriteJob(job, kJobSlot);

    // A blank precedes the first field. Amounts are rounded to cents and right-aligned in 8
    // characters, so 123.456 becomes "  123.46", while text is padded on the right.
    const std::string expected = " 00000012"
                                 "1"
                                 "0"
                                 "20260301"
                                 "20260315"
                                 "*STOCK"
                                 "0"
                                 "10%     "
                                 "  123.46"
                                 "  250.00"
                                 "   25.00"
                                 "        "
                                 "99999999";
    ASSERT_EQ(expected.size(), 82u);
    const auto stored = jobs_tests::StoredRecords(folder.prefix(), "Job");
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1], expected);

    EXPECT_EQ(jobs::FindJob("00000012", kJobSlot), 0);
    EXPECT_EQ(core::RecordBuffer, expected);
    EXPECT_NE(jobs::FindJob("00000013", kJobSlot), 0);
    // A failed search leaves a blank record of full length, not the job found before.
    EXPECT_EQ(core::RecordBuffer, std::string(82, ' '));
}

} // namespace
