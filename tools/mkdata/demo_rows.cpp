#include "demo_rows.h"

#include <array>
#include <map>

#include "core/formats.h"
#include "main/jobs/job_save.h"
#include "records/job.h"
#include "records/task.h"

namespace tools {
namespace {

// Adds one subsystem's demo data to the whole.
void Add(DemoData& all, DemoData part) {
    for (auto& t : part.tables) all.tables.push_back(std::move(t));
    for (auto& f : part.files) all.files.push_back(std::move(f));
}

// Each demo job keeps the totals of its tasks, as the job save stores them.
void StoreJobTotals(DemoData& all) {
    std::map<std::string, std::array<double, 7>> totals;
    for (const DemoTable& t : all.tables)
        if (t.layout == &records::Task)
            for (const std::string& task : t.rows)
                jobs::AddTaskToTotals(task, totals[records::Task.get(task, "JOBNUM")]);
    for (DemoTable& t : all.tables) {
        if (t.layout != &records::Job) continue;
        for (std::string& job : t.rows) {
            const std::array<double, 7> sums = totals[records::Job.get(job, "JOBNUM")];
            records::Job.set(job, "TOTCOST", core::FormatMoney(sums[1], 8));
            records::Job.set(job, "TOTEX", core::FormatMoney(sums[2], 8));
            records::Job.set(job, "TOTGST", core::FormatMoney(sums[4], 8));
        }
    }
}

} // namespace

DemoData SupervisorDemoData();
DemoData SupervisorSetupDemoData();
DemoData JobsDemoData();
DemoData WorksheetDemoData();
DemoData SalesDemoData();
DemoData QuoteDemoData();
DemoData PurchasingDemoData();

DemoData AllDemoData() {
    DemoData all;
    (void)Add; // each subsystem's demo_<subsystem>.cpp adds its data here: Add(all, ProductDemoData());
    Add(all, SupervisorDemoData());
    Add(all, SupervisorSetupDemoData());
    Add(all, LedgerDemoData());
    Add(all, ProductDemoData());
    Add(all, JobsDemoData());
    Add(all, CustomerDemoData());
    Add(all, WorksheetDemoData());
    Add(all, SalesDemoData());
    Add(all, QuoteDemoData());
    Add(all, ImportDemoData());
    Add(all, PurchasingDemoData());
    StoreJobTotals(all);
    return all;
}

} // namespace tools
