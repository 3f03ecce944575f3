#pragma once
// "&Display Report" of the report screens: the current user's report of ReportNumber on the
// screen (the viewer) or on the printer.

namespace worksheets {

void ShowReport(bool onScreen);

} // namespace worksheets
