#pragma once
// The wholesale and trade sell prices of a product, ex GST, GST and inc GST, from its price points,
// its SALE prices, its unit cost, its group's markups, the configured rounding and the GST rate of
// a date. Results go to the run state (WholesalePrices, TradePrices, SalePriceUsed, ProductCost,
// WorkRecord, GstRate); no record is changed.
#include <string_view>

#include "main/products/product_slots.h"

namespace products {

// Reads Product in slot 2 (tag CODE, only when a code is passed), ProdGrp in slot 3 (GROUPNUM)
// and prodmore in slot 16 (CODE).

// `product`: a code of exactly 9 characters, found in slot 2 (RecordBuffer then holds the record,
// or blanks when there is none, and slot 2 stands on it), or else a whole record text used as given.
// A group that is not found is reported in an OK box and prices with markups 0. Afterwards
// LastResult holds the result of the group seek.
void CalcSellPrices(std::string_view product, std::string_view date);

// A derived price rounded by a configured rounding code: 0 to the cent, 1 to ten cents, 2 to
// the dollar (each a half up, then truncated toward zero); any other code leaves it as it is.
double RoundSellPrice(int code, double price);

} // namespace products
