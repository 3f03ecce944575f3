/*
 * Sends worksheet documents through the one shared ReportOutput(), which the caller must have
 * opened. Each document is a header, body lines and an end line; CloseWorksheetReport() comes
 * once, after the last. The only write result looked at here is that of Close().
 */
#include "worksheet_documents.h"

#include <charconv>

#include "core/dates.h"
#include "core/formats.h"
#include "core/report/report_files.h"
#include "core/report/report_state.h"
#include "core/run_state.h"

namespace worksheets {

std::string WorksheetTitle(std::string_view sheetNumber, std::string_view titleText) {
    return " Worksheet " + std::string(sheetNumber) + std::string(titleText) + core::DateToDisplay(core::Today) + ".";
}

void WriteDocumentHeader(std::string_view layoutText, std::string_view title, std::string_view heading) {
    core::ReportFontSize = 9;
    core::ReportWriter& out = core::ReportOutput();
    out.PrintLine(" 9" + std::string(layoutText));
    out.PrintLine(title);
    out.PrintLine("");
    out.PrintLine(heading);
}

void WriteDocumentLine(std::string_view line) {
    core::ReportOutput().PrintLine(line);
}

void EndDocument() {
    core::ReportOutput().PrintLine("WorksheetNewPage");
}

std::string CloseWorksheetReport() {
    const bool written = core::ReportOutput().Close();
    // Cleared whether or not the close succeeded, so a failed report does not leave Busy set.
    core::Busy = 0;
    return written ? "" : "Report Error!";
}

std::string RightAlignNumber(double value, int width) {
    // The shortest text that reads back as the same value, so that the rounding sees it exactly.
    char text[32];
    // A double needs at most 24 characters in this form, so the buffer suffices.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return core::RightAlignNum(std::string_view(text, static_cast<size_t>(end - text)), width);
}

} // namespace worksheets
