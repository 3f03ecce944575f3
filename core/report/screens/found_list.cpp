/*
 * Copies the lines of a list control into strings and writes them out as report 87. PrintFoundList
 * sets the shared ReportNumber, has BeginReportFile succeed before it writes through the shared
 * ReportOutput, and closes that output before ShowPrinting.
 */
#include "found_list.h"

#include "Printing.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/report/report_files.h"
#include "report_screen.h"
#include "core/report/report_state.h"

namespace core {

std::vector<std::string> ListLines(const ui::ListBox& list) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(list.ListCount()));
    for (int i = 0; i < list.ListCount(); ++i)
        lines.push_back(list.List(i));
    return lines;
}

std::vector<std::string> ListLines(const ui::LineList& list) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(list.ListCount()));
    for (int i = 0; i < list.ListCount(); ++i)
        lines.push_back(list.List(i));
    return lines;
}

// An empty `lines` still prints, with the four header lines alone. On false nothing has been shown
// for printing, but ReportNumber stays 87.
bool PrintFoundList(std::string_view criteria, const std::vector<std::string>& lines) {
    ReportNumber = 87;
    if (!BeginReportFile(ReportNumber)) return false;
    ReportFontSize = 8;
    ReportWriter& out = ReportOutput();
    out.PrintLine(" 8123  269");
    out.PrintLine(" Search Results");
    out.PrintLine("  ");
    out.PrintLine(" Records found containing .. " + std::string(criteria));
    for (const std::string& line : lines)
        out.PrintLine("# 1" + line);
    // A list cut short by a full disk must not print as if it were whole.
    if (!out.Close()) {
        core::MsgBox("Report Error!");
        return false;
    }
    ShowPrinting();
    return true;
}

} // namespace core
