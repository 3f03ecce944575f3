#pragma once
// Finding tasks of earlier jobs and copying them into the job being edited. The task search walks
// the Task table of slot 13 (JOBNUM in tag slot 13, GROUP = PRODGRP+JOBNUM in tag slot 37), with
// the Job table of slot 12 for the customer and worksheet/invoice filters; the old-task search
// walks oTask in slot 15 along its GROUP tag. Neither writes a record.
#include <functional>
#include <string>
#include <string_view>

namespace jobs {

struct TaskSearchCriteria {
    std::string first;        // "Contains", as typed
    std::string second;       // "and", as typed
    std::string group;        // 4-character group number; empty for all groups
    std::string jobNumber;    // the job number box, zero-padded
    std::string customerCode; // only tasks of this customer's jobs; empty for all
    bool notOnWorksheet = false;
    bool notInvoiced = false;
};

// The found-list line of a task record (60 characters): group, code, description, job, task.
std::string TaskFoundLine(std::string_view task);

// Hands the found line of every task that meets the criteria, in group order (or task order of
// one job when a job number is given); selects the JOBNUM tag of slot 13 again at the end.
void SearchTasks(const TaskSearchCriteria& criteria, const std::function<void(const std::string& line)>& found);

// The found-list line of an old task (68 characters), ending in its record number.
std::string OldTaskFoundLine(std::string_view task, long recordNo);

// As SearchTasks over oTask: `oldJobNumber` (6 digits, "000000" for any) stands in for the job
// number and customer tests.
void SearchOldTasks(const std::string& first, const std::string& second, const std::string& group,
                    const std::string& oldJobNumber, const std::function<void(const std::string& line)>& found);

// Appends the tasks named by PickedTasks (job and task number) to the temp task file, each
// priced at CustomerPriceLevel: a task of the other level converts by its group's trade markup
// (ProdGrp in slot 3). Tasks gone from the table are left out; the job stops at its 250th task.
struct TaskCopy {
    int copied = 0;
    std::string message; // "A job holds at most 250 tasks!" when the job filled up, for the screen
};
TaskCopy CopyPickedTasks();

// Appends the oTask records (slot 15) whose record numbers PickedTasks holds, unchanged; record
// numbers that do not exist are left out. Stops at the 250th task as CopyPickedTasks.
TaskCopy CopyPickedOldTasks();

} // namespace jobs
