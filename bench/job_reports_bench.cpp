// The job reports over large tables: report 7 over 50,000 jobs of 2 tasks each, with and without
// the task lines and for one customer; the tally of the products invoiced from jobs over 20,000
// tasks.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "core/gst_rates.h"
#include "core/numbered_files.h"
#include "core/report/report_files.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "main/worksheets/job_report.h"
#include "main/worksheets/products_invoiced.h"
#include "platform/table/table.h"
#include "records/customer.h"
#include "records/job.h"
#include "records/task.h"

namespace {

using bench::Digits;
using bench::Money;

constexpr long kJobs = 50000;
constexpr long kCustomers = 500;
constexpr int kTasksPerJob = 2;

// A data folder of customers, jobs over four years and their tasks, removed at the end.
class JobFolder {
  public:
    // The fixed seed gives the same tables on every run, so timings can be compared. The tables
    // and gst.dat are written first. The folder and the handle are set next, because the opening
    // calls at the end name their files without a folder.
    JobFolder() : folder_("jobreport_bench") {
        const std::string prefix = folder_.prefix();
        std::mt19937_64 rng(11);
        bench::MakeTable(prefix, records::Customer, kCustomers, [](long n) {
            std::string r = records::Customer.blankRecord();
            records::Customer.set(r, "CODE", Digits(n, 6));
            records::Customer.set(r, "SEARCHKEY", "KEY" + Digits(n, 6));
            records::Customer.set(r, "NAME", "Customer number " + std::to_string(n));
            return r;
        });
        // The lambda shares rng by reference, so one more draw anywhere in it shifts the values of
        // every later field and record.
        bench::MakeTable(prefix, records::Job, kJobs, [&](long n) {
            const records::Layout& j = records::Job;
            std::string r = j.blankRecord();
            j.set(r, "JOBNUM", Digits(n, 8));
            // Indexes 0 and 1 both give "0", so about half the jobs are of type 0 and a quarter
            // each of types 1 and 2.
            j.set(r, "JOBTYPE", std::string(1, "0012"[rng() % 4]));
            j.set(r, "TAXCODE", rng() % 5 == 0 ? "1" : "0");
            const long day = n * 1460 / kJobs;
            // Month and day are worked out separately and both stay in range: day % 365 / 31 is at
            // most 11 and day % 28 at most 27. Job 25,000 has day 730 and gets 20230103; the last
            // job has day 1460 and gets 20250105. Dates do not strictly ascend, as the day of the
            // month restarts every 28 days.
            j.set(r, "DATE",
                  std::to_string(2021 + day / 365) + Digits(day % 365 / 31 % 12 + 1, 2) +
                      Digits(day % 28 + 1, 2));
            j.set(r, "CUSTCODE", Digits(static_cast<long>(rng() % kCustomers) + 1, 6));
            j.set(r, "DISCOUNT", rng() % 3 == 0 ? "10%" : "");
            const double ex = static_cast<double>(rng() % 100000) / 100;
            j.set(r, "TOTEX", Money(ex, 8));
            j.set(r, "TOTGST", Money(ex / 10, 8));
            if (rng() % 2) j.set(r, "WKSHTNUM", Digits(n / 20 + 1, 8));
            if (rng() % 2) j.set(r, "INVOICENUM", Digits(n, 8));
            return r;
        });
        bench::MakeTable(prefix, records::Task, kJobs * kTasksPerJob, [](long n) {
            const records::Layout& t = records::Task;
            std::string r = t.blankRecord();
            // Tasks 1 and 2 go to job 1, tasks 3 and 4 to job 2. Adding 1 rounds up correctly for
            // two tasks a job; another kTasksPerJob needs another formula here and for TASKNUM.
            t.set(r, "JOBNUM", Digits((n + 1) / kTasksPerJob, 8));
            t.set(r, "TASKNUM", (n % kTasksPerJob) ? "01" : "02");
            t.set(r, "PRODCODE", "MOULD" + Digits(n % 97, 4));
            t.set(r, "DESCRIPTN", "Framed print");
            t.set(r, "PRODGRP", "   7");
            t.set(r, "QTY", "   1");
            return r;
        });
        bench::WriteFile(prefix + "gst.dat", "10  20000701        ");

        core::DataFolder = prefix;
        core::UserId = "BM";
        core::ReportNumber = 7;
        core::CodeBaseHandle = table::code4initVB();
        core::OpenDataFile("gst.dat", core::kGstRateFile, 20);
        worksheets::OpenJobReportTables();
    }
    ~JobFolder() {
        // The files are closed while the handle still exists, and folder_ is destroyed after this
        // body, so the folder goes last.
        core::CloseAllFiles();
        table::code4initUndo(core::CodeBaseHandle);
    }

  private:
    bench::TempFolder folder_;
};

JobFolder& Folder() {
    // Built on the first call and shared by the three report benchmarks. RunReport calls this
    // ahead of its loop, which keeps the building out of the times.
    static JobFolder folder;
    return folder;
}

void RunReport(benchmark::State& state, const worksheets::JobReportChoice& choice) {
    Folder();
    worksheets::JobReportCounts counts;
    for (auto _ : state) {
        core::OpenReportFile(7);
        counts = worksheets::WriteJobReport(choice, [](const std::string&) {});
        core::ReportOutput().Close();
    }
    state.counters["jobs"] = static_cast<double>(counts.jobs);
    state.counters["tasks"] = static_cast<double>(counts.tasks);
}

worksheets::JobReportChoice AllYears(bool tasks) {
    worksheets::JobReportChoice c;
    // Wide enough for every job, whose dates run from January 2021 to January 2025.
    c.dateFrom = "01-01-2020";
    c.dateTo = "31-12-2025";
    c.showTasks = tasks;
    return c;
}

void BM_JobReport(benchmark::State& state) {
    RunReport(state, AllYears(false));
}
BENCHMARK(BM_JobReport)->Unit(benchmark::kMillisecond);

void BM_JobReportWithTasks(benchmark::State& state) {
    RunReport(state, AllYears(true));
}
BENCHMARK(BM_JobReportWithTasks)->Unit(benchmark::kMillisecond);

// One customer's jobs: every job is read, a hundredth of them written.
void BM_JobReportOneCustomer(benchmark::State& state) {
    worksheets::JobReportChoice c = AllYears(true);
    // The search key of customer 42. Jobs draw their customer evenly from 500, so about 100 of the
    // 50,000 carry its code.
    c.customerKey = "KEY000042";
    RunReport(state, c);
}
BENCHMARK(BM_JobReportOneCustomer)->Unit(benchmark::kMillisecond);

// 20,000 tasks: `codes` products (a tenth of the tasks without a code, of 300 descriptions), in a
// random order.
void BM_ProductTally(benchmark::State& state) {
    const long codes = state.range(0);
    struct Item {
        std::string code, description;
        int quantity;
        double price;
    };
    std::vector<Item> tasks;
    std::mt19937_64 rng(5);
    for (int i = 0; i < 20000; ++i) {
        // Braced values are evaluated left to right, so the code is drawn before the quantity and
        // the fixed seed gives the same tasks with any compiler.
        if (rng() % 10 == 0)
            tasks.push_back({"", "Hand-made item " + std::to_string(rng() % 300), 1, 12.5});
        else
            tasks.push_back({"P" + Digits(static_cast<long>(rng() % static_cast<unsigned long>(codes)), 8),
                             "Product description", static_cast<int>(rng() % 5) + 1, 9.95});
    }
    worksheets::ProductTally tally;
    for (auto _ : state) {
        // Without this, the second iteration would add to lines that already exist instead of
        // creating them.
        tally.Clear();
        for (const Item& t : tasks)
            tally.Add(t.code, t.description, t.quantity, t.price);
    }
    state.counters["lines"] = static_cast<double>(tally.size());
}
BENCHMARK(BM_ProductTally)->Arg(100)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

