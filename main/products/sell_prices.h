#pragma once
// The wholesale and trade sell prices of a product, ex GST, GST and inc GST, from its price points,
// its SALE prices, its unit cost, its group's markups, the configured rounding and the GST rate of
// a date. The prices are returned; WorkRecord and GstRate are left in the run state; no record is
// changed.
#include <array>
#include <string_view>

#include "main/products/product_slots.h"

namespace products {

// The sell prices of one product. WholesalePrices: 1 ex GST, 2 inc GST, 3 the GST, 4 the price
// point or the derived price; TradePrices: 1 to 3 likewise (element 0 of both unused).
// SalePriceUsed: 0 wholesale, 1 trade, 1 when a SALE price applied. ProductCost: its unit cost.
struct SellPrices {
    std::array<double, 5> WholesalePrices{};
    std::array<double, 4> TradePrices{};
    std::array<int, 2> SalePriceUsed{};
    double ProductCost = 0.0;

    // Element k (1 ex GST, 2 inc GST, 3 the GST) of the prices at a price level: 0 wholesale,
    // any other trade.
    double AtLevel(int priceLevel, int k) const {
        return priceLevel != 0 ? TradePrices[static_cast<size_t>(k)]
                               : WholesalePrices[static_cast<size_t>(k)];
    }
};

// Reads Product in slot 2 (tag CODE, only when a code is passed), ProdGrp in slot 3 (GROUPNUM)
// and prodmore in slot 16 (CODE).

// `product`: a code of exactly 9 characters, found in slot 2 (RecordBuffer then holds the record,
// or blanks when there is none, and slot 2 stands on it), or else a whole record text used as given.
// A group that is not found is reported in an OK box and prices with markups 0.
SellPrices CalcSellPrices(std::string_view product, std::string_view date);

// A derived price rounded by a configured rounding code: 0 to the cent, 1 to ten cents, 2 to
// the dollar (each a half up, then truncated toward zero); any other code leaves it as it is.
double RoundSellPrice(int code, double price);

} // namespace products
