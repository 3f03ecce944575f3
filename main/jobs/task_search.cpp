/*
 * Finds tasks of earlier jobs by walking a table in index order, and copies the picked ones onto
 * the end of the temp task file. Each search positions its table, steps forward until the group or
 * job changes or the table ends, and hands a line to the callback for each task that passes. The
 * copy functions run later, from the keys in PickedTasks: they fetch each record again and append
 * it through TaskBuffer, so the temp task file must already be open. Table positions, RecordBuffer
 * and TaskBuffer are shared, and callers find them moved afterwards.
 */
#include "task_search.h"

#include "core/formats.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "job_records.h"
#include "platform/table/table.h"
#include "records/job.h"
#include "records/layout.h"
#include "records/task.h"
#include "task_record.h"
#include "task_state.h"
#include "temp_task_file.h"

namespace jobs {
namespace {

constexpr int kJobSlot = 12;
constexpr int kTaskSlot = 13;
constexpr int kTaskJobTag = 13;
constexpr int kTaskGroupTag = 37;
constexpr int kOldTaskSlot = 15;

using records::Mid;

// r4after means a seek found no match and stopped at the next higher key. It counts as positioned
// here, so the loops must compare the record's own group or job before using it.
bool Positioned(int result) {
    return result == table::r4success || result == table::r4after;
}

void SelectTag(int slot, int tagSlot) {
    table::d4tagSelect(core::DataHandles[static_cast<size_t>(slot)],
                       core::TagHandles[static_cast<size_t>(tagSlot)]);
}

// An empty first text needs no test of its own, because find returns 0 for it. The texts must
// already be in upper case, and they may match anywhere in the record, not just in the
// description.
bool HoldsTexts(const std::string& upperRecord, const std::string& a, const std::string& b) {
    return upperRecord.find(a) != std::string::npos && (b.empty() || upperRecord.find(b) != std::string::npos);
}

// Room for one more task in the temp task file; the message for the screen when the job is full.
bool RoomForTask(TaskCopy& copy) {
    if (TaskCount() < records::kMaxTasks) return true;
    copy.message = "A job holds at most 250 tasks!";
    return false;
}

} // namespace

std::string TaskFoundLine(std::string_view task) {
    const records::Layout& t = records::Task;
    return t.get(task, "PRODGRP") + " " + t.get(task, "PRODCODE") + "  " + t.get(task, "DESCRIPTN") +
           t.get(task, "JOBNUM") + "  " + t.get(task, "TASKNUM");
}

void SearchTasks(const TaskSearchCriteria& criteria, const std::function<void(const std::string& line)>& found) {
    table::Data4* tasks = core::DataHandles[kTaskSlot];
    if (!tasks) return;
    const std::string a = core::UpperCase(criteria.first);
    const std::string b = core::UpperCase(criteria.second);
    const std::string& job = criteria.jobNumber;
    // Comparing as text works because the number is zero-padded to 8 digits. An empty box or
    // "00000000" fails the first half and leaves the search on the group order.
    const bool oneJob = job > "00000000" && job <= "99999999";
    const bool jobTest = core::NumericValue(job) != 0;

    SelectTag(kTaskSlot, kTaskGroupTag);
    int rc;
    if (oneJob) {
        SelectTag(kTaskSlot, kTaskJobTag);
        rc = table::d4seek(tasks, job);
    } else if (criteria.group.empty()) {
        rc = table::d4top(tasks);
    } else {
        // The tag's key is group then job number, so the 4-character group alone lands on the
        // first task of that group.
        rc = table::d4seek(tasks, criteria.group);
    }
    const std::string blankJob(100, ' ');
    for (; Positioned(rc); rc = table::d4skip(tasks, 1)) {
        const std::string task = core::GetRecord(kTaskSlot);
        const std::string jobOfTask = records::Task.get(task, "JOBNUM");
        // Index order keeps a job's tasks together, so the first task of another job ends the
        // walk. The group test below relies on the same thing.
        if (oneJob && jobOfTask != job) break;
        if (!oneJob && !criteria.group.empty() && records::Task.get(task, "PRODGRP") != criteria.group) break;
        if (!HoldsTexts(core::UpperCase(task), a, b)) continue;
        if (jobTest && jobOfTask != job) continue;

        std::string jobRecord;
        if (!criteria.customerCode.empty()) {
            // With a customer filter, a task whose job can't be found is dropped, since its
            // customer is unknown.
            if (FindJob(jobOfTask, kJobSlot) != 0) continue;
            jobRecord = core::RecordBuffer;
            if (records::Job.get(jobRecord, "CUSTCODE") != criteria.customerCode) continue;
        } else if (criteria.notOnWorksheet || criteria.notInvoiced) {
            // Without a customer filter, a job that can't be found reads as blanks. Its worksheet
            // and invoice numbers are then empty, so the task passes both filters.
            jobRecord = FindJob(jobOfTask, kJobSlot) == 0 ? core::RecordBuffer : blankJob;
        }
        if (!jobRecord.empty()) {
            if (criteria.notOnWorksheet && !core::Trim(records::Job.get(jobRecord, "WKSHTNUM")).empty()) continue;
            if (criteria.notInvoiced && !core::Trim(records::Job.get(jobRecord, "INVOICENUM")).empty()) continue;
        }
        found(TaskFoundLine(task));
    }
    SelectTag(kTaskSlot, kTaskJobTag);
}

std::string OldTaskFoundLine(std::string_view task, long recordNo) {
    const records::Layout& t = records::Task;
    return t.get(task, "PRODGRP") + " " + t.get(task, "DESCRIPTN") + "  " + t.get(task, "C1CODE") + "   " +
           Mid(task, 3, 6) + "   " + core::RightAlignNum(std::to_string(recordNo), 8);
}

void SearchOldTasks(const std::string& first, const std::string& second, const std::string& group,
                    const std::string& oldJobNumber, const std::function<void(const std::string& line)>& found) {
    table::Data4* old = core::DataHandles[kOldTaskSlot];
    if (!old) return;
    const std::string a = core::UpperCase(first);
    const std::string b = core::UpperCase(second);
    const bool jobTest = core::NumericValue(oldJobNumber) != 0;
    // No tag is selected here: the group seek and the break below need the table to be in group
    // order already.
    int rc = group.empty() ? table::d4top(old) : table::d4seek(old, group);
    for (; Positioned(rc); rc = table::d4skip(old, 1)) {
        const std::string task = core::GetRecord(kOldTaskSlot);
        if (!group.empty() && records::Task.get(task, "PRODGRP") != group) break;
        if (!HoldsTexts(core::UpperCase(task), a, b)) continue;
        if (jobTest && Mid(task, 3, 6) != oldJobNumber) continue;
        found(OldTaskFoundLine(task, table::d4recNoLow(old)));
    }
}

TaskCopy CopyPickedTasks() {
    TaskCopy copy;
    for (int i = 1; i <= PickedTaskCount; ++i) {
        if (core::FindRecord(PickedTasks[static_cast<size_t>(i)], kTaskSlot) != 0) continue;
        std::string task = core::RecordBuffer;
        ConvertTaskToPriceLevel(task);
        // The count is read from the file before each append, so tasks already in the job use up
        // room too. With 249 there and three picks, the first is copied, the second sets the
        // message and ends the loop, and copied is 1.
        if (!RoomForTask(copy)) break;
        TaskBuffer = task;
        AppendTask();
        ++copy.copied;
    }
    return copy;
}

TaskCopy CopyPickedOldTasks() {
    TaskCopy copy;
    table::Data4* old = core::DataHandles[kOldTaskSlot];
    if (!old) return copy;
    for (int i = 1; i <= PickedTaskCount; ++i) {
        const long recordNo = static_cast<long>(core::NumericValue(PickedTasks[static_cast<size_t>(i)]));
        // The range is checked before d4go, so a pick that gives 0 or a number past the table's
        // end is passed over and the remaining picks still copy.
        if (recordNo < 1 || recordNo > table::d4recCount(old) || table::d4go(old, recordNo) != table::r4success)
            continue;
        if (!RoomForTask(copy)) break;
        TaskBuffer = core::GetRecord(kOldTaskSlot);
        AppendTask();
        ++copy.copied;
    }
    return copy;
}

} // namespace jobs
