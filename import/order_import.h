#pragma once
// Import option 7: purchase-order lines (order TAB product TAB quantity) put onto existing orders at
// the product's current unit cost, with the order reopened and the supplier's value on order and
// the product's quantity on order kept in step.
#include <string>
#include <vector>

#include "import/import_options.h"

namespace data_import {

inline constexpr int kOrderSupplierSlot = 1;
inline constexpr int kOrderSlot = 2;
inline constexpr int kOrderLineSlot = 3;
inline constexpr int kOrderProductSlot = kMainSlot;

// Opens supplier, sorder, sordprod and product into slots 1 to 4; false when the program is ending.
bool OpenOrderTables();

LineResult ImportOrderLine(const ImportOption& option, std::vector<std::string>& fields, OrderMode mode,
                           bool write = true);

// "order 00000042 product P1" when the line names an order and a product that are there; else "".
std::string OrderLineOnFile(const std::vector<std::string>& fields);

} // namespace data_import
