#include "maintenance_runs.h"

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <set>

#include "core/message_answers.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/update_lock.h"
#include "platform/table/scratch.h"
#include "platform/table/sharing.h"
#include "platform/table/table.h"

namespace core {

namespace {

constexpr int kSlot = 1;
constexpr int kScheduleFile = 7;
// The supervisor's rebuild passes over a missing SinvServ in silence.
constexpr int kSilentlyMissing = 35;

void Status(const MaintenanceHooks& hooks, const std::string& what) {
    if (hooks.showStatus) hooks.showStatus(std::string("Status:   \r") + what);
}

void ProcessEvents(const MaintenanceHooks& hooks) {
    if (hooks.processEvents) hooks.processEvents();
}

void ReportMissing(const MaintenanceHooks& hooks, const std::string& tableName) {
    if (hooks.reportMissing) hooks.reportMissing(tableName);
}

bool DataFileExists(const std::string& tableName) {
    std::error_code ec;
    return std::filesystem::is_regular_file(table::ResolveDataFile(DataFolder, tableName + ".dbf"), ec);
}

// Builds the table's index file anew from its catalogue tags on the table open in slot 1, packed
// first when `pack`, and closes the table; `built` hears of a file put in place (under a run's
// table::IndexBuildsBehind, when a later build finishes it).
void CreateIndexAndClose(const CatalogueEntry& entry, bool pack = false, std::function<void()> built = {}) {
    table::Data4* d = DataHandles[kSlot];
    DataHandles[kSlot] = nullptr;
    IndexHandles[kSlot] = nullptr;
    const std::string path = DataFolder + entry.tableName;
    // An index the open would have repaired (missing, damaged, behind its table) is logged as the
    // open logs it; one merely made again is not news.
    const std::string repair = table::IndexRepairDue(d, path);
    const auto done = [built, repair, path](int rc) {
        if (rc != table::r4success) return;
        if (!repair.empty()) table::ReportTableRepair(path, repair);
        if (built) built();
    };
    // Whatever the build comes to is told to `done`, now or when a build left behind ends.
    if (pack)
        (void)table::i4packCreateAndClose(d, path, TagInfos(entry), done);
    else
        (void)table::i4createAndClose(d, path, TagInfos(entry), done);
}

enum class Visit { Missing, NotOpened, Opened };

// Opens the table into slot 1 when its data file exists.
Visit OpenStep(const std::string& tableName) {
    if (!DataFileExists(tableName)) return Visit::Missing;
    DataHandles[kSlot] = table::d4open(CodeBaseHandle, DataFolder + tableName);
    return DataHandles[kSlot] ? Visit::Opened : Visit::NotOpened;
}

// Shows the step, lets the window catch up, and opens the table.
Visit StartStep(const MaintenanceHooks& hooks, const std::string& what, const std::string& tableName) {
    Status(hooks, what + tableName + " ...");
    ProcessEvents(hooks);
    return OpenStep(tableName);
}

void SetAccessMode(int mode) {
    table::code4accessMode(CodeBaseHandle, mode);
}

// The pack of one table under the access mode in force (see PackOneTable); its entry goes into
// `indexed` once its new index is in place.
Visit PackStepTable(const PackStep& step, IndexedTables* indexed) {
    const Visit visit = OpenStep(step.tableName);
    if (visit == Visit::Opened) {
        // The records move: until the index follows them, another workstation that opened the
        // table would find and overwrite the wrong records by the old numbers. The index is built
        // while the table is still held against writers, whatever the pack did.
        const CatalogueEntry* entry = step.entry;
        CreateIndexAndClose(*entry, true, [entry, indexed] {
            if (indexed) indexed->insert(entry);
        });
    }
    if (visit != Visit::Missing) table::code4errorCode(CodeBaseHandle, 0);
    return visit;
}

// Today as yyyymmdd into the given records of schedule.dat, created when missing.
void StampSchedule(std::initializer_list<long> records) {
    // A write of the data folder is made within an update: the scheduled run at a desk's start holds
    // the lock already, a run from a menu takes it for this.
    std::optional<UpdateLockHold> lock;
    if (!IsFileOpen(kUpdateLockFile)) lock.emplace();
    if (!IsFileOpen(kUpdateLockFile)) return; // the lock could not be had: the program has ended
    OpenDataFile("schedule.dat", kScheduleFile, 8);
    const std::string today = SystemDate();
    for (long record : records) {
        if (!IsFileOpen(kScheduleFile)) return; // not opened, or a write failed: the program has ended
        WriteFileRecord(kScheduleFile, record, today);
    }
    CloseFile(kScheduleFile);
}

} // namespace

void PackTables(CatalogueVariant variant, const MaintenanceHooks& hooks) {
    if (Busy) return;
    Busy = 1;
    // Every table's pass works in the memory of the one before.
    table::ScratchHold scratch;
    SetMousePointer(core::vbHourglass);
    SetAccessMode(1);
    IndexedTables indexedByPack;
    {
        std::optional<table::IndexBuildsBehind> behind;
        if (hooks.buildsBehind) behind.emplace();
        for (const PackStep& step : PackOrder(variant)) {
            Status(hooks, " Packing " + step.tableName + " ...");
            ProcessEvents(hooks);
            if (PackStepTable(step, &indexedByPack) == Visit::Missing && !OptionalTable(step.tableName))
                ReportMissing(hooks, step.tableName);
        }
    }
    // The last table's build was finished as the scope ended.
    table::code4errorCode(CodeBaseHandle, 0);
    SetAccessMode(0);
    Busy = 0;

    if (hooks.rebuild)
        hooks.rebuild(indexedByPack);
    else
        RebuildIndexes(variant, hooks, indexedByPack);

    StampSchedule({1, 2});
    Status(hooks, " Index Packing / Rebuild Complete.");
    SetMousePointer(core::vbArrow);
    Busy = 0;
}

bool PackOneTable(const PackStep& step) {
    SetAccessMode(1);
    const Visit visit = PackStepTable(step, nullptr);
    SetAccessMode(0);
    return visit != Visit::Missing;
}

void RebuildIndexes(CatalogueVariant variant, const MaintenanceHooks& hooks,
                    const IndexedTables& indexedByPack) {
    Busy = 1;
    table::ScratchHold scratch;
    SetMousePointer(core::vbHourglass);
    SetAccessMode(1);
    {
        std::optional<table::IndexBuildsBehind> behind;
        if (hooks.buildsBehind) behind.emplace();
        for (const CatalogueEntry& entry : IndexCatalogue(variant)) {
            if (indexedByPack.count(&entry)) {
                Status(hooks, " Building " + entry.tableName + " ...");
                ProcessEvents(hooks);
                continue;
            }
            Visit visit = StartStep(hooks, " Building ", entry.tableName);
            if (visit == Visit::Missing) {
                if (entry.number != kSilentlyMissing && !OptionalTable(entry.tableName))
                    ReportMissing(hooks, entry.tableName);
                continue;
            }
            if (visit == Visit::Opened) CreateIndexAndClose(entry);
            table::code4errorCode(CodeBaseHandle, 0);
        }
    }
    table::code4errorCode(CodeBaseHandle, 0);
    SetAccessMode(0);
    Status(hooks, " Rebuild Complete.");
    SetMousePointer(core::vbArrow);
    StampSchedule({2});
    Busy = 0;
}

} // namespace core
