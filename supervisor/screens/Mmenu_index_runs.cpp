// The menu's index rebuild and pack runs: the shared runs with the supervisor's catalogue, after a
// question, with their progress in the menu's status line and every missing table reported.
#include "core/maintenance/maintenance_runs.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "platform/ui/app.h"
#include "supervisor/screens/Mmenu.h"

namespace supervisor {

core::MaintenanceHooks Mmenu::RunHooks() {
    core::MaintenanceHooks hooks;
    hooks.showStatus = [this](const std::string& text) { Label1(1).SetCaption(text); };
    hooks.processEvents = [] { ui::DoEvents(); };
    hooks.reportMissing = [](const std::string& tableName) { core::MsgBox(tableName + " is missing!"); };
    return hooks;
}

void Mmenu::RebuildIndexes() {
    if (core::Busy) return;
    if (core::MsgBox("About to Rebuild Index Files..\rNo other users can be on system!", ui::vbOKCancel,
                     "Re Index") != ui::vbOK)
        return;
    RunRebuild({});
}

void Mmenu::RunRebuild(const core::IndexedTables& indexedByPack) {
    if (core::Busy) return;
    Label1(1).SetVisible(true);
    core::RebuildIndexes(core::CatalogueVariant::Supervisor, RunHooks(), indexedByPack);
}

void Mmenu::PackFiles() {
    if (core::Busy) return;
    if (core::MsgBox("About to Pack Files..\rNo other users can be on system!", ui::vbOKCancel, "Pack Files") !=
        ui::vbOK)
        return;
    Label1(1).SetVisible(true);
    core::MaintenanceHooks hooks = RunHooks();
    // The pack run asked its own question: the rebuild it goes on with asks nothing.
    hooks.rebuild = [this](const core::IndexedTables& indexedByPack) { RunRebuild(indexedByPack); };
    core::PackTables(core::CatalogueVariant::Supervisor, hooks);
}

} // namespace supervisor
