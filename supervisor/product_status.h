#pragma once
// The product status rebuild of the Readjust screen: each product's five commitment counters in
// prodmore (quantities on back-order, unpaid-proforma and awaiting-order quotes, on unfinished and
// on proforma invoices) counted again from the documents dated from a start date on, and its
// quantity on order from the purchase order lines not yet received. A run over every product reads
// its tables whole and counts from memory, checking at each hold of the update lock that no table
// moved since (supervisor/run_tables.h); only a product whose figures change is written.
#include <functional>
#include <string>
#include <string_view>

namespace supervisor {

struct ProductStatusParts {
    bool statusQuantities = true;
    bool stockOnOrder = false;
};

// The parts the two boxes choose: "Only Adjust Stock on Order" wins over the other box.
ProductStatusParts ProductStatusPartsOf(bool adjustStockOnOrder, bool onlyStockOnOrder);

// `chosenCode`: one product (its code as stored, 9 characters), or empty for all in code order.
// Documents dated from today less `daysBack` on count. The run opens its tables into slots 3 to 8
// (17 and 18 for the stock on order) and closes them at its end; a table that cannot be opened
// ends the program. `progress` gets each product's code, a blank and its description.
void RebuildProductStatus(std::string_view chosenCode, int daysBack, ProductStatusParts parts,
                          const std::function<void(const std::string&)>& progress);

} // namespace supervisor
