#pragma once
// The supplier box of the payables entry screens and the look-up keys of the supplier report
// screens.
#include "core/screens/picklists/party_box.h"

namespace ui {
class Form;
}

namespace payables {

// The supplier box of an entry screen, its list filled as for pick-list caller `caller`.
core::PartyBoxSide SupplierBoxSide(int caller);

// The keys of a supplier report screen that takes nothing from the searches: F3 and F4 show the
// supplier and the product search as look-ups only, Esc closes `form`. True, with KeyCode 0, when
// the key was one of them.
bool SupplierReportLookUpKeys(int& KeyCode, ui::Form& form);

} // namespace payables
