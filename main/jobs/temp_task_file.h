#pragma once
// The temp task file: the per-user random file of 500-character task records (record k is task
// k) that holds the tasks of the job being edited, open as file number 4 under TaskFileName.
#include <string>
#include <vector>

namespace jobs {

inline constexpr int kTaskFile = 4;

// Creates "Task" + UserId + n + ".tsk" in the data folder for the smallest n from 0 for which no
// file of that name exists in any letter case, and opens it as file 4. The file is created
// exclusively, so two desks of one user never share one; a leftover file is skipped, never
// reused. False (after the message, with the program ended) when no file can be created.
bool CreateTaskFile();

// Number of whole task records in the file.
long TaskCount();

// Record k into TaskBuffer; a record never written reads as 500 NULs.
void ReadTask(long k);
// Every record of the file in order, TaskBuffer left as it is; none when no file is open.
std::vector<std::string> TaskFileRecords();
// TaskBuffer (blank-padded to 500) as record k.
void WriteTask(long k);
// TaskBuffer as record TaskCount() + 1.
void AppendTask();

// Empties the file, then copies the tasks of `jobNumber` from the Task table of `taskSlot` (its
// JOBNUM tag is selected) as records 1, 2, 3 ... in task-number order. Leaves TaskBuffer and
// RecordBuffer at the last task copied.
void LoadJobTasks(const std::string& jobNumber, int taskSlot);

// Removes record j; the records after it move up by one.
void DeleteTask(long j);

// Leaves the file empty under the same name.
void EmptyTaskFile();

// Closes and deletes the file; TaskFileName becomes empty.
void RemoveTaskFile();

} // namespace jobs
