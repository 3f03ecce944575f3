#pragma once
// The worksheet documents of report 200 (the cut sheets, summaries, master sheet and group list):
// each a four-line header, its body lines, and "WorksheetNewPage" before the next document.
// They go to the report file open as file number 1 (core::ReportOutput()).
#include <string>
#include <string_view>

namespace worksheets {

// " Worksheet " + the sheet number + the title text + today's date (dd-mm-yyyy) + ".".
std::string WorksheetTitle(std::string_view sheetNumber, std::string_view titleText);

// Sets ReportFontSize to 9 and writes the header: " 9" + the stored layout text, the title, an
// empty line and the heading.
void WriteDocumentHeader(std::string_view layoutText, std::string_view title, std::string_view heading);

void WriteDocumentLine(std::string_view line);

// Ends a document; the printer reads a new header after it.
void EndDocument();

// Closes report 200 and clears Busy; the caller then shows the report printer. A report cut short
// by a full disk is not printed as if it were whole: gives back "Report Error!" for the screen to
// show, else "".
std::string CloseWorksheetReport();

// A size or quantity as RightAlignNum writes it: a whole number (halves to even) right-aligned.
std::string RightAlignNumber(double value, int width);

} // namespace worksheets
