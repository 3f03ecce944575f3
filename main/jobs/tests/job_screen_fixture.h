#pragma once
// The tables of the job screen tests: the costing tables of the task screen, customers, jobs and
// their tasks, invoices and number.dat, in the test's data folder; the job screen opens them.
#include <string>
#include <vector>

#include "core/numbered_files.h"
#include "core/tests/within_update.h"
#include "core/update_lock.h"
#include "job_rows.h"
#include "main/jobs/screens/Job.h"
#include "records/custadd.h"
#include "records/customer.h"
#include "records/delivery_instructions.h"
#include "records/invoice.h"
#include "records/job.h"
#include "records/reps.h"
#include "task_screen_fixture.h"

namespace jobs_tests {

class JobScreenTest : public TaskScreenTest {
  protected:
    void SetUp() override {
        TaskScreenTest::SetUp();
        core::SetClockForTesting("20260301");
        core::TodayMonthIndex = 2026 * 12 + 3;
        core::DocumentKind = 0;
        core::NotesKey.clear();
        core::MasterRecord.clear();
        core::ConfigRecord1.clear();
        jobs::ClearJobCharges();
        MakeIndexedTable(folder.prefix(), records::Customer,
                         {CustomerRow("000001", "HARBOUR", "Harbourside Frames"),
                          CustomerRow("000002", "KEWART", "Kew Art Supplies", "T"),
                          CustomerRow("000003", "KEWGALL", "Kew Gallery")});
        MakeIndexedTable(folder.prefix(), records::Invoice,
                         {testing_support::Record(records::Invoice, {{"INVNUM", "00000501"}, {"UNFINISHED", "1"}}),
                          testing_support::Record(records::Invoice, {{"INVNUM", "00000502"}, {"UNFINISHED", "0"}})});
        // The customer editor's own tables.
        MakeIndexedTable(folder.prefix(), records::Cdeliv, {});
        MakeIndexedTable(folder.prefix(), records::CustAdd, {});
        MakeIndexedTable(folder.prefix(), records::Reps, {});
        {
            core_tests::WithinUpdate lock; // number.dat written as the programs write it
            core::OpenDataFile("number.dat", 3, 4);
            core::WriteFileLong(3, 2, 140);
            core::CloseFile(3);
        }
    }
    void TearDown() override {
        core::SetClockForTesting("");
        core::TodayMonthIndex = 0;
        core::DocumentKind = 0;
        core::CustSrchCaller = 0;
        core::ProdSrchCaller = 0;
        core::NotesKey.clear();
        core::MasterRecord.clear();
        TaskScreenTest::TearDown();
    }

    // The Job and Task tables with the rows given.
    void MakeJobs(const std::vector<JobFields>& jobList, const std::vector<std::string>& tasks) {
        std::vector<std::string> rows;
        for (const auto& j : jobList)
            rows.push_back(JobRow(j));
        MakeIndexedTable(folder.prefix(), records::Job, rows);
        MakeIndexedTable(folder.prefix(), records::Task, tasks);
    }

    // The tasks as records 1, 2, 3 ... of the open screen's temp task file.
    static void PutTasks(const std::vector<std::string>& tasks) {
        for (const auto& t : tasks) {
            jobs::TaskBuffer = t;
            jobs::AppendTask();
        }
    }
};

} // namespace jobs_tests
