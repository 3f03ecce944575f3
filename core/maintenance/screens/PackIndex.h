#pragma once
// The scheduled maintenance screen: start-up shows it modally when a pack or an index rebuild is
// due; it runs the work on its first activation, shows the progress and closes itself.
#include "core/maintenance/maintenance_runs.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace core {

class PackIndex : public ui::Form {
  public:
    PackIndex();
    void Form_Load() override;
    void Form_Activate() override;

    void PackFiles();
    // The rebuild, passing over the tables a pack run before it has just indexed.
    void RebuildIndexes(const IndexedTables& indexedByPack = {});

    ui::Image Image1{*this};
    ui::ControlArray<ui::Label> Label1{*this};

    // What the runs report to the screen; a test may wrap them to watch the progress.
    MaintenanceHooks Hooks;
};

} // namespace core
