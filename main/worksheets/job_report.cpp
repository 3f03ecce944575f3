/*
 * Writes the job report: a heading, one line for each job that passes the chosen filters, its
 * tasks if wanted, and the totals. OpenJobReportTables must have succeeded first, because the
 * other functions work through the shared table and tag handles in fixed slots. WriteJobReport
 * walks the job table along its number or date tag from the first job in range, and stops at the
 * first one beyond it. Customer names and tasks come from helpers that live for one run, and the
 * lines go to the shared report writer.
 */
#include "job_report.h"

#include "core/dates.h"
#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/lines_by_owner.h"
#include "core/report/report_files.h"
#include "core/run_state.h"
#include "core/sought_records.h"
#include "core/table_access.h"
#include "main/worksheets/report_slots.h"
#include "platform/table/table.h"
#include "records/customer.h"
#include "records/job.h"
#include "records/task.h"

namespace worksheets {
namespace {

constexpr const char* kLayoutLine = " 7134  2 8 10 9 20 8 2937 6810 78 8 8610 96 910510116 8125 8";

// Indexed by jobKind, with the same numbers as the cases in KindPasses: 2 prints "Customer Only
// (inc Quotes)" and lets through everything but stock jobs.
constexpr std::array<const char*, 5> kJobKindTexts = {"ALL; ", "Customer Only (Not Quotes)",
                                                      "Customer Only (inc Quotes)", "Quote Jobs Only",
                                                      "Stock Jobs Only"};
// In the order of the excludes array, which InvoiceAndWorksheetPass reads by the same positions;
// changing one order means changing both.
constexpr std::array<const char*, 4> kExcludeTexts = {"Exclude Finished; ", "Exclude Not Finished; ",
                                                      "Exclude on Worksheet; ", "Exclude Not on Worksheet; "};

// The five amounts of a job line: total ex GST, discount, nett ex GST, GST, nett inc GST.
using Amounts = std::array<double, 5>;
// Job lines and the totals line both use these widths, 47 characters together, which keeps the
// totals under their columns.
constexpr std::array<int, 5> kAmountWidths = {10, 8, 10, 9, 10};

std::string Field(const std::string& job, const char* name) {
    return records::Job.get(job, name);
}

// An empty text counts as blank too.
bool IsBlank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

// A jobKind outside the table, such as -1 for no choice, leaves the kind out of the line;
// KindPasses then lets every job through.
std::string SelectionLine(const JobReportChoice& c) {
    std::string line = "# 1  Jobs: ";
    if (c.jobKind >= 0 && c.jobKind < static_cast<int>(kJobKindTexts.size()))
        line += kJobKindTexts[static_cast<size_t>(c.jobKind)];
    for (size_t i = 0; i < kExcludeTexts.size(); ++i)
        if (c.excludes[i]) line += kExcludeTexts[i];
    return line;
}

std::string Headings() {
    return " Job Num  Date     DueDate         Customer" + std::string(25, ' ') +
           " Total ex Discnt   Nett ex     GST    Net Inc  Wksheet  Invoice ";
}

bool KindPasses(int kind, char type) {
    switch (kind) {
    case 1:
        return type == records::kCustomerJob;
    case 2:
        return type != records::kStockJob;
    case 3:
        return type == records::kQuoteJob;
    case 4:
        return type == records::kStockJob;
    default:
        return true;
    }
}

// A job counts as finished once it has an invoice number. The exclusions add up, so ticking both
// of a pair, finished and not finished for instance, lets no job through.
bool InvoiceAndWorksheetPass(const JobReportChoice& c, const std::string& job) {
    const bool invoiced = !IsBlank(Field(job, "INVOICENUM"));
    const bool onWorksheet = !IsBlank(Field(job, "WKSHTNUM"));
    return !(c.excludes[0] && invoiced) && !(c.excludes[1] && !invoiced) && !(c.excludes[2] && onWorksheet) &&
           !(c.excludes[3] && !onWorksheet);
}

// With a total of 100, a discount of 10 and a rate of 0.1, a taxable job gives 100, 10, 90, 9 and
// 99. Without a discount, or with another tax code, the stored GST is used as it is.
Amounts AmountsOf(const std::string& job) {
    const double ex = core::FieldVal8(job, records::Job.field("TOTEX").position);
    double gst = core::FieldVal8(job, records::Job.field("TOTGST").position);
    const double discount = core::AmountOrPercent(Field(job, "DISCOUNT"), ex);
    const double nett = ex - discount;
    // The stored GST is that of the undiscounted total; a taxable job's discount lowers it.
    if (discount != 0.0 && Field(job, "TAXCODE") == "0") {
        // A taxable job: no GST-free document handled earlier in the run decides its rate.
        core::GstFree = 0;
        // Sets GstRate for the job's own date, so an old job is reckoned at the rate of its time;
        // it has to run before the multiplication.
        core::GetGstRate(Field(job, "DATE"));
        gst = nett * core::GstRate;
    }
    // The order must match kAmountWidths and the headings.
    return {ex, discount, nett, gst, gst + nett};
}

std::string AmountCells(const Amounts& amounts) {
    std::string cells;
    for (size_t i = 0; i < amounts.size(); ++i)
        cells += core::FormatMoney(amounts[i], kAmountWidths[i]);
    return cells;
}

// The name takes 32 characters even for stock jobs and unknown codes, because the amounts follow
// it directly and would otherwise shift.
std::string CustomerName(const std::string& code, core::SoughtRecords& customers) {
    if (code == records::kStockCustomer) return core::PadRight("Stock Job", 32);
    bool found = false;
    const std::string& customer = customers.Find(code, &found);
    if (!found) return std::string(32, ' ');
    return records::Customer.get(customer, "NAME");
}

std::string JobLine(const std::string& job, const Amounts& amounts, core::SoughtRecords& customers) {
    const std::string code = Field(job, "CUSTCODE");
    return " " + Field(job, "JOBNUM") + " " + core::DateToShortDisplay(Field(job, "DATE")) + " " +
           core::DateToShortDisplay(Field(job, "DUEDATE")) + " " + code + " " + CustomerName(code, customers) +
           AmountCells(amounts) + " " + Field(job, "WKSHTNUM") + " " + Field(job, "INVOICENUM");
}

// An unconverted number gets a blank in front, which the converted one does not.
std::string TaskLine(const std::string& task, bool hex) {
    const std::string number = records::Task.get(task, "TASKNUM");
    return std::string(5, ' ') + (hex ? core::FromHex2(number) : " " + number) + "  " +
           records::Task.get(task, "PRODCODE") + "    Desc " + records::Task.get(task, "DESCRIPTN") +
           "        Grp " + records::Task.get(task, "PRODGRP") + " Qty " + records::Task.get(task, "QTY");
}

// A task's line reads it up to its quantity (positions 10 to 60) of its 500 characters.
constexpr std::size_t kTaskLineWidth = 60;

// Writes the job's tasks; returns how many.
long WriteTasks(core::LinesByOwner& tasks, const std::string& jobNumber, bool hex) {
    // Writes to the same output as the job lines, so it must be called right after the job's own
    // line for the tasks to stand beneath it.
    core::ReportWriter& out = core::ReportOutput();
    long count = 0;
    tasks.ForEach(jobNumber, [&](const std::string& task) {
        ++count;
        out.PrintLine(TaskLine(task, hex));
    });
    return count;
}

} // namespace

// Stops at the first table that does not open and returns false; tables opened before it are left
// open. Each second tag is fetched only after its table's handle is known to be there, as it is
// looked up through that handle.
bool OpenJobReportTables() {
    core::OpenTable("customer", report_slots::kCustomer, "CODE", report_slots::kCustomerCodeTag);
    if (!core::DataHandles[report_slots::kCustomer]) return false;
    core::TagHandles[report_slots::kCustomerKeyTag] =
        table::d4tag(core::DataHandles[report_slots::kCustomer], "SEARCHKEY");
    core::OpenTable("job", report_slots::kJob, "JOBNUM", report_slots::kJobNumberTag);
    if (!core::DataHandles[report_slots::kJob]) return false;
    core::TagHandles[report_slots::kJobDateTag] = table::d4tag(core::DataHandles[report_slots::kJob], "DATE");
    core::OpenTable("task", report_slots::kTask, "JOBNUM", report_slots::kTaskJobTag);
    return core::DataHandles[report_slots::kTask] != nullptr;
}

// Returns the customer's whole record, or an empty string if there is none. The search runs on the
// key tag for a moment only.
std::string FindCustomerByKey(std::string_view key) {
    table::Data4* customers = core::DataHandles[report_slots::kCustomer];
    table::d4tagSelect(customers, core::TagHandles[report_slots::kCustomerKeyTag]);
    // Keys are sought in capitals and padded to ten characters, so "smi" is looked up as "SMI" and
    // seven blanks.
    const bool found =
        core::FindRecord(core::UpperCase(core::PadRight(key, 10)), report_slots::kCustomer) == 0;
    // The code tag is put back whether or not a customer was found, since the report afterwards
    // seeks customers by code in this same slot.
    table::d4tagSelect(customers, core::TagHandles[report_slots::kCustomerCodeTag]);
    return found ? core::RecordBuffer : std::string();
}

// onJob gets the number of each job in range that belongs to the chosen customer, including those
// the filters then drop, so progress goes on while nothing is printed. The counts returned cover
// printed jobs and tasks only.
JobReportCounts WriteJobReport(const JobReportChoice& c,
                               const std::function<void(const std::string& jobNumber)>& onJob) {
    core::ReportWriter& out = core::ReportOutput();
    // The one customer whose jobs are listed; empty for every customer's.
    std::string customerCode;
    std::string title = "Job Report from ";
    // A blank key, or one that finds nobody, leaves customerCode empty: the report then covers all
    // customers and the title names none.
    if (!IsBlank(c.customerKey)) {
        const std::string customer = FindCustomerByKey(c.customerKey);
        if (!customer.empty()) {
            customerCode = records::Customer.get(customer, "CODE");
            title += "( " + core::TrimRight(records::Customer.get(customer, "NAME")) + " ) ";
        }
    }

    table::Data4* jobs = core::DataHandles[report_slots::kJob];
    int rc = 0;
    if (c.jobRange) {
        title += c.jobFrom + " to " + c.jobTo + ".";
        // The tag has to be selected before the seek, as it decides both what the seek compares
        // and the order in which d4skip goes on.
        table::d4tagSelect(jobs, core::TagHandles[report_slots::kJobNumberTag]);
        rc = table::d4seek(jobs, c.jobFrom);
    } else {
        title += c.dateFrom + " to " + c.dateTo + ".";
        // The dates are turned into year-first keys, which sort as text in date order; the loop's
        // end test relies on this.
        core::PeriodFrom = core::DateToKey(c.dateFrom);
        core::PeriodTo = core::DateToKey(c.dateTo);
        table::d4tagSelect(jobs, core::TagHandles[report_slots::kJobDateTag]);
        rc = table::d4seek(jobs, core::PeriodFrom);
    }
    out.PrintLine(kLayoutLine);
    out.PrintLine(title);
    out.PrintLine(SelectionLine(c));
    out.PrintLine(Headings());

    JobReportCounts counts;
    Amounts totals{};
    // Each job line names its customer; most customers have several jobs.
    core::SoughtRecords customers(report_slots::kCustomer, core::CustomerCodeKey);
    // Over many jobs the tasks are read once, not sought job by job.
    core::LinesByOwner tasks(report_slots::kTask, 2, 8, kTaskLineWidth);
    // A seek that stops on a greater key starts the run there.
    while (rc == table::r4success || rc == table::r4after) {
        const std::string job = core::GetRecord(report_slots::kJob);
        const std::string number = Field(job, "JOBNUM");
        // The selected tag keeps the jobs in order, so the first one past the upper limit ends the
        // run. The limit itself is included: only a greater number or date stops the loop.
        if (c.jobRange ? number > c.jobTo : Field(job, "DATE") > core::PeriodTo) break;
        if (customerCode.empty() || Field(job, "CUSTCODE") == customerCode) {
            onJob(number);
            if (KindPasses(c.jobKind, Field(job, "JOBTYPE")[0]) && InvoiceAndWorksheetPass(c, job)) {
                const Amounts amounts = AmountsOf(job);
                // Added up only for jobs that are printed, so the totals line agrees with the
                // lines above it.
                for (size_t i = 0; i < totals.size(); ++i)
                    totals[i] += amounts[i];
                out.PrintLine(JobLine(job, amounts, customers));
                ++counts.jobs;
                if (c.showTasks) counts.tasks += WriteTasks(tasks, number, c.taskNumbersHex);
            }
        }
        // Stands outside the filters so that a dropped job is stepped over too; at the end of the
        // table the return code ends the loop.
        rc = table::d4skip(jobs, 1);
    }

    out.PrintLine("# 1" + std::string(135, '_'));
    // The blanks take the place of the text before the amounts, so the totals fall into the same
    // columns.
    out.PrintLine(std::string(67, ' ') + AmountCells(totals));
    std::string count = "# 1" + std::to_string(counts.jobs) + "Jobs  ";
    if (c.showTasks) count += std::to_string(counts.tasks) + " Tasks.";
    out.PrintLine(count);
    return counts;
}

} // namespace worksheets
