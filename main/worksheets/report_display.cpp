/*
 * Shows a report modally, in the viewer or, with PrintRequested set beforehand, through the
 * printing form.
 */
#include "report_display.h"

#include "core/report/Printing.h"
#include "core/report/RepShow2.h"
#include "core/run_state.h"
#include "platform/ui/dialogs.h"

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

} // namespace worksheets
