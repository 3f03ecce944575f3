#pragma once
// The pack run and the index rebuild over the tables of a catalogue variant, shared by the main
// program's scheduled run and the supervisor's menu. The screens show progress and report through
// the hooks; the runs themselves ask nothing and cannot be cancelled.
//
// Both work in table slot 1 on CodeBaseHandle, one table at a time, with the table library's
// access mode 1 (no other workstation writes a table the run has open; a table another
// workstation has open cannot be opened and is skipped). A table that cannot be opened, packed or
// indexed is passed over with the library's error code set back to 0.
#include <functional>
#include <set>
#include <string>

#include "core/maintenance/index_catalogue.h"

namespace core {

// The catalogue entries whose index a pack run has just built anew: the rebuild that follows it
// passes over them, as their index already holds what a rebuild would write (every write since
// went through the index).
using IndexedTables = std::set<const CatalogueEntry*>;

struct MaintenanceHooks {
    // The status line: "Status:   ", a carriage return, then what is being done.
    std::function<void(const std::string& text)> showStatus;
    // A table whose data file is missing (not called for an optional table a folder may lack, nor
    // by the rebuild for SinvServ).
    std::function<void(const std::string& tableName)> reportMissing;
    // Lets the window process its pending events between tables.
    std::function<void()> processEvents;
    // The rebuild the pack run goes on with, told the tables the pack indexed;
    // RebuildIndexes(variant, hooks, indexedByPack) when not set.
    std::function<void(const IndexedTables& indexedByPack)> rebuild;
    // Whether a table's new index may reach the disk while the next table is indexed, the table
    // held until then (table::IndexBuildsBehind): only where nothing but the run's own progress can
    // happen meanwhile, as in the main program's start-up; a screen that opened the held table
    // from processEvents would wait for ever.
    bool buildsBehind = false;
};

// Packs the tables of the pack order, building each packed table's index anew at once, then runs
// the rebuild, which passes over the tables so indexed (their progress still shown), and stamps
// records 1 and 2 of schedule.dat with today. Returns at once while Busy is set.
void PackTables(CatalogueVariant variant, const MaintenanceHooks& hooks);

// Packs one table of the pack order in slot 1, held against other workstations' writing (access
// mode 1 for the call), and builds its index anew before letting it go. False when its data file
// is missing; a table that cannot be opened or packed is passed over as the pack run does.
bool PackOneTable(const PackStep& step);

// Builds the index file of every table of the catalogue but those of `indexedByPack` (their
// progress still shown), then stamps record 2 of schedule.dat.
void RebuildIndexes(CatalogueVariant variant, const MaintenanceHooks& hooks,
                    const IndexedTables& indexedByPack = {});

} // namespace core
