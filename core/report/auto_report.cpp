/*
 * Works out the dates an automatic report covers and puts a finished one in place of a screen's
 * report. The copy works on a pair of files, report and page index, and tells its outcome through
 * the returned message.
 */
#include "auto_report.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/run_state.h"
#include "platform/table/file_io.h"
#include "platform/table/folder_files.h"
#include "report_files.h"

namespace core {

ReportPeriod AutoReportPeriod(std::string_view today, std::string_view pass) {
    const std::string day(today);
    // A day that is not 8 characters long cannot be cut into parts, so it comes back unchanged as
    // both ends.
    if (day.size() != 8) return {day, day};
    const std::string year = day.substr(0, 4);
    if (pass == "1") return {day.substr(0, 6) + "01", day};
    if (pass == "2") {
        // The year starts in July: 20270315 gives a start of 20260701, and 20270815 gives
        // 20270701.
        const int month = std::atoi(day.substr(4, 2).c_str());
        const std::string start = month >= 7 ? year : std::to_string(std::atoi(year.c_str()) - 1);
        return {start + "0701", day};
    }
    if (pass == "3" || pass == "4") return {year + "0101", day};
    return {day, day};
}

std::string CopyAutoReport(std::string_view name, int reportNumber) {
    namespace fs = std::filesystem;
    const std::string notProduced = "AutoReport " + std::string(name) + " has not been produced!";
    const std::string report = AutoReportFileName(name), index = AutoPageIndexName(name);
    // Passing an error code makes a failed rename set it instead of throwing.
    std::error_code failed;
    struct stat st;
    // Both files must exist before anything is copied; lstat looks at the name itself and does not
    // follow a link.
    if (table::Io().lstat(report.c_str(), &st) != 0 || table::Io().lstat(index.c_str(), &st) != 0)
        return notProduced;

    const std::string targetReport = ReportFileName(reportNumber), targetIndex = PageIndexName(reportNumber);
    // The process id keeps two desks of the same user apart.
    const std::string suffix = "." + std::to_string(::getpid()) + ".new";
    const std::string newReport = targetReport + suffix, newIndex = targetIndex + suffix;
    // Far beyond any report: a file planted under the name costs the desk nothing.
    constexpr size_t kMostReportBytes = 256u << 20;
    const auto copy = [](const std::string& from, const std::string& to) {
        return table::CopyWholeFile(from, to, kMostReportBytes);
    };
    if (copy(report, newReport) && copy(index, newIndex)) {
        fs::rename(newReport, targetReport, failed);
        if (!failed) fs::rename(newIndex, targetIndex, failed);
        if (!failed) return "";
    }
    // Clears away whatever the failed attempt left; a name that was not created or was already
    // renamed is simply not found.
    std::remove(newReport.c_str());
    std::remove(newIndex.c_str());
    return "AutoReport " + std::string(name) + " could not be activated!";
}

} // namespace core
