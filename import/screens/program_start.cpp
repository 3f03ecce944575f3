#include "program_start.h"

#include "core/data_folder.h"
#include "core/gst_rates.h"
#include "core/maintenance/catalogue_repair.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "import/screens/ImportD.h"
#include "import/screens/ImportWeb.h"
#include "platform/table/table.h"
#include "platform/ui/dialogs.h"

namespace data_import {

void RegisterScreens() {
    core::RegisterScreen<ImportWeb>("ImportWeb");
}

void Main() {
    core::RunningProgram = core::ProgramKind::Import;
    if (!core::FixDataFolder()) return;
    core::Today = core::SystemDate();
    core::GstFree = 0;
    core::GetGstRateFile(core::Today);
    core::CodeBaseHandle = table::code4initVB();
    // Index files are not opened with their tables, and a new index replaces an old file.
    table::code4autoOpen(core::CodeBaseHandle, 0);
    table::code4safety(core::CodeBaseHandle, 0);
    // The tables it writes are the main program's, indexed as its catalogue says.
    core::RepairIndexesFrom(core::CatalogueVariant::Main);
    ImportD screen;
    ui::ShowModal(screen);
}

} // namespace data_import
