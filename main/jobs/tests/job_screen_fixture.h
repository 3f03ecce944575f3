#pragma once
// The tables of the job screen tests: the costing tables of the task screen, customers, jobs and
// their tasks, invoices and number.dat, in the test's data folder; the job screen opens them.
#include <string>
#include <vector>

#include "core/numbered_files.h"
#include "main/jobs/Job.h"
#include "records/custadd.h"
#include "records/customer.h"
#include "records/delivery_instructions.h"
#include "records/reps.h"
#include "records/invoice.h"
#include "records/job.h"
#include "task_screen_fixture.h"

namespace jobs_tests {

inline std::string CustomerRow(const std::string& code, const std::string& key, const std::string& name,
                               const std::string& trade = " ") {
    return testing_support::Record(records::Customer, {{"CODE", code},
                                                       {"SEARCHKEY", key},
                                                       {"NAME", name},
                                                       {"ADDR1", "  12 Quay Street"},
                                                       {"ADDR2", "Docklands"},
                                                       {"ADDR3", "VIC"},
                                                       {"PHONE1", "03 9600 1234"},
                                                       {"PHONE2", "0412 555 666"},
                                                       {"FAX", "03 9600 1235"},
                                                       {"TERMS", "30 days"},
                                                       {"TRADE", trade}});
}

struct JobFields {
    std::string number;
    std::string customer = "000001";
    std::string invoiceNumber;
    std::string worksheet;
    std::string discount;
    char taxCode = '0';
    char type = '0';
    std::string date = "20260210";
    std::string dueDate = "20260320";
};

inline std::string JobRow(const JobFields& j) {
    return testing_support::Record(records::Job, {{"JOBNUM", j.number},
                                                  {"JOBTYPE", std::string(1, j.type)},
                                                  {"TAXCODE", std::string(1, j.taxCode)},
                                                  {"DATE", j.date},
                                                  {"DUEDATE", j.dueDate},
                                                  {"CUSTCODE", j.customer},
                                                  {"TRADE", "0"},
                                                  {"DISCOUNT", j.discount},
                                                  {"WKSHTNUM", j.worksheet},
                                                  {"INVOICENUM", j.invoiceNumber}});
}

// A task of `job` with its quantity and the cost, price ex GST and GST of one item.
inline std::string TaskRow(const std::string& job, const std::string& taskNumber, const std::string& description,
                           int quantity, double cost, double price, double gst, char trade = '0',
                           const std::string& group = "   1") {
    std::string t = std::string(500, ' ');
    Put(t, 2, core::PadRight(job, 8));
    Put(t, 10, taskNumber);
    Put(t, 21, core::PadRight(description, 32));
    Put(t, 53, group);
    Put(t, 57, core::FormatIntBlank(quantity, 4));
    Put(t, 61, std::string(1, trade));
    Put(t, 62, core::FormatMoney(cost, 8));
    Put(t, 70, core::FormatMoney(price, 8));
    Put(t, 78, core::FormatMoney(gst, 8));
    Put(t, 203, "0");
    return t;
}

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
        core::OpenDataFile("number.dat", 3, 4);
        core::WriteFileLong(3, 2, 140);
        core::CloseFile(3);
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
