/*
 * Builds the fixed-position texts of a document's lines and reads their fields back, so a position
 * changed in a builder must also change in the readers, the stored forms and the rebuilders. Typed
 * entries become a line in BuildProductLine or BuildServiceLine, and the Place functions put it
 * into the list. The Stored functions cut a line down to a table record; the Rebuild functions
 * widen that record to the same positions again, working out the totals it does not hold. Where no
 * price level is passed, PriceLevel of the run state decides.
 */
#include "document_lines.h"

#include "core/formats.h"
#include "core/run_state.h"
#include "main/products/sell_prices.h"
#include "records/layout.h"
#include "records/product.h"

namespace sales {
namespace {

using records::Mid;

} // namespace

// The size test comes first because a full list has no empty text to stop at. A text behind the
// first empty one is not counted.
int LineCount(const std::vector<std::string>& lines) {
    int n = 0;
    while (static_cast<size_t>(n) < lines.size() && !lines[static_cast<size_t>(n)].empty())
        ++n;
    return n;
}

std::string ProductLineCode(std::string_view line) {
    return Mid(line, 1, 9);
}

std::string ProductLineQuantityBlock(std::string_view line) {
    return Mid(line, 44, 6);
}

int ProductLineQuantity(std::string_view line) {
    return core::ParseInt(Mid(line, 44, 4));
}

bool ProductLineSpecial(std::string_view line) {
    return Mid(line, 48, 1) == "#";
}

// Position 50, the first of the nine places BuildProductLine fills, is left out here;
// ProductLineFits checks all nine.
double ProductLineUnitPrice(std::string_view line) {
    return core::FieldVal8(line, 51);
}

double ProductLineTotal(std::string_view line) {
    return core::FieldVal8(line, 60);
}

double ProductLineCost(std::string_view line) {
    return core::FieldVal8(line, 71);
}

std::string ServiceLineDescription(std::string_view line) {
    return Mid(line, 1, 55);
}

std::string ServiceLineQuantity(std::string_view line) {
    return Mid(line, 57, 3);
}

double ServiceLineUnitPrice(std::string_view line) {
    return core::FieldVal8(line, 61);
}

double ServiceLineTotal(std::string_view line) {
    return core::FieldVal8(line, 70);
}

double StoredLineQuantity(std::string_view record) {
    return core::NumericValue(Mid(record, 19, 6));
}

namespace {

// The default argument is evaluated at each call, so it follows PriceLevel as it stands then.
char LevelLetter(int priceLevel = core::PriceLevel) {
    return priceLevel == 0 ? 'W' : 'T';
}

std::string ProductField(std::string_view product, std::string_view field) {
    return records::Product.get(product, field);
}

} // namespace

std::string BuildProductLine(std::string_view product, std::string_view quantityEntry,
                             std::string_view priceEntry) {
    const products::SellPrices prices = products::CalcSellPrices(product, core::DocumentDate);
    return BuildProductLine(product, quantityEntry, priceEntry, SalePriceApplies(prices));
}

bool SalePriceApplies(const products::SellPrices& prices) {
    return SalePriceApplies(prices, core::PriceLevel);
}

bool SalePriceApplies(const products::SellPrices& prices, int priceLevel) {
    return prices.SalePriceUsed[priceLevel == 0 ? 0 : 1] == 1;
}

std::string BuildProductLine(std::string_view product, std::string_view quantityEntry,
                             std::string_view priceEntry, bool special) {
    return BuildProductLine(product, quantityEntry, priceEntry, special, core::PriceLevel);
}

std::string BuildProductLine(std::string_view product, std::string_view quantityEntry,
                             std::string_view priceEntry, bool special, int priceLevel) {
    int quantity = core::ParseInt(quantityEntry);
    if (quantity == 0) quantity = 1;
    const double price = core::NumericValue(priceEntry);
    const double unitCost = core::NumericValue(ProductField(product, "UNITCOST"));
    // The code is upper-cased because PlaceProductLine compares codes exactly. A quantity of 3 at
    // 12.50 puts 3 in 44-47, 12.50 in 50-58 and 37.50 in 59-67.
    return core::UpperCase(core::PadRight(ProductField(product, "CODE"), 9)) + " " +
           core::PadRight(ProductField(product, "DESCRIPTIN"), 32) + " " +
           core::RightAlignNum(std::to_string(quantity), 4) + (special ? "#" : " ") + " " +
           core::FormatMoney(price, 9) + core::FormatMoney(quantity * price, 9) + " " +
           LevelLetter(priceLevel) + " " + core::FormatMoney(quantity * unitCost, 8);
}

std::string BuildServiceLine(std::string_view description, std::string_view quantityEntry,
                             std::string_view priceEntry) {
    const int quantity = core::ParseInt(quantityEntry);
    const double price = core::NumericValue(priceEntry);
    return core::PadRight(description, 55) + " " + core::RightAlignNum(std::to_string(quantity), 3) + " " +
           core::FormatMoney(price, 8) + " " + core::FormatMoney(quantity * price, 8);
}

namespace {

int Append(std::vector<std::string>& lines, const std::string& line) {
    const int count = LineCount(lines);
    // The count is either the first empty place, which is reused, or the size of the list, where
    // writing by index would run past the end.
    if (static_cast<size_t>(count) < lines.size())
        lines[static_cast<size_t>(count)] = line;
    else
        lines.push_back(line);
    return count;
}

} // namespace

int PlaceProductLine(std::vector<std::string>& lines, const std::string& line) {
    const std::string code = ProductLineCode(line);
    const int count = LineCount(lines);
    for (int i = 0; i < count; ++i) {
        // A match replaces the whole line and quantities are not added together: a line of 5
        // placed over one of 3 leaves 5.
        if (ProductLineCode(lines[static_cast<size_t>(i)]) == code) {
            lines[static_cast<size_t>(i)] = line;
            return i;
        }
    }
    return Append(lines, line);
}

int PlaceServiceLine(std::vector<std::string>& lines, const std::string& line, int& editIndex) {
    const int index = editIndex;
    // Cleared before the range is tested, so an index past the last line is used up too and the
    // next call appends instead of overwriting.
    editIndex = -1;
    if (index >= 0 && index < LineCount(lines)) {
        lines[static_cast<size_t>(index)] = line;
        return index;
    }
    return Append(lines, line);
}

// In the record the number is at 2-9, the code at 10-18, the quantity block at 19-24 and the price
// at 25-32. Description, total and cost are not stored, so RebuildProductLine has to find them
// again.
std::string StoredProductLine(std::string_view documentNumber, std::string_view line) {
    return " " + core::PadRight(documentNumber, 8) + core::PadRight(ProductLineCode(line), 9) +
           core::PadRight(ProductLineQuantityBlock(line), 6) +
           core::FormatMoney(ProductLineUnitPrice(line), 8);
}

// The description lands at 11-65, the quantity at 66-68 and the price at 69-76, where
// RebuildServiceLine reads them.
std::string StoredServiceLine(std::string_view documentNumber, std::string_view line) {
    return " " + core::PadRight(documentNumber, 8) + "0" + core::PadRight(ServiceLineDescription(line), 55) +
           core::PadRight(ServiceLineQuantity(line), 3) + core::FormatMoney(ServiceLineUnitPrice(line), 8);
}

std::string RebuildProductLine(std::string_view stored, std::string_view product) {
    const int quantity = core::ParseInt(Mid(stored, 19, 4));
    const std::string price = core::PadRight(Mid(stored, 25, 8), 8);
    // The cost follows the product record passed in, while the price stays the stored text: a
    // changed UNITCOST alters the rebuilt cost but not the total.
    const double unitCost = core::NumericValue(ProductField(product, "UNITCOST"));
    // The six stored places return to 44-49 and the added blank fills 50, so the eight-place price
    // lands on 51-58, where ProductLineUnitPrice reads it.
    return core::PadRight(Mid(stored, 10, 9), 9) + " " +
           core::PadRight(ProductField(product, "DESCRIPTIN"), 32) + " " +
           core::PadRight(Mid(stored, 19, 6), 6) + " " + price + " " +
           core::FormatMoney(quantity * core::NumericValue(price), 8) + " " + LevelLetter() + " " +
           core::FormatMoney(quantity * unitCost, 8);
}

std::string RebuildServiceLine(std::string_view stored) {
    const std::string quantity = core::PadRight(Mid(stored, 66, 3), 3);
    const double price = core::NumericValue(Mid(stored, 69, 8));
    return core::PadRight(Mid(stored, 11, 55), 55) + " " + quantity + " " + core::FormatMoney(price, 8) +
           " " + core::FormatMoney(core::ParseInt(quantity) * price, 8);
}

namespace {

bool FitsEightPlaces(std::string_view field) {
    const double value = core::NumericValue(field);
    // Eight characters with the point and two decimals reach 99999.99; a minus sign takes one of
    // them, hence the nearer lower limit.
    return value >= -9999.99 && value <= 99999.99;
}

} // namespace

bool ProductLineFits(std::string_view line) {
    // Price and total are taken from one place before their readers start. A price of 123456.78
    // fills 50-58 and would be read from 51 as 23456.78; here the whole value is seen and refused.
    return FitsEightPlaces(Mid(line, 50, 9)) && FitsEightPlaces(Mid(line, 59, 9)) &&
           FitsEightPlaces(Mid(line, 71, 8));
}

bool ServiceLineFits(std::string_view line) {
    return FitsEightPlaces(Mid(line, 61, 8)) && FitsEightPlaces(Mid(line, 70, 8));
}

} // namespace sales
