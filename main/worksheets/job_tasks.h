#pragma once
// The tasks of one job, read along the task table's JOBNUM tag (JOBNUM+TASKNUM) of the worksheet
// screen's slot, so that they come in task-number order.
#include <string>

#include "core/table_access.h"
#include "core/run_state.h"
#include "platform/table/table.h"
#include "records/task.h"

namespace worksheets {

// Calls `visit` with each task record (500 characters) of the job. `visit` must leave the task
// table where it stood.
template <class Visit> void ForEachTask(const std::string& jobNumber, int taskSlot, Visit visit) {
    table::Data4* tasks = core::DataHandles[taskSlot];
    for (int rc = table::d4seek(tasks, jobNumber); rc == 0; rc = table::d4skip(tasks, 1)) {
        std::string task = core::GetRecord(taskSlot);
        if (task.compare(1, jobNumber.size(), jobNumber) != 0) break;
        visit(task);
    }
}

inline int CountTasks(const std::string& jobNumber, int taskSlot) {
    int n = 0;
    ForEachTask(jobNumber, taskSlot, [&n](const std::string&) { ++n; });
    return n;
}

} // namespace worksheets
