/*
 * Opens the product search and hands the pick back through the shared PickedText, with the caller
 * number and the product tag put back afterwards.
 */
#include "order_lookups.h"

#include <optional>
#include <utility>

#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/slot_guard.h"
#include "core/table_access.h"
#include "main/purchasing/purchasing_slots.h"

namespace purchasing {

std::string LookUpProduct(bool ordersInProdmoreSlot) {
    std::optional<core::SlotGuard> orders;
    if (ordersInProdmoreSlot) {
        orders.emplace(std::initializer_list<int>{kProdmoreSlot}, std::initializer_list<int>{kProdmoreSlot});
        core::OpenTable("prodmore", kProdmoreSlot, "CODE", kProdmoreSlot);
    }
    core::SelectTag(kProductSlot, kProductGroupTagSlot);
    // Cleared first, so a search left without a pick returns an empty string and not an earlier
    // pick.
    core::PickedText.clear();
    const int caller = std::exchange(core::ProdSrchCaller, 1);
    core::OpenScreen("ProdSrch");
    core::ProdSrchCaller = caller;
    core::SelectTag(kProductSlot, kProductCodeTagSlot);
    return core::PickedText;
}

} // namespace purchasing
