/*
 * Collects manufactured products into one open job, whose number is kept in a small file between
 * calls. AddToStockJob checks the product, takes the current job or starts another, then raises
 * the quantity of an existing task or copies the product's template task. The steps pass records
 * through core::RecordBuffer, so each lookup replaces what the one before it left there. They also
 * share the Task table's selected tag, which has to suit the key being sought.
 */
#include "stock_job.h"

#include "core/formats.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "main/jobs/job_records.h"
#include "platform/table/file_io.h"
#include "platform/table/folder_files.h"
#include "platform/table/resolve_data_file.h"
#include "platform/table/table.h"
#include "records/job.h"
#include "records/product.h"
#include "records/task.h"

namespace sales {
namespace {

constexpr int kProductSlot = 2;
constexpr int kJobSlot = 12;
constexpr int kTaskSlot = 13;
constexpr int kTaskJobTag = 13;
constexpr int kTaskProductTag = 38;

constexpr const char* kStockJobFile = "NextJob.dat";

std::string StockJobPath() {
    return table::ResolveDataFile(core::DataFolder, kStockJobFile);
}

table::Data4* Tasks() {
    return core::DataHandles[kTaskSlot];
}

void SelectTaskTag(int tagSlot) {
    table::d4tagSelect(Tasks(), core::TagHandles[static_cast<size_t>(tagSlot)]);
}

// The job named by NextJob.dat while it is still off every worksheet; empty otherwise.
std::string CurrentStockJob() {
    const std::string number = CurrentStockJobText();
    // FindJob leaves the job's record in RecordBuffer, where the worksheet number is read next.
    if (number.empty() || jobs::FindJob(number, kJobSlot) != 0) return "";
    if (!core::Trim(records::Job.get(core::RecordBuffer, "WKSHTNUM")).empty()) return "";
    return number;
}

namespace {

// Through the table layer's I/O, so that an update rolled back puts the number before it back.
void WriteStockJobNumber(const std::string& number) {
    const std::string text = number + "\r\n";
    const int fd = table::Io().open(StockJobPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return;
    table::WriteAt(fd, text.data(), text.size(), 0);
    table::Io().close(fd);
}

} // namespace

std::string StartStockJob() {
    const std::string number = jobs::DrawJobNumber(kJobSlot);
    // Without a number neither the file nor the Job table is touched.
    if (number.empty()) return "";
    WriteStockJobNumber(number);
    // A stock job carries no discount, totals, worksheet or invoice until the workshop finishes it.
    core::RecordBuffer = " " + number + records::kStockJob + "0" + core::Today + core::Today +
                         records::kStockCustomer + "0" + std::string(48, ' ');
    core::WriteRecord(kJobSlot, 0);
    return number;
}

int CountTasks(const std::string& job) {
    SelectTaskTag(kTaskJobTag);
    int count = 0;
    // The JOBNUM tag keeps a job's tasks together, so the count ends at the first task of another
    // job or at the end of the table.
    for (int rc = table::d4seek(Tasks(), job);
         rc == 0 && records::Task.get(table::d4recordLow(Tasks()), "JOBNUM") == job;
         rc = table::d4skip(Tasks(), 1))
        ++count;
    return count;
}

} // namespace

std::string CurrentStockJobText() {
    // A job number and its line end.
    constexpr size_t kMostBytes = 4096;
    std::string line;
    if (table::ReadWholeFile(StockJobPath(), line, kMostBytes) != table::WholeFile::Read) return "";
    // Cuts the line end off: "00000123\r\n" gives "00000123".
    if (const size_t end = line.find_first_of("\r\n"); end != std::string::npos) line.resize(end);
    return line;
}

void ForgetStockJob() {
    table::Io().unlink(StockJobPath().c_str());
}

std::string AddToStockJob(std::string_view line) {
    // Padding lets a short line yield blanks, where substr would throw for a start past the end.
    const std::string padded = core::PadRight(line, 22);
    const std::string code = padded.substr(9, 9);
    const int quantity = core::ParseInt(padded.substr(18, 4));
    if (core::FindRecord(code, kProductSlot) != 0) return "";
    const std::string product = core::RecordBuffer;
    if (records::Product.get(product, "PRODTYPE") != "1") return "";
    const std::string templateKey =
        records::Mid(product, records::kProductJob) + records::Mid(product, records::kProductTask);

    std::string job = CurrentStockJob();
    bool added = false;
    int tasks = 0;
    if (!job.empty()) {
        SelectTaskTag(kTaskProductTag);
        // The key on this tag is the product code followed by the job number, so the same product
        // in another job does not match.
        if (core::FindRecord(code + job, kTaskSlot) == 0) {
            const int stored = core::ParseInt(records::Task.get(core::RecordBuffer, "QTY"));
            records::Task.set(core::RecordBuffer, "QTY",
                              core::RightAlignNum(std::to_string(stored + quantity), 4));
            // Rewrites the task just found, so it has to come before CountTasks moves the table's
            // position. A stored 3 and a sold 2 leave "   5".
            core::WriteRecord(kTaskSlot, table::d4recNoLow(Tasks()));
            added = true;
        }
        tasks = CountTasks(job);
    } else {
        job = StartStockJob();
        if (job.empty()) return "";
    }

    if (!added) {
        // A job just started has not been through CountTasks, so the tag is selected here for both
        // paths.
        SelectTaskTag(kTaskJobTag);
        // A blank template names no task; it must not match a task whose key is blank.
        if (!core::Trim(templateKey).empty() && core::FindRecord(templateKey, kTaskSlot) == 0) {
            // The template is in RecordBuffer. Only the copy is changed, and writing it as record
            // 0 adds a new task and leaves the template as it was.
            records::Task.set(core::RecordBuffer, "JOBNUM", job);
            // With two tasks counted the copy becomes number 3; in a new job it becomes number 1.
            records::Task.set(core::RecordBuffer, "TASKNUM", core::ToHex2(std::to_string(tasks + 1)));
            records::Task.set(core::RecordBuffer, "QTY", core::RightAlignNum(std::to_string(quantity), 4));
            core::WriteRecord(kTaskSlot, 0);
        }
    }
    return job;
}

} // namespace sales
