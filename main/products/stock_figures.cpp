/*
 * Reads the stock fields of a product record as numbers and combines them into one figure,
 * changing nothing.
 */
#include "stock_figures.h"

#include "core/formats.h"
#include "records/prodmore.h"
#include "records/product.h"

namespace products {

double NettStock(std::string_view product, std::string_view prodmore) {
    double nett = core::NumericValue(records::Product.get(product, "CURSTOCK"));
    for (int i = 0; i < records::kCommitmentCounters; ++i) {
        const auto start = static_cast<size_t>(records::kFirstCommitmentPosition - 1 + 8 * i);
        // substr throws when it starts past the end, so a short or empty text subtracts nothing
        // for the counters it lacks.
        if (start < prodmore.size()) nett -= core::NumericValue(prodmore.substr(start, 8));
    }
    return nett;
}

double StockValue(std::string_view product) {
    return core::NumericValue(records::Product.get(product, "CURSTOCK")) *
           core::NumericValue(records::Product.get(product, "UNITCOST"));
}

} // namespace products
