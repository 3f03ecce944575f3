#pragma once
// The automatic period reports: each pass writes its own report file (".auto") and page index
// (".idxA"), which "Activate" later puts in place of a screen's report.
#include <string>
#include <string_view>

namespace core {

struct ReportPeriod {
    std::string first; // yyyymmdd
    std::string last;  // yyyymmdd
};

// The dates a pass covers on `today` (yyyymmdd), always up to today: "1" this month, "2" the
// financial year (from 1 July), "3" and "4" the calendar year. Any other pass: today alone.
ReportPeriod AutoReportPeriod(std::string_view today, std::string_view pass);

// Copies pass `name`'s report and page index over report `reportNumber`'s ".fil" and ".idx".
// Both go to temporary names in the data folder first and are renamed into place only when both
// are whole, so the report never stands beside a half-written or foreign index. Returns "" when
// done, else the message to show (report `reportNumber` then stays as it was).
std::string CopyAutoReport(std::string_view name, int reportNumber);

} // namespace core
