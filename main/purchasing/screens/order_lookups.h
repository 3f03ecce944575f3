#pragma once
// The product search the line editors offer on F4, over the document screen's tables. Their F3,
// the supplier search over slot 1 (or the customer search over a table of its own), only looks.
#include <string>

namespace purchasing {

// The product search over Product in slot 2 (its GROUP tag selected while it is shown, the CODE
// tag again afterwards); the picked code, or "" when none was picked. The search reads the stock
// figures from prodmore in slot 16: with `ordersInProdmoreSlot` the caller holds another table
// there (the supplier invoice screen's order lines), which is set aside while prodmore is opened
// in its place.
std::string LookUpProduct(bool ordersInProdmoreSlot = false);

} // namespace purchasing
