#pragma once
// The look-ups the order line editors offer: F3 the supplier search and F4 the product search,
// both over the order screen's tables.
#include <string>

namespace purchasing {

// The supplier search over the supplier table of slot 1; nothing picked there is used.
void LookUpSupplier();

// The product search over Product in slot 2 (its GROUP tag selected while it is shown, the CODE
// tag again afterwards); the picked code, or "" when none was picked.
std::string LookUpProduct();

} // namespace purchasing
