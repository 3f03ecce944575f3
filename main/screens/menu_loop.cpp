#include "menu_loop.h"

#include "core/run_state.h"
#include "main/screens/Reports.h"
#include "main/screens/menu.h"
#include "platform/ui/dialogs.h"

namespace main_program {

void RunMenus() {
    for (;;) {
        if (core::FunctionCode == -1) {
            Reports reports;
            ui::ShowModal(reports);
        } else {
            // Entry screens must find no report in progress, or their dates skip the future test.
            core::ReportNumber = 0;
            menu mainMenu;
            ui::ShowModal(mainMenu);
            if (mainMenu.QuitChosen()) return;
        }
    }
}

} // namespace main_program
