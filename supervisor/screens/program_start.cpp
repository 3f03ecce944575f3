/*
 * Records which program is running, then shows the modal login only once the data folder has been
 * settled.
 */
#include "program_start.h"

#include "core/data_folder.h"
#include "core/run_state.h"
#include "platform/ui/dialogs.h"
#include "supervisor/screens/FirstScr.h"

namespace supervisor {

void Main() {
    core::RunningProgram = core::ProgramKind::Supervisor;
    if (!core::FixDataFolder()) return;
    FirstScr login;
    ui::ShowModal(login);
}

} // namespace supervisor
