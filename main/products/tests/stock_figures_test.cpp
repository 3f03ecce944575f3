/*
 * Checks two figures worked out from record texts alone, with no tables or screens: the stock left
 * after commitments, and the value of the stock at cost.
 */
#include "main/products/stock_figures.h"

#include <gtest/gtest.h>

#include "records/prodmore.h"
#include "records/product.h"
#include "testing/fixture_tables.h"

namespace {

using testing_support::Record;

// The commitments are 2.00 + 1.00 + 0.00 + 3.00 + 1.50 = 7.50, which leaves 2.50 of the 10.00 in
// stock. PENDING and USPRICE are large, so counting either by mistake would be plain in the
// result.
TEST(StockFigures, NettStockTakesTheFiveCommitmentsAndNotPending) {
    const std::string product = Record(records::Product, {{"CURSTOCK", "   10.00"}, {"UNITCOST", "    2.50"}});
    const std::string more = Record(records::Prodmore, {{"QBACKORD", "    2.00"},
                                                        {"QUNPAIDPRO", "    1.00"},
                                                        {"QAWAITORD", "    0.00"},
                                                        {"ONUNFIN", "    3.00"},
                                                        {"ONPROFORMA", "    1.50"},
                                                        {"PENDING", "   99.00"},
                                                        {"USPRICE", "   77.00"}});
    EXPECT_DOUBLE_EQ(products::NettStock(product, more), 2.50);
    // Without a prodmore record, or with blank counters, nothing is committed.
    EXPECT_DOUBLE_EQ(products::NettStock(product, ""), 10.00);
    EXPECT_DOUBLE_EQ(products::NettStock(product, std::string(256, ' ')), 10.00);
    // The value uses the stock on hand, 10.00 x 2.50, with no commitments taken off.
    EXPECT_DOUBLE_EQ(products::StockValue(product), 25.00);
    // Stock text that holds no number counts as zero, so the value is zero whatever the cost.
    EXPECT_DOUBLE_EQ(products::StockValue(Record(records::Product, {{"CURSTOCK", "  abc"}, {"UNITCOST", "2"}})), 0.0);
}

} // namespace
