#include "worksheet_numbers.h"

#include "core/document_counters.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "platform/table/table.h"
#include "records/job.h"
#include "worksheet_slots.h"

namespace worksheets {

std::string MarkWorksheetJobs(const std::vector<std::string>& jobNumbers) {
    table::Data4* jobs = core::DataHandles[kJobSlot];
    table::d4tagSelect(jobs, core::TagHandles[kJobNumberTagSlot]);
    // Another desk may draw a worksheet number at the same moment: the counter is safe only
    // under the lock.
    core::LockUpdates();
    const std::string number = core::IsFileOpen(core::kUpdateLockFile) ? core::NextNumber(3, 1) : std::string();
    if (!number.empty()) {
        for (const std::string& job : jobNumbers) {
            // A seek that misses stands on another job: that one must not get the number.
            if (core::FindRecord(job, kJobSlot) != 0) continue;
            records::Job.set(core::RecordBuffer, "WKSHTNUM", number);
            core::WriteRecord(kJobSlot, table::d4recNoLow(jobs));
        }
    }
    core::CloseFile(core::kUpdateLockFile);
    table::d4tagSelect(jobs, core::TagHandles[kJobSlot]);
    return number;
}

} // namespace worksheets
