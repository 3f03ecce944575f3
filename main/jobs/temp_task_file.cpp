/*
 * Keeps the tasks of the job being edited in a file of fixed-length records, with TaskBuffer
 * carrying one record at a time between callers and disk. CreateTaskFile comes first, because it
 * sets TaskFileName and opens the file number the rest work on; RemoveTaskFile ends the cycle. A
 * task's number is its position and the count comes from the file length, so no separate counter
 * has to be kept in step. Emptying and deleting close the file, change it on disk and open it
 * again. Failures to open or replace it go to EndAfterFailure.
 */
#include "temp_task_file.h"

#include <cerrno>
#include <filesystem>

#include "core/numbered_files.h"
#include "core/run_failures.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "platform/table/file_io.h"
#include "platform/table/table.h"
#include "records/task.h"
#include "task_state.h"

namespace jobs {
namespace {

constexpr int kCopyFile = 5;
constexpr long kRecordLength = records::kTaskRecordLength;

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool OpenTaskFile() {
    if (core::OpenRandomFile(kTaskFile, TaskFileName, kRecordLength)) return true;
    // errno is saved first, because building the message makes further calls that could change it.
    const int error = errno;
    core::EndAfterFailure("Could Not Open " + std::filesystem::path(TaskFileName).filename().string() +
                          core::FileFailureCause(TaskFileName, error));
    return false;
}

// The name up to and including its "." followed by "tmp".
std::string CopyName(const std::string& name) {
    // "TaskAB0.tsk" becomes "TaskAB0.tmp" in the same folder, which lets DeleteTask rename the
    // copy over the original.
    const size_t dot = name.rfind('.');
    return (dot == std::string::npos ? name + "." : name.substr(0, dot + 1)) + "tmp";
}

} // namespace

bool CreateTaskFile() {
    const table::FileOps& io = table::Io();
    for (int n = 0;; ++n) {
        const std::string name = "Task" + core::UserId + std::to_string(n) + ".tsk";
        if (Exists(table::ResolveDataFile(core::DataFolder, name))) continue;
        const std::string path = core::DataFolder + name;
        // O_EXCL: of two desks that found the same name free, only one creates it.
        const int fd = io.open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            core::EndAfterFailure("Could Not Open " + name + core::FileFailureCause(path, errno));
            return false;
        }
        // Creating the file only claims the name. OpenTaskFile opens it again under file number 4.
        io.close(fd);
        TaskFileName = path;
        return OpenTaskFile();
    }
}

long TaskCount() {
    // Whole-number division leaves out a partial record at the end: 1,200 bytes count as 2
    // records.
    return core::FileLength(kTaskFile) / kRecordLength;
}

void ReadTask(long k) {
    TaskBuffer = core::ReadFileRecord(kTaskFile, k);
}

std::vector<std::string> TaskFileRecords() {
    std::vector<std::string> records;
    if (!core::IsFileOpen(kTaskFile)) return records;
    for (long k = 1, count = TaskCount(); k <= count; ++k)
        records.push_back(core::ReadFileRecord(kTaskFile, k));
    return records;
}

void WriteTask(long k) {
    std::string record = TaskBuffer.substr(0, kRecordLength);
    // Each record must fill exactly 500 characters, or the length would no longer give the count.
    // The padding is done on a copy, so TaskBuffer keeps its own length.
    record.resize(kRecordLength, ' ');
    core::WriteFileRecord(kTaskFile, k, record);
}

void AppendTask() {
    WriteTask(TaskCount() + 1);
}

void LoadJobTasks(const std::string& jobNumber, int taskSlot) {
    EmptyTaskFile();
    table::Data4* tasks = core::DataHandles[static_cast<size_t>(taskSlot)];
    table::d4tagSelect(tasks, table::d4tag(tasks, "JOBNUM"));
    long k = 0;
    // FindRecord leaves the job's first task in RecordBuffer. Character 0 is the deletion mark, so
    // the job number is compared from character 1, and the first task of another job ends the
    // copy.
    for (int rc = core::FindRecord(jobNumber, taskSlot);
         rc == 0 && core::RecordBuffer.substr(1, 8) == jobNumber;) {
        TaskBuffer = core::RecordBuffer;
        WriteTask(++k);
        rc = table::d4skip(tasks, 1);
        // RecordBuffer is refreshed only after a successful skip, so at the end of the table it
        // still holds the last task copied.
        if (rc == 0) core::RecordBuffer = core::GetRecord(taskSlot);
    }
}

void DeleteTask(long j) {
    const std::string copyPath = CopyName(TaskFileName);
    const long count = TaskCount();
    // A copy left by an earlier crash must not lend its records to this one.
    table::Io().unlink(copyPath.c_str());
    if (!core::OpenRandomFile(kCopyFile, copyPath, kRecordLength)) {
        const int error = errno;
        core::EndAfterFailure("Could Not Open " + std::filesystem::path(copyPath).filename().string() +
                              core::FileFailureCause(copyPath, error));
        return;
    }
    long to = 0;
    for (long k = 1; k <= count; ++k) {
        // With three records and j = 2, record 1 stays 1 and record 3 becomes 2. A j outside
        // 1..count leaves out nothing.
        if (k == j) continue;
        core::WriteFileRecord(kCopyFile, ++to, core::ReadFileRecord(kTaskFile, k));
    }
    core::CloseFile(kCopyFile);
    // File number 4 would otherwise stay attached to the replaced file, so it is closed before the
    // rename and opened again by name afterwards.
    core::CloseFile(kTaskFile);
    // The rename replaces the task file in one step, so a crash leaves the one or the other whole.
    if (table::Io().rename(copyPath.c_str(), TaskFileName.c_str()) != 0) {
        core::EndAfterFailure(core::CouldNotWriteTo(std::filesystem::path(TaskFileName).filename().string()));
        return;
    }
    OpenTaskFile();
}

void EmptyTaskFile() {
    core::CloseFile(kTaskFile);
    // Cut, not deleted and made again: the name never looks free to another desk of this user.
    const int fd = table::Io().open(TaskFileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd >= 0) table::Io().close(fd);
    OpenTaskFile();
}

void RemoveTaskFile() {
    core::CloseFile(kTaskFile);
    table::Io().unlink(TaskFileName.c_str());
    TaskFileName.clear();
}

} // namespace jobs
