#pragma once
// Report 7, the job report: the jobs of a date range or a job-number range, optionally of one
// customer, filtered by kind, invoice and worksheet, with their amounts and, on request, their
// tasks; grand totals and counts at the end.
#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace worksheets {

inline constexpr int kJobReportNumber = 7;

// The screen's choices as a run takes them.
struct JobReportChoice {
    std::string dateFrom, dateTo; // dd-mm-yyyy as typed; "from" may be empty
    std::string jobFrom, jobTo;   // 8 digits as the boxes hold them
    std::string customerKey;      // search key; blank for all customers
    bool jobRange = false;        // the job-number range instead of the dates
    bool showTasks = false;
    bool taskNumbersHex = true; // task numbers shown as three decimal digits
    int jobKind = -1;           // 0 all, 1 customer jobs, 2 customer and quote jobs, 3 quote jobs,
                                // 4 stock jobs; -1 none chosen (all)
    // Leave out jobs on an invoice, not on one, on a worksheet, not on one.
    std::array<bool, 4> excludes{};
};

struct JobReportCounts {
    long jobs = 0;
    long tasks = 0;
};

// Opens customer, job and task into their slots with the tags the report needs. False when one
// could not be opened (the program has then ended).
bool OpenJobReportTables();

// The customer record whose search key is `key` blank-padded to 10 and upper-cased, found on
// slot 1 by its search-key tag; empty when there is none. Leaves the code tag selected.
std::string FindCustomerByKey(std::string_view key);

// Writes report 7 into the open report file (core::ReportOutput()): header, one line per job
// (and its tasks), closing lines; the jobs of the customer of choice.customerKey, or of every
// customer when no customer has that key. Sets PeriodFrom / PeriodTo in date mode. `onJob` is told the number
// of every job that passes the customer filter, before it is tested further.
JobReportCounts WriteJobReport(const JobReportChoice& choice,
                               const std::function<void(const std::string& jobNumber)>& onJob);

} // namespace worksheets
