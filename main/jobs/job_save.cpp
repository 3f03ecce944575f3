#include "job_save.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "core/dates.h"
#include "core/formats.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/numbered_files.h"
#include "core/update_lock.h"
#include "core/user_rights.h"
#include "core/screen_seams.h"
#include "job_records.h"
#include "job_slots.h"
#include "platform/table/table.h"
#include "records/job.h"
#include "records/layout.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/task.h"
#include "task_state.h"
#include "temp_task_file.h"

namespace jobs {
namespace {

using namespace job_slots;
using records::Mid;

bool Blank(std::string text) {
    std::replace(text.begin(), text.end(), '\0', ' ');
    return core::Trim(text).empty();
}

void SelectTag(int slot, int tagSlot) {
    table::d4tagSelect(core::DataHandles[static_cast<size_t>(slot)],
                       core::TagHandles[static_cast<size_t>(tagSlot)]);
}

long CurrentRecordNumber(int slot) {
    return table::d4recNoLow(core::DataHandles[static_cast<size_t>(slot)]);
}

void Append(int slot, const std::string& record) {
    core::RecordBuffer = record;
    core::WriteRecord(slot, 0);
}

void ReleaseLock() {
    core::CloseFile(core::kUpdateLockFile);
    core::SetMousePointer(core::vbDefault);
}

void TakeLock() {
    core::LockUpdates();
    core::SetMousePointer(core::vbHourglass);
}

// Deletes every task of the job: the partial key finds the next one until none is left (a
// deleted record leaves the tag at once).
void DeleteStoredTasks(const std::string& jobNumber) {
    SelectTag(kTaskSlot, kTaskJobTag);
    while (core::FindRecord(jobNumber, kTaskSlot) == 0)
        core::DeleteRecord(kTaskSlot);
}

// The finished product a stock-job task makes, and its framed size in prodmore; `task` is the
// task record as written to the Task table.
void UpdateFinishedProduct(const std::string& task, bool updateStockJob, bool finishStockJob) {
    core::WorkRecord = task;
    const std::string code = records::Task.get(task, "PRODCODE");
    SelectTag(kProductSlot, kProductCodeTag);
    std::string pickFace = "   ";
    const std::string component5 = records::Task.get(task, "C5CODE");
    if (!Blank(component5) && core::FindRecord(component5, kProductSlot) == 0)
        pickFace = records::Mid(core::RecordBuffer, records::kProductPickLocation);

    const bool found = core::FindRecord(code, kProductSlot) == 0;
    if (found && !updateStockJob && !finishStockJob) return;
    std::string product = found ? core::RecordBuffer : records::Product.blankRecord();
    const long productNo = found ? CurrentRecordNumber(kProductSlot) : 0;
    records::Product.set(product, "JOBTASK", records::Task.get(task, "JOBNUM") + records::Task.get(task, "TASKNUM"));
    records::Product.set(product, "CODE", code);
    records::Product.set(product, "DESCRIPTIN", records::Task.get(task, "DESCRIPTN"));
    records::Product.set(product, "GROUP", records::Task.get(task, "PRODGRP"));
    records::Product.set(product, "UNITCOST", records::Task.get(task, "COSTEACH"));
    records::Product.set(product, "PRODTYPE", "1");
    records::SetMid(product, records::kProductPickLocation, pickFace);
    if (records::Task.get(task, "FIXEDPRICE") == "#")
        records::Product.set(product, "WSPRICE", records::Task.get(task, "PRICEEX"));
    if (!found) {
        records::Product.set(product, "INVENTORY", "Y");
        records::Product.set(product, "PRICELIST", "Y");
    }
    core::RecordBuffer = product;
    core::WriteRecord(kProductSlot, productNo);

    const bool extended = core::FindRecord(code, kProdmoreSlot) == 0;
    std::string more = extended ? core::RecordBuffer : records::Prodmore.blankRecord();
    const long moreNo = extended ? CurrentRecordNumber(kProdmoreSlot) : 0;
    if (!extended) records::Prodmore.set(more, "CODE", code);
    records::Prodmore.set(more, "DIMMANUF", records::Task.get(task, "FRAMESIZE"));
    core::RecordBuffer = more;
    core::WriteRecord(kProdmoreSlot, moreNo);
}

// The stock pseudo-customer: positions 2-7 read "*STOCK".
std::string StockCustomer() {
    return " " + std::string(records::kStockCustomer) + std::string(493, ' ');
}

// The customer of the job into MasterRecord: the stock pseudo-customer for a stock job, or the
// customer of the search key typed, as the seek left RecordBuffer found or not. False when not found.
bool TakeCustomer(const JobEntries& entries) {
    if (StockCustomerEntered(entries)) {
        core::MasterRecord = StockCustomer();
        return true;
    }
    // The whole key, as the customer box takes it: a shorter text would find another customer.
    const std::string key = core::UpperCase(core::PadRight(entries.customer, 10));
    SelectTag(kCustomerSlot, kSearchKeyTag);
    const bool found = core::FindRecord(key, kCustomerSlot) == 0;
    core::MasterRecord = core::RecordBuffer;
    SelectTag(kCustomerSlot, kCustomerCodeTag);
    return found;
}

// The first `count` tasks of the temp task file, their totals into JobTaskTotals. A stock job's
// reading stops at its first task without a product code, whose place goes into `withoutProduct`.
std::vector<std::string> ReadEnteredTasks(long count, bool stockJob, long& withoutProduct) {
    std::vector<std::string> tasks;
    JobTaskTotals = {};
    for (long k = 1; k <= count; ++k) {
        ReadTask(k);
        AddTaskToTotals(TaskBuffer, JobTaskTotals);
        if (stockJob && Blank(Mid(TaskBuffer, 12, 9))) {
            withoutProduct = k;
            break;
        }
        tasks.push_back(TaskBuffer);
    }
    JobTaskTotals[3] = JobTaskTotals[4] + JobTaskTotals[2];
    return tasks;
}

std::string FinishedJobMessage() {
    return "Job " + JobNumber + " is complete.  It can not be modified!";
}

// What the user chose for the stored job of the number typed (JobNumber).
struct StoredJobChoice {
    bool replace = false; // the stored job (or, `deleting`, whatever is left of it) goes
    bool removeFromWorksheet = false;
};

// The questions about the job of JobNumber, all before the lock: a stored job is replaced (or
// deleted) when the user says so, a number not stored gives way to the next one. Nothing when the
// job is finished (`finished` is then set) or a question was declined.
std::optional<StoredJobChoice> AskAboutStoredJob(bool deleting, const core::Answers& answers,
                                                 bool& finished) {
    StoredJobChoice choice;
    if (core::NumericValue(JobNumber) == 0) return choice;
    if (FindJob(JobNumber, kJobSlot) == 0) {
        const std::string stored = core::RecordBuffer;
        if (JobIsFinished(stored, kInvoiceSlot)) {
            finished = true;
            return std::nullopt;
        }
        const std::string what = deleting ? "delete" : "replace ";
        if (!answers.Yes("About to " + what + " existing Job Details!  Proceed?")) return std::nullopt;
        if (!deleting) choice.removeFromWorksheet = answers.Yes("Remove from Worksheet?");
        choice.replace = true;
    } else if (deleting) {
        // Gone since the check: its tasks are still deleted under the lock.
        choice.replace = true;
    } else if (!answers.Yes("Will Use Next Job Number!  Proceed?")) {
        return std::nullopt;
    }
    return choice;
}

// Under the lock, the stored job of JobNumber read again, as another desk may have invoiced it or
// moved its worksheet since the question, and deleted with its tasks; the worksheet the job keeps
// (blanks when removed from it). Nothing when it was invoiced meanwhile: nothing is deleted. A job
// gone meanwhile is written under its number all the same.
std::optional<std::string> DeleteStoredJob(bool removeFromWorksheet) {
    std::string keptWorksheet(8, ' ');
    if (FindJob(JobNumber, kJobSlot) == 0) {
        const std::string stored = core::RecordBuffer;
        if (JobIsFinished(stored, kInvoiceSlot)) return std::nullopt;
        if (!removeFromWorksheet) keptWorksheet = records::Job.get(stored, "WKSHTNUM");
        core::DeleteRecord(kJobSlot);
    }
    DeleteStoredTasks(JobNumber);
    return keptWorksheet;
}

// The job record of JobNumber as the entries, the customer (MasterRecord) and the task totals make it.
JobHeader BuildJobHeader(const JobEntries& entries, const std::string& keptWorksheet) {
    JobHeader job;
    job.jobNumber = JobNumber;
    const bool stockJob = StockCustomerEntered(entries);
    job.jobType = stockJob ? records::kStockJob : records::kCustomerJob;
    job.taxCode = static_cast<char>('0' + entries.taxCode);
    job.date = JobDate;
    job.dueDate = core::DateToKey(entries.dueDate);
    job.customerCode = Mid(core::MasterRecord, 2, 6);
    job.trade = core::PriceLevel != 0 ? '1' : '0';
    job.discount = entries.discount;
    job.totalCost = JobTaskTotals[1];
    job.totalEx = JobTaskTotals[2];
    job.totalGst = JobTaskTotals[4];
    if (stockJob && entries.finishStockJob) {
        job.worksheetNumber = records::kFinishedStockJob;
        job.invoiceNumber = records::kFinishedStockJob;
    } else {
        job.worksheetNumber = keptWorksheet;
        job.invoiceNumber = std::string(8, ' ');
    }
    return job;
}

// The tasks as the Task table stores them: of JobNumber, numbered by their place, without NULs.
std::vector<std::string> StoredTasks(const std::vector<std::string>& entered) {
    std::vector<std::string> stored;
    for (size_t i = 0; i < entered.size(); ++i) {
        std::string task = entered[i];
        task.resize(records::kTaskRecordLength, ' ');
        task.replace(1, 8, JobNumber);
        task.replace(9, 2, core::ToHex2(std::to_string(i + 1)));
        std::replace(task.begin(), task.end(), '\0', ' ');
        stored.push_back(std::move(task));
    }
    return stored;
}

} // namespace

void AddTaskToTotals(const std::string& task, std::array<double, 7>& totals) {
    const int q = core::ParseInt(Mid(task, 57, 4));
    totals[1] += q * core::FieldVal8(task, 62);
    totals[2] += q * core::FieldVal8(task, 70);
    totals[4] += q * core::FieldVal8(task, 78);
}

bool StockCustomerEntered(const JobEntries& entries) {
    return core::TrimRight(entries.customer).empty() || core::Trim(entries.customer) == records::kStockCustomer;
}

std::string JobRefusal(const JobEntries& e, const JobCheckFacts& f) {
    const bool stock = StockCustomerEntered(e);
    if (stock && f.taskWithoutProduct != 0)
        return "StockJob: Task (" + std::to_string(f.taskWithoutProduct) + ") has NO Product Code!";
    if (!stock && !f.customerFound) return "Customer Not Found!";
    if (core::Trim(e.date).empty() || core::Trim(e.dueDate).empty()) return "You must specify a Valid Date!";
    if (f.taskCount == 0 && !f.shownJobStored) return "No Tasks entered!";
    return {};
}

JobSaveOutcome SaveJob(const JobEntries& entries, const core::Answers& answers) {
    const JobSaveOutcome notSaved;
    if (!core::UserMay(core::UserAction::Save)) return notSaved;
    // Check: every check reads first, then the refusal of them is said.
    const std::string typedNumber = core::ZeroPad(entries.jobNumber, 8);
    JobCheckFacts facts;
    facts.taskCount = TaskCount();
    // Only the job shown, still under its own number, is deleted by emptying its tasks.
    if (facts.taskCount == 0)
        facts.shownJobStored =
            !JobNumber.empty() && JobNumber == typedNumber && FindJob(JobNumber, kJobSlot) == 0;
    if (core::TrimRight(entries.customer).empty() && !answers.Yes("Save this as a Stock Job?"))
        return {JobSaveResult::StockJobDeclined, ""};
    const bool stockJob = StockCustomerEntered(entries);
    facts.customerFound = TakeCustomer(entries);
    const std::vector<std::string> tasks =
        ReadEnteredTasks(facts.taskCount, stockJob, facts.taskWithoutProduct);
    if (std::string refusal = JobRefusal(entries, facts); !refusal.empty())
        return {JobSaveResult::NotSaved, std::move(refusal)};

    // The job number: the questions first, then the lock, taken once.
    const bool deleting = facts.taskCount == 0;
    JobNumber = typedNumber;
    bool finished = false;
    const std::optional<StoredJobChoice> choice = AskAboutStoredJob(deleting, answers, finished);
    if (!choice) return {JobSaveResult::NotSaved, finished ? FinishedJobMessage() : ""};
    TakeLock();
    std::optional<std::string> keptWorksheet = std::string(8, ' ');
    if (choice->replace) {
        keptWorksheet = DeleteStoredJob(choice->removeFromWorksheet);
        if (!keptWorksheet) {
            ReleaseLock();
            return {JobSaveResult::NotSaved, FinishedJobMessage()};
        }
    } else {
        JobNumber = DrawJobNumber(kJobSlot);
        if (JobNumber.empty()) {
            ReleaseLock();
            return notSaved;
        }
    }

    // Build and write; a stock job's tasks then make their finished products.
    if (!deleting) {
        WriteJob(BuildJobHeader(entries, *keptWorksheet), kJobSlot);
        const std::vector<std::string> stored = StoredTasks(tasks);
        for (const std::string& task : stored)
            Append(kTaskSlot, task);
        if (stockJob)
            for (const std::string& task : stored)
                UpdateFinishedProduct(task, entries.updateStockJob, entries.finishStockJob);
    }
    ReleaseLock();
    return {JobSaveResult::Saved, "Job " + JobNumber + " Saved!"};
}

} // namespace jobs
