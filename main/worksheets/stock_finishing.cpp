#include "stock_finishing.h"

#include <array>
#include <utility>

#include "core/formats.h"
#include "core/ledger_posting.h"
#include "core/message_answers.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "core/user_rights.h"
#include "job_tasks.h"
#include "main/jobs/task_costing.h"
#include "main/jobs/task_record.h"
#include "main/jobs/task_state.h"
#include "platform/table/table.h"
#include "records/job.h"
#include "records/product.h"
#include "records/task.h"
#include "worksheet_lookups.h"
#include "worksheet_slots.h"

namespace worksheets {
namespace {

// The costing elements that consume stock, with where the task keeps their product codes.
struct Consumed {
    int element;
    int position;
};
constexpr std::array<Consumed, 14> kConsumed = {{{1, 86},
                                                 {2, records::TaskMattPosition(1)},
                                                 {3, records::TaskMattPosition(2)},
                                                 {4, records::TaskMattPosition(3)},
                                                 {5, 194},
                                                 {6, records::TaskMouldingPosition(1)},
                                                 {7, records::TaskMouldingPosition(2)},
                                                 {8, records::TaskMouldingPosition(3)},
                                                 {9, records::TaskMouldingPosition(4)},
                                                 {10, 292},
                                                 {11, records::TaskFilletPosition(1)},
                                                 {12, records::TaskFilletPosition(2)},
                                                 {13, 337},
                                                 {14, 354}}};

table::Data4* Jobs() {
    return core::DataHandles[kJobSlot];
}

// Moves the stock of the product in RecordBuffer by `change` and writes it back: the record was
// just read under the update lock, so a figure moved at another desk is kept.
void ChangeStock(double change) {
    const double stock = core::NumericValue(records::Product.get(core::RecordBuffer, "CURSTOCK"));
    records::Product.set(core::RecordBuffer, "CURSTOCK", core::FormatMoney(stock + change, 8));
}

void WriteProduct() {
    core::WriteRecord(kProductSlot, table::d4recNoLow(core::DataHandles[kProductSlot]));
}

// Books one task; returns its component value and adds its finished value to `finished`. The first
// frame formula fault of the run's costing goes into `formulaFault`.
double FinishTask(const std::string& task, double& finished, std::string& formulaFault) {
    // The task finished here is no task of a job screen.
    jobs::LoadTaskComponents(task, 0);
    if (std::string fault = jobs::CostTask(); formulaFault.empty()) formulaFault = std::move(fault);
    const double q = core::NumericValue(records::Task.get(task, "QTY"));

    const std::string product = records::Task.get(task, "PRODCODE");
    if (FindProduct(product)) {
        finished += q * core::NumericValue(records::Product.get(core::RecordBuffer, "UNITCOST"));
        ChangeStock(q);
        const std::string price = records::Task.get(task, "PRICEEX");
        if (!IsBlank(price)) records::Product.set(core::RecordBuffer, "WSPRICE", price);
        WriteProduct();
    }

    double used = 0.0;
    for (const Consumed& c : kConsumed) {
        if (!FindProduct(Mid(task, c.position, 9))) continue;
        const double unitCost = core::NumericValue(records::Product.get(core::RecordBuffer, "UNITCOST"));
        double usage = q;
        double value = q * unitCost;
        if (c.element != 1) {
            value = q * jobs::TaskElements[static_cast<size_t>(c.element)].CompMaterial;
            usage = unitCost != 0.0 ? value / unitCost : 0.0;
        }
        ChangeStock(-usage);
        WriteProduct();
        used += value;
    }
    return used;
}

} // namespace

StockFinishing FinishStockJobs(const std::vector<std::string>& jobNumbers) {
    StockFinishing run;
    if (!core::UserMay(core::UserAction::Save)) {
        run.refused = true;
        return run;
    }
    core::LockUpdates();
    if (!core::IsFileOpen(core::kUpdateLockFile)) return run; // the program has ended
    core::SetMousePointer(core::vbHourglass);
    // A frame formula fault of the costing is told once the lock is released.
    std::string formulaFault;
    table::d4tagSelect(Jobs(), core::TagHandles[kJobNumberTagSlot]);
    for (const std::string& number : jobNumbers) {
        if (core::FindRecord(number, kJobSlot) != 0) continue;
        const std::string& job = core::RecordBuffer;
        if (records::Job.get(job, "JOBTYPE")[0] != records::kStockJob) continue;
        // Finished at another desk since the list was made: its stock is booked already.
        if (!IsBlank(records::Job.get(job, "INVOICENUM"))) continue;

        double used = 0.0;
        ForEachTask(number, kTaskSlot, [&](const std::string& task) {
            used += FinishTask(task, run.finishedValue, formulaFault);
        });
        run.componentValue += used;

        if (core::FindRecord(number, kJobSlot) != 0) continue;
        // The cost of the stock this job used.
        records::Job.set(core::RecordBuffer, "INVOICENUM", core::FormatMoney(used, 8));
        core::WriteRecord(kJobSlot, table::d4recNoLow(Jobs()));
        ++run.jobsFinished;
    }
    table::d4tagSelect(Jobs(), core::TagHandles[kJobSlot]);

    const double change = run.finishedValue - run.componentValue;
    core::PostToLedger("2160", core::Today, kGenledSlot, change);
    core::PostToLedger("4910", core::Today, kGenledSlot, change);
    core::CloseFile(core::kUpdateLockFile);
    core::SetMousePointer(core::vbDefault);
    run.formulaFault = formulaFault;
    return run;
}

} // namespace worksheets
