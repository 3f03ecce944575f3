#pragma once
// The look-ups the line editors offer: F3 the supplier (or customer) search and F4 the product
// search, over the document screen's tables.
#include <string>

namespace purchasing {

// The supplier search over the supplier table of slot 1; nothing picked there is used.
void LookUpSupplier();

// The customer search on a customer table of its own (the caller's slot 1 is set aside meanwhile);
// nothing picked there is used.
void LookUpCustomer();

// The product search over Product in slot 2 (its GROUP tag selected while it is shown, the CODE
// tag again afterwards); the picked code, or "" when none was picked. The search reads the stock
// figures from prodmore in slot 16: with `ordersInProdmoreSlot` the caller holds another table
// there (the supplier invoice screen's order lines), which is set aside while prodmore is opened
// in its place.
std::string LookUpProduct(bool ordersInProdmoreSlot = false);

} // namespace purchasing
