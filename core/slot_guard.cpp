/*
 * Swaps table handles out of the shared DataHandles and IndexHandles arrays for a nested screen
 * and swaps them back. The constructor remembers and empties the table slots, Lend puts a kept
 * table back into its slot, and Restore undoes both, called directly or from the destructor. Tag
 * slots are remembered but not emptied.
 */
#include "slot_guard.h"

#include <algorithm>

#include "platform/table/table.h"
#include "run_failures.h"
#include "run_state.h"
#include "table_access.h"

namespace core {

SlotGuard::SlotGuard(std::initializer_list<int> tableSlots, std::initializer_list<int> tagSlots)
    : closedCount_(AllTablesClosedCount()) {
    for (int slot : tableSlots) {
        if (slot < 0 || slot >= kTableSlots) ProgrammingError("guarded table slot out of range");
        auto s = static_cast<size_t>(slot);
        table::Data4* data = DataHandles[s];
        tables_.push_back({slot, data, IndexHandles[s], table::d4tagSelected(data), false});
        DataHandles[s] = nullptr;
        IndexHandles[s] = nullptr;
    }
    for (int slot : tagSlots) {
        if (slot < 0 || slot >= kTagSlots) ProgrammingError("guarded tag slot out of range");
        tags_.push_back({slot, TagHandles[static_cast<size_t>(slot)]});
    }
}

SlotGuard::~SlotGuard() {
    Restore();
}

void SlotGuard::Lend(int tableSlot) {
    auto kept =
        std::find_if(tables_.begin(), tables_.end(), [&](const KeptTable& t) { return t.slot == tableSlot; });
    if (kept == tables_.end()) ProgrammingError("lent slot is not guarded");
    kept->lent = true;
    DataHandles[static_cast<size_t>(tableSlot)] = kept->data;
    IndexHandles[static_cast<size_t>(tableSlot)] = kept->index;
}

void SlotGuard::Restore() {
    if (restored_) return;
    // Set before the work, so the destructor's call after an explicit Restore does nothing.
    restored_ = true;
    // Everything was closed meanwhile (a failure ends the program): nothing kept is open.
    if (AllTablesClosedCount() != closedCount_) return;
    for (const KeptTable& kept : tables_) {
        auto s = static_cast<size_t>(kept.slot);
        table::Data4* now = DataHandles[s];
        // With table A kept and B opened into the slot, B is closed and A returns. A lent slot
        // still holding A compares equal, so A stays open.
        if (now && now != kept.data) table::d4close(now);
        DataHandles[s] = kept.data;
        IndexHandles[s] = kept.index;
        if (kept.lent && kept.data) table::d4tagSelect(kept.data, kept.selected);
    }
    for (const KeptTag& kept : tags_)
        TagHandles[static_cast<size_t>(kept.slot)] = kept.tag;
}

} // namespace core
