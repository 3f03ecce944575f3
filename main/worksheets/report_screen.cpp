/*
 * Helpers around a report run: show the result in the viewer or the printing form, keep a window
 * open while Busy is set, and turn check boxes into digits and back.
 */
#include "report_screen.h"

#include "core/formats.h"
#include "core/report/Printing.h"
#include "core/report/RepShow2.h"
#include "core/run_state.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/vb.h"

namespace worksheets {

void ShowReport(bool onScreen) {
    if (onScreen) {
        core::RepShow2 viewer;
        ui::ShowModal(viewer);
    } else {
        core::PrintRequested = 1;
        ui::ShowModal(core::PrintingForm());
    }
}

void RefuseCloseWhileBusy(int& Cancel) {
    if (core::Busy != 0) {
        // Still not zero, so a second attempt to close is refused as well.
        core::Busy = -1;
        Cancel = 1;
    }
}

std::string CheckDigits(const ui::ControlArray<ui::CheckBox>& boxes, int first, int last) {
    std::string digits;
    for (int i = first; i <= last; ++i)
        digits += std::to_string(boxes(i).Value());
    return digits;
}

void SetChecksFromDigits(ui::ControlArray<ui::CheckBox>& boxes, int first, std::string_view digits) {
    // Boxes beyond the digits keep their state: "101" touches three boxes.
    for (std::size_t k = 0; k < digits.size(); ++k)
        boxes(first + static_cast<int>(k))
            .SetValue(core::ParseInt(digits.substr(k, 1)) == 1 ? ui::vbChecked : ui::vbUnchecked);
}

} // namespace worksheets
