#pragma once
// Stock figures of one product record (and its prodmore record).
#include <string_view>

namespace products {

// CURSTOCK less the five commitment counters of the prodmore record; a product without one
// passes an empty text, which reads as no commitments. Pending stock is not counted.
double NettStock(std::string_view product, std::string_view prodmore);

// CURSTOCK x UNITCOST.
double StockValue(std::string_view product);

} // namespace products
