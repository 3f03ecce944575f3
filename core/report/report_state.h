#pragma once
// Run state of the report files, the report viewer and the report printer. `ReportNumber` and
// `Busy` live with the rest of the run state (core/run_state.h).
#include <functional>
#include <string>

namespace core {

// Font size of the report being written, shown (the layout line's size) or printed (one more).
inline int ReportFontSize = 0;
// Body lines on one screen page of the viewer; set from the font size by IndexReportFile and the
// viewer (6 -> 44, 7 -> 28, 8 -> 22, 9 -> 20, 10 -> 18; other sizes leave it as it was).
inline int LinesPerPage = 22;
// Name of the automatic period report being produced ("1" .. "4", "11", "12"); empty otherwise.
inline std::string AutoReportName;
// Said by the viewer, the printer and "&Display Report" when the report file does not exist.
inline constexpr const char* kReportNotProduced = "You must produce a report before it can be printed!!";
// The page shown by the viewer or numbered by the printer, from 1.
inline int CurrentPage = 1;
// 1 when the user asked to stop printing, or left the printer screen with "&Cancel".
inline int PrintCancelled = 0;

// The text of the statements screen's "PDF Statement Delay" box, set while that screen is loaded:
// the printer waits that many milliseconds before each e-mail instruction page when the number is
// above 0. Unset (the supervisor program): no pause.
inline std::function<std::string()> PdfStatementDelayText;
// The same for invoices and quotes: the invoice report screen's "PDF Time Delay msec" box, set
// while that screen is loaded. Unset: the pause saved with that screen's settings.
inline std::function<std::string()> PdfInvoiceDelayText;

} // namespace core
