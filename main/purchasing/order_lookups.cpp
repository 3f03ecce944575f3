/*
 * Opens the search screens for the line editors and puts back the shared state they borrow.
 */
#include "order_lookups.h"

#include <utility>

#include "core/run_state.h"
#include "core/screen_registry.h"
#include "core/table_access.h"
#include "purchasing_slots.h"

namespace purchasing {

void LookUpSupplier() {
    const std::string key = core::NotesKey;
    core::OpenScreen("SuppSrch");
    core::NotesKey = key;
}

std::string LookUpProduct() {
    core::SelectTag(kProductSlot, kProductGroupTagSlot);
    // Cleared first, so that closing the search without a pick returns an empty code and not an
    // earlier one.
    core::PickedText.clear();
    const int caller = std::exchange(core::ProdSrchCaller, 1);
    core::OpenScreen("ProdSrch");
    core::ProdSrchCaller = caller;
    core::SelectTag(kProductSlot, kProductCodeTagSlot);
    return core::PickedText;
}

} // namespace purchasing
