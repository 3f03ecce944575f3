/*
 * Gives the supplier screens their shared parts: the supplier side of a party box, and the look-up
 * and close keys of a report form.
 */
#include "supplier_boxes.h"

#include "core/screens/picklists/party_search.h"
#include "core/screens/picklists/pick_lists.h"
#include "core/screens/screen_registry.h"
#include "platform/ui/form.h"
#include "platform/ui/vb.h"

namespace payables {

core::PartyBoxSide SupplierBoxSide(int caller) {
    return {core::kSupplierParty, caller};
}

// Returns true when the key was used, with KeyCode set to 0; other keys are left unchanged for the
// caller.
bool SupplierReportLookUpKeys(int& KeyCode, ui::Form& form) {
    switch (KeyCode) {
    case ui::vbKeyF3:
        KeyCode = 0;
        core::LookUpInPartySearch(core::kSupplierParty, core::SearchTable::Callers);
        return true;
    case ui::vbKeyF4:
        KeyCode = 0;
        core::LookUpInProductSearch();
        return true;
    case ui::vbKeyEscape:
        KeyCode = 0;
        form.Unload();
        return true;
    default:
        return false;
    }
}

} // namespace payables
