#pragma once
// Report files for the report tests: a data folder with a logged-in user and report files
// written as the producers write them.
#include <string>
#include <vector>

#include "core/report/report_state.h"
#include "core/run_state.h"
#include "testing/temp_data_folder.h"

namespace report_tests {

// A data folder, user "ab", report state reset; restores the globals afterwards.
class ReportFolder {
  public:
    ReportFolder() {
        core::DataFolder = folder.prefix();
        core::UserId = "ab";
        core::ReportNumber = 87;
        core::ReportFontSize = 0;
        core::LinesPerPage = 22;
        core::AutoReportName.clear();
        core::CurrentPage = 1;
        core::PrintCancelled = 0;
        core::Busy = 0;
    }
    ~ReportFolder() {
        core::DataFolder.clear();
        core::UserId.clear();
        core::ReportNumber = 0;
        core::AutoReportName.clear();
        core::Busy = 0;
    }

    // Writes the lines, each ended by CR LF, into a file of the folder; returns its path.
    std::string write(const std::string& name, const std::vector<std::string>& lines) const {
        std::string bytes;
        for (const std::string& line : lines)
            bytes += line + "\r\n";
        return folder.writeFile(name, bytes);
    }

    testing_support::TempDataFolder folder;
};

// A header and `body` numbered lines "Line 1" ... for a report of the given layout.
inline std::vector<std::string> NumberedReport(int body, const std::string& layout = " 8 90  110",
                                               const std::string& title = "Numbered Report") {
    std::vector<std::string> lines = {layout, title, "  Third", "  Fourth"};
    for (int i = 1; i <= body; ++i)
        lines.push_back("Line " + std::to_string(i));
    return lines;
}

} // namespace report_tests
