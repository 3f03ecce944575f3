/*
 * Finds, numbers, lays out and stores job records through the shared RecordBuffer. A seek fills
 * that buffer, so the finished test and the number draw put back what it held, while WriteJob
 * overwrites it. FindJob does the lookup by number, and the draw relies on it to pass over numbers
 * already taken.
 */
#include "job_records.h"

#include "core/document_counters.h"
#include "core/formats.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "platform/table/table.h"
#include "records/invoice.h"
#include "records/job.h"

namespace jobs {
namespace {

constexpr int kJobCounter = 2;

} // namespace

int FindJob(std::string_view jobNumber, int jobSlot) {
    table::Data4* jobs = core::DataHandles[static_cast<size_t>(jobSlot)];
    table::d4tagSelect(jobs, table::d4tag(jobs, "JOBNUM"));
    return core::FindRecord(jobNumber, jobSlot);
}

bool JobIsFinished(std::string_view jobRecord, int invoiceSlot) {
    const std::string invoiceNumber = records::Job.get(jobRecord, "INVOICENUM");
    if (core::Trim(invoiceNumber).empty()) return false;
    if (invoiceNumber == records::kFinishedStockJob || invoiceNumber.find('.') != std::string::npos)
        return true;
    const std::string kept = core::RecordBuffer;
    bool finished = true;
    if (core::FindRecord(invoiceNumber, invoiceSlot) == 0)
        finished = records::Invoice.get(core::RecordBuffer, "UNFINISHED") != "1";
    core::RecordBuffer = kept;
    return finished;
}

std::string DrawJobNumber(int jobSlot) {
    const std::string kept = core::RecordBuffer;
    std::string number;
    do {
        // An empty number ends the loop before FindJob is asked for it. If a drawn number, say
        // 00000123, is already stored, the counter is drawn again.
        number = core::NextNumber(kJobCounter, 1);
    } while (!number.empty() && FindJob(number, jobSlot) == 0);
    core::RecordBuffer = kept;
    return number;
}

std::string JobRecordText(const JobHeader& j) {
    using core::PadRight;
    // One leading character puts the job number at position 1. The fields up to the trade flag end
    // at 34, and six more of 8 make 82.
    return " " + PadRight(j.jobNumber, 8) + j.jobType + j.taxCode + PadRight(j.date, 8) +
           PadRight(j.dueDate, 8) + PadRight(j.customerCode, 6) + j.trade + PadRight(j.discount, 8) +
           core::FormatMoney(j.totalCost, 8) + core::FormatMoney(j.totalEx, 8) +
           core::FormatMoney(j.totalGst, 8) + PadRight(j.worksheetNumber, 8) + PadRight(j.invoiceNumber, 8);
}

void WriteJob(const JobHeader& job, int jobSlot) {
    core::RecordBuffer = JobRecordText(job);
    core::WriteRecord(jobSlot, 0);
}

} // namespace jobs
