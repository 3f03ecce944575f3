#pragma once
// The product and service lines of the document being edited, one fixed-position text a line,
// in list order from index 0 up to the first empty text. A product line is 78 characters: code
// 1-9, description 11-42, quantity 44-47, "#" at 48 for a special price, line flag 49, unit price
// 50-58, line total 59-67, "T" or "W" at 69, line cost 71-78. A service line is 77: description
// 1-55, quantity 57-59, unit price 61-68, line total 70-77. Every reader takes its field by the
// fixed read below; the lines are built, placed, stored as line records and rebuilt from them
// here.
#include <string>
#include <string_view>
#include <vector>

#include "core/run_state.h"

namespace products {
struct SellPrices;
}

namespace sales {

// The arrays are run state (core/run_state.h): the purchasing screens and sales reports share them.
using core::kProductLinePlaces;
using core::kServiceLinePlaces;
using core::ProductLines;
using core::ServiceLines;

// The number of lines: the index of the first empty text.
int LineCount(const std::vector<std::string>& lines);

// Product line reads.
std::string ProductLineCode(std::string_view line);          // 1-9
std::string ProductLineQuantityBlock(std::string_view line); // 44-49: quantity and both flags
int ProductLineQuantity(std::string_view line);              // integer of 44-47
bool ProductLineSpecial(std::string_view line);              // "#" at 48
double ProductLineUnitPrice(std::string_view line);          // 51-58
double ProductLineTotal(std::string_view line);              // 60-67
double ProductLineCost(std::string_view line);               // 71-78

// Service line reads.
std::string ServiceLineDescription(std::string_view line); // 1-55
std::string ServiceLineQuantity(std::string_view line);    // 57-59
double ServiceLineUnitPrice(std::string_view line);        // 61-68
double ServiceLineTotal(std::string_view line);            // 70-77

// The quantity of a stored product line (Invprod or Qprod): the value of positions 19-24, the
// number stopping at the flags.
double StoredLineQuantity(std::string_view record);

// --- building, placing, storing and rebuilding lines ------------------------------------------

// The product line of a Product record as the product lines editor adds it: the quantity is the
// ParseInt of its entry (0 becomes 1), the unit price the numeric value of its entry. The sell
// prices are worked out for DocumentDate first (CalcSellPrices, with slots 2, 3 and 16 open; a
// missing group shows its message), and the line is marked "#" when a SALE price applies at
// PriceLevel, whatever the price typed.
std::string BuildProductLine(std::string_view product, std::string_view quantityEntry,
                             std::string_view priceEntry);
// The same with the sell prices already worked out: `special` marks the line "#".
std::string BuildProductLine(std::string_view product, std::string_view quantityEntry,
                             std::string_view priceEntry, bool special);
// The same at the price level given rather than PriceLevel.
std::string BuildProductLine(std::string_view product, std::string_view quantityEntry,
                             std::string_view priceEntry, bool special, int priceLevel);
// Whether the sell prices came from a SALE price at PriceLevel, or at the level given.
bool SalePriceApplies(const products::SellPrices& prices);
bool SalePriceApplies(const products::SellPrices& prices, int priceLevel);

// A service line: the description padded or cut to 55, the ParseInt of the quantity entry (0
// stays 0), the numeric value of the price entry.
std::string BuildServiceLine(std::string_view description, std::string_view quantityEntry,
                             std::string_view priceEntry);

// Puts the line over the first line of the list with the same code (1-9), else after the last
// line (into the first empty place, or at the end of the vector). Returns its index.
int PlaceProductLine(std::vector<std::string>& lines, const std::string& line);

// Puts the line over the line at editIndex when that is 0 or more (and sets editIndex to -1),
// else after the last line. An index past the last line appends. Returns its index.
int PlaceServiceLine(std::vector<std::string>& lines, const std::string& line, int& editIndex);

// The Invprod or Qprod record of a product line (32 characters, deletion flag first): the
// document number, the code, positions 44-49 as they stand, and the unit price as money of 8.
std::string StoredProductLine(std::string_view documentNumber, std::string_view line);
// The Invserv or Qserv record of a service line (76): the number, "0", the description, the
// quantity and the unit price as money of 8.
std::string StoredServiceLine(std::string_view documentNumber, std::string_view line);

// A product line rebuilt from its stored record and its Product record (blanks when the product
// is gone): description and cost from the product, level letter from PriceLevel, the stored
// quantity, mark, line flag and price as they stand.
std::string RebuildProductLine(std::string_view stored, std::string_view product);
std::string RebuildServiceLine(std::string_view stored);

// Whether the line's prices, amount and cost fit the readers that take the last eight places of
// their fields: from -9999.99 to 99999.99.
bool ProductLineFits(std::string_view line);
bool ServiceLineFits(std::string_view line);

} // namespace sales
