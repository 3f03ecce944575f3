#include "found_list.h"

#include "Printing.h"
#include "core/run_state.h"
#include "platform/ui/dialogs.h"
#include "report_files.h"
#include "report_state.h"

namespace core {

bool PrintFoundList(std::string_view criteria, const std::vector<std::string>& lines) {
    ReportNumber = 87;
    if (OpenReportFile(ReportNumber) != 0) {
        ui::MsgBox("Report is being produced by another user!");
        return false;
    }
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
        ui::MsgBox("Report Error!");
        return false;
    }
    ui::ShowModal(PrintingForm());
    return true;
}

} // namespace core
