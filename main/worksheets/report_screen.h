#pragma once
// What the two job report screens share: "&Display Report", the refusal to close during a run and
// the check boxes as they are kept in config2.dat.
#include <string>
#include <string_view>

#include "platform/ui/controls.h"

namespace worksheets {

// The current user's report of ReportNumber on the screen (the viewer) or on the printer.
void ShowReport(bool onScreen);

// Form_QueryUnload: no closing while a run is going on (Busy becomes -1).
void RefuseCloseWhileBusy(int& Cancel);

// Check boxes first .. last as one digit each, the box's value; and back, a digit other than 1
// clearing its box.
std::string CheckDigits(const ui::ControlArray<ui::CheckBox>& boxes, int first, int last);
void SetChecksFromDigits(ui::ControlArray<ui::CheckBox>& boxes, int first, std::string_view digits);

} // namespace worksheets
