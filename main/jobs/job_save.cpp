#include "job_save.h"

#include <algorithm>

#include "core/dates.h"
#include "core/formats.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/numbered_files.h"
#include "core/update_lock.h"
#include "core/user_rights.h"
#include "job_records.h"
#include "job_slots.h"
#include "platform/table/table.h"
#include "platform/ui/app.h"
#include "platform/ui/dialogs.h"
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
    core::LastResult = static_cast<std::int16_t>(table::d4tagSelect(core::DataHandles[static_cast<size_t>(slot)],
                                                                    core::TagHandles[static_cast<size_t>(tagSlot)]));
}

long CurrentRecordNumber(int slot) {
    return table::d4recNoLow(core::DataHandles[static_cast<size_t>(slot)]);
}

void ReleaseLock() {
    core::CloseFile(core::kUpdateLockFile);
    ui::SetMousePointer(ui::vbDefault);
}

void TakeLock() {
    core::LockUpdates();
    ui::SetMousePointer(ui::vbHourglass);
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

} // namespace

void AddTaskToTotals(const std::string& task, std::array<double, 7>& totals) {
    const int q = core::ParseInt(Mid(task, 57, 4));
    totals[1] += q * core::FieldVal8(task, 62);
    totals[2] += q * core::FieldVal8(task, 70);
    totals[4] += q * core::FieldVal8(task, 78);
}

JobSaveResult SaveJob(const JobEntries& entries) {
    if (!core::UserMay(core::UserAction::Save)) return JobSaveResult::NotSaved;
    // A. Checks: the last failing one is shown.
    std::string message;
    const long n = TaskCount();
    const std::string typedNumber = core::ZeroPad(entries.jobNumber, 8);
    bool deleteMode = false;
    if (n == 0) {
        // Only the job shown, still under its own number, is deleted by emptying its tasks.
        if (!JobNumber.empty() && JobNumber == typedNumber && FindJob(JobNumber, kJobSlot) == 0)
            deleteMode = true;
        else
            message = "No Tasks entered!";
    }
    if (core::Trim(entries.date).empty() || core::Trim(entries.dueDate).empty())
        message = "You must specify a Valid Date!";

    StockJobFlag = 0;
    if (core::TrimRight(entries.customer).empty()) {
        if (ui::MsgBox("Save this as a Stock Job?", ui::vbYesNo) != ui::vbYes) return JobSaveResult::StockJobDeclined;
        StockJobFlag = 1;
        core::MasterRecord = StockCustomer();
    } else if (core::Trim(entries.customer) == records::kStockCustomer) {
        StockJobFlag = 1;
        core::MasterRecord = StockCustomer();
    } else {
        // The whole key, as the customer box takes it: a shorter text would find another customer.
        const std::string key = core::UpperCase(core::PadRight(entries.customer, 10));
        SelectTag(kCustomerSlot, kSearchKeyTag);
        const bool found = core::FindRecord(key, kCustomerSlot) == 0;
        core::MasterRecord = core::RecordBuffer;
        SelectTag(kCustomerSlot, kCustomerCodeTag);
        if (!found) message = "Customer Not Found!";
    }

    JobTaskTotals = {};
    for (long k = 1; k <= n; ++k) {
        ReadTask(k);
        AddTaskToTotals(TaskBuffer, JobTaskTotals);
        if (StockJobFlag == 1 && Blank(Mid(TaskBuffer, 12, 9))) {
            message = "StockJob: Task (" + std::to_string(k) + ") has NO Product Code!";
            break;
        }
    }
    JobTaskTotals[3] = JobTaskTotals[4] + JobTaskTotals[2];
    if (!message.empty()) {
        ui::MsgBox(message);
        return JobSaveResult::NotSaved;
    }

    // B. The job number. The questions come first; the lock is taken once, after them.
    const std::string dueDate = core::DateToKey(entries.dueDate);
    JobNumber = typedNumber;
    bool newJob = core::NumericValue(JobNumber) == 0;
    bool replace = false;
    bool removeFromWorksheet = false;
    if (!newJob) {
        if (FindJob(JobNumber, kJobSlot) == 0) {
            const std::string stored = core::RecordBuffer;
            if (JobIsFinished(stored, kInvoiceSlot)) {
                ui::MsgBox("Job " + JobNumber + " is complete.  It can not be modified!");
                return JobSaveResult::NotSaved;
            }
            const std::string what = deleteMode ? "delete" : "replace ";
            if (ui::MsgBox("About to " + what + " existing Job Details!  Proceed?", ui::vbYesNo) != ui::vbYes)
                return JobSaveResult::NotSaved;
            if (!deleteMode) removeFromWorksheet = ui::MsgBox("Remove from Worksheet?", ui::vbYesNo) == ui::vbYes;
            replace = true;
        } else if (deleteMode) {
            // Gone since the check: its tasks are still deleted under the lock.
            replace = true;
        } else {
            if (ui::MsgBox("Will Use Next Job Number!  Proceed?", ui::vbYesNo) != ui::vbYes)
                return JobSaveResult::NotSaved;
            newJob = true;
        }
    }

    TakeLock();
    std::string keptWorksheet(8, ' ');
    if (replace) {
        // Read again under the lock: another desk may have invoiced the job or moved its worksheet
        // since the question. A job gone meanwhile is written under its number all the same.
        if (FindJob(JobNumber, kJobSlot) == 0) {
            const std::string stored = core::RecordBuffer;
            if (JobIsFinished(stored, kInvoiceSlot)) {
                ReleaseLock();
                ui::MsgBox("Job " + JobNumber + " is complete.  It can not be modified!");
                return JobSaveResult::NotSaved;
            }
            if (!removeFromWorksheet) keptWorksheet = records::Job.get(stored, "WKSHTNUM");
            core::DeleteRecord(kJobSlot);
        }
        DeleteStoredTasks(JobNumber);
    } else {
        JobNumber = DrawJobNumber(kJobSlot);
        if (JobNumber.empty()) {
            ReleaseLock();
            return JobSaveResult::NotSaved;
        }
    }

    // C. Writing.
    if (!deleteMode) {
        core::GstFree = entries.taxCode;
        JobHeader job;
        job.jobNumber = JobNumber;
        job.jobType = StockJobFlag == 1 ? records::kStockJob : records::kCustomerJob;
        job.taxCode = static_cast<char>('0' + core::GstFree);
        job.date = JobDate;
        job.dueDate = dueDate;
        job.customerCode = Mid(core::MasterRecord, 2, 6);
        job.trade = core::PriceLevel != 0 ? '1' : '0';
        job.discount = entries.discount;
        job.totalCost = JobTaskTotals[1];
        job.totalEx = JobTaskTotals[2];
        job.totalGst = JobTaskTotals[4];
        if (StockJobFlag == 1 && entries.finishStockJob) {
            job.worksheetNumber = records::kFinishedStockJob;
            job.invoiceNumber = records::kFinishedStockJob;
        } else {
            job.worksheetNumber = keptWorksheet;
            job.invoiceNumber = std::string(8, ' ');
        }
        WriteJob(job, kJobSlot);

        for (long k = 1; k <= n; ++k) {
            ReadTask(k);
            std::string task = TaskBuffer;
            task.resize(records::kTaskRecordLength, ' ');
            task.replace(1, 8, JobNumber);
            task.replace(9, 2, core::ToHex2(std::to_string(k)));
            std::replace(task.begin(), task.end(), '\0', ' ');
            core::RecordBuffer = task;
            core::WriteRecord(kTaskSlot, 0);
            if (StockJobFlag == 1) UpdateFinishedProduct(task, entries.updateStockJob, entries.finishStockJob);
        }
    }
    ReleaseLock();
    ui::MsgBox("Job " + JobNumber + " Saved!");
    return JobSaveResult::Saved;
}

} // namespace jobs
