/*
 * Handles the look-up, F2 and Esc keys of line-entry screens. LineEntryKeyDown offers the key to
 * LookUpKey first and considers F2 and Esc only when that declines it. The product search shares
 * the run state's caller mark and the selected table tag with the screen beneath.
 */
#include "line_editor_keys.h"

#include "core/screens/picklists/party_search.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "main/products/product_slots.h"
#include "platform/table/table.h"
#include "platform/ui/form.h"
#include "platform/ui/vb.h"

namespace sales {

void LookUpProduct() {
    table::Data4* products = core::DataHandles[products::kProductSlot];
    const int caller = core::ProdSrchCaller;
    // 1 tells of a Product table already open in the slot, 0 of none; the earlier value goes back
    // once the search returns.
    core::ProdSrchCaller = products ? 1 : 0;
    if (products) table::d4tagSelect(products, core::TagHandles[products::kGroupTagSlot]);
    core::OpenScreen("ProdSrch");
    if (products) table::d4tagSelect(products, core::TagHandles[products::kCodeTagSlot]);
    core::ProdSrchCaller = caller;
}

bool LookUpKey(int& KeyCode) {
    if (KeyCode != ui::vbKeyF3 && KeyCode != ui::vbKeyF4) return false;
    const bool customer = KeyCode == ui::vbKeyF3;
    // Cleared before the search opens, which is why the choice of search is taken from the key
    // first.
    KeyCode = 0;
    if (customer)
        core::LookUpInPartySearch(core::kCustomerParty, core::SearchTable::Own);
    else
        LookUpProduct();
    return true;
}

void LineEntryKeyDown(int& KeyCode, ui::Form& screen, const std::function<void()>& f2) {
    if (LookUpKey(KeyCode)) return;
    switch (KeyCode) {
    case ui::vbKeyF2:
        KeyCode = 0;
        f2();
        break;
    case ui::vbKeyEscape:
        KeyCode = 0;
        screen.Unload();
        break;
    default:
        break;
    }
}

} // namespace sales
