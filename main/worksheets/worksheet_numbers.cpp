#include "worksheet_numbers.h"

#include "core/document_counters.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "core/user_rights.h"
#include "platform/table/table.h"
#include "records/job.h"
#include "worksheet_slots.h"

namespace worksheets {

std::string MarkWorksheetJobs(const std::vector<std::string>& jobNumbers) {
    if (!core::UserMay(core::UserAction::Save)) return {};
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

int ReleaseWorksheetJobs(const std::vector<std::string>& jobNumbers) {
    if (!core::UserMay(core::UserAction::Save)) return 0;
    table::Data4* jobs = core::DataHandles[kJobSlot];
    table::d4tagSelect(jobs, core::TagHandles[kJobNumberTagSlot]);
    // A job saved at another desk meanwhile keeps its change: the seek under the lock reads it
    // afresh, and only the worksheet number is written.
    core::LockUpdates();
    int released = 0;
    if (core::IsFileOpen(core::kUpdateLockFile)) {
        for (const std::string& job : jobNumbers) {
            if (core::FindRecord(job, kJobSlot) != 0) continue;
            records::Job.set(core::RecordBuffer, "WKSHTNUM", std::string(8, ' '));
            core::WriteRecord(kJobSlot, table::d4recNoLow(jobs));
            ++released;
        }
    }
    core::CloseFile(core::kUpdateLockFile);
    table::d4tagSelect(jobs, core::TagHandles[kJobSlot]);
    return released;
}

} // namespace worksheets
