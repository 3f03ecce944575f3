#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/table_access.h"
#include "core/tests/catalogue_tables.h"
#include "core/update_lock.h"
#include "records/customer.h"
#include "records/invoice.h"
#include "records/invprod.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/quote.h"
#include "records/sorder.h"
#include "records/sordprod.h"
#include "records/supplier.h"
#include "supervisor/product_status.h"
#include "supervisor/tests/product_status_fixture.h"
#include "supervisor/tests/run_fixture.h"

namespace {

using namespace supervisor_tests;

TEST_F(ProductStatusTest, TheFiveQuantitiesComeFromTheOpenDocumentsFromTheStartDateOn) {
    MakeTables();
    const std::string products = folder.readFile("Product.dbf");
    const V extensions = StoredRecords("prodmore");
    Run("", 10, supervisor::ProductStatusPartsOf(false, false));

    const V stored = StoredRecords("prodmore");
    ASSERT_EQ(stored.size(), 3u);
    // Back order 2 + 3 (the converted 7 passed over); awaiting order 8; unfinished: kind-3 quote 1
    // + unfinished proforma invoice 2; proforma invoice 4.
    EXPECT_EQ(Counters(stored[0]), CountersOf({5, 0, 8, 3, 4}));
    EXPECT_EQ(stored[0].substr(0, 34), extensions[0].substr(0, 34));
    EXPECT_EQ(stored[0].substr(74), extensions[0].substr(74));
    EXPECT_EQ(Counters(stored[1]), CountersOf({0, 0, 0, 0, 0})); // MT300: nothing open
    EXPECT_EQ(stored[1].substr(74), extensions[1].substr(74));
    // GL200 had none: made of blanks, its code and the counters.
    std::string made(256, ' ');
    records::Put(made, 2, "GL200    ");
    records::Put(made, 35, CountersOf({1, 0, 0, 0, 0}));
    EXPECT_EQ(stored[2], made);
    EXPECT_EQ(folder.readFile("Product.dbf"), products);
    EXPECT_EQ(shown, V({"FR100     " + core::PadRight("Oak frame 20mm", 32), "GL200     " + core::PadRight("Clear glass 2mm", 32),
                        "MT300     " + core::PadRight("Mat board white", 32)}));

    // A second run finds every counter right and writes nothing: not a byte, not a write counter.
    const std::string counted = folder.readFile("prodmore.dbf");
    Run("", 10, supervisor::ProductStatusPartsOf(false, false));
    EXPECT_EQ(folder.readFile("prodmore.dbf"), counted);
    EXPECT_EQ(folder.readFile("Product.dbf"), products);
}

TEST_F(ProductStatusTest, StockOnOrderCountsOpenLinesOfOutstandingOrdersAfterTheStartDate) {
    MakeTables();
    Run("", 10, supervisor::ProductStatusPartsOf(true, false));
    const V products = StoredRecords("Product");
    EXPECT_EQ(records::Product.get(products[0], "ONORDER"), "    5.50");
    EXPECT_EQ(records::Product.get(products[1], "ONORDER"), "    1.00");
    EXPECT_EQ(records::Product.get(products[2], "ONORDER"), "    0.00");
    EXPECT_EQ(Counters(StoredRecords("prodmore")[0]), CountersOf({5, 0, 8, 3, 4}));
    EXPECT_EQ(shown.size(), 6u); // each part shows each product
}

TEST_F(ProductStatusTest, OnlyStockOnOrderLeavesProdmoreByteForByteWhateverTheOtherBox) {
    for (bool other : {false, true}) {
        MakeTables();
        const std::string extensions = folder.readFile("prodmore.dbf");
        const V before = StoredRecords("Product");
        Run("", 10, supervisor::ProductStatusPartsOf(other, true));
        EXPECT_EQ(folder.readFile("prodmore.dbf"), extensions);
        const V after = StoredRecords("Product");
        EXPECT_EQ(records::Product.get(after[0], "ONORDER"), "    5.50");
        EXPECT_EQ(after[0].substr(0, 128), before[0].substr(0, 128));
        EXPECT_EQ(after[0].substr(136), before[0].substr(136));
    }
}

TEST_F(ProductStatusTest, NoDaysBackCountsTodayOnlyAndAChosenProductIsTheOnlyOne) {
    MakeTables();
    const V before = StoredRecords("prodmore");
    Run("MT300    ", 0, supervisor::ProductStatusPartsOf(true, false));
    V stored = StoredRecords("prodmore");
    EXPECT_EQ(stored[0], before[0]);
    EXPECT_EQ(stored.size(), 2u);
    EXPECT_EQ(shown.size(), 2u);

    Run("FR100    ", 0, supervisor::ProductStatusPartsOf(true, false));
    stored = StoredRecords("prodmore");
    // Dated 14-12-2026 only: the awaiting-order quote and the proforma invoice; orders after today: none.
    EXPECT_EQ(Counters(stored[0]), CountersOf({0, 0, 8, 0, 4}));
    EXPECT_EQ(records::Product.get(StoredRecords("Product")[0], "ONORDER"), "    0.00");
}

TEST_F(ProductStatusTest, TheRunWaitsForTheUpdateLockBetweenProducts) {
    MakeTables();
    EXPECT_TRUE(WaitsForAnotherDesk([this] { Run("", 10, supervisor::ProductStatusPartsOf(false, false)); }));
    EXPECT_EQ(Counters(StoredRecords("prodmore")[0]), CountersOf({5, 0, 8, 3, 4}));
}

// Desks waiting for the run's update lock, let in at its next hand-over, save: in the status quantities, a line of
// MT300 on the unfinished proforma and a line moved from FR100 onto the proforma invoice as MT300;
// in the stock on order, a line of MT300 on an outstanding order. The run counts each.
TEST_F(ProductStatusTest, AnotherDeskSavesBetweenTwoHoldsOfTheRun) {
    MakeTables();
    core_tests::WaitingDesk lines([&] {
        StoreRecord("Invprod", 0, Line(records::Invprod, "00000011", "MT300", "2"));
        StoreRecord("Invprod", 7, Line(records::Invprod, "00000013", "MT300", "6"));
        return true;
    });
    core_tests::WaitingDesk order([&] {
        StoreRecord("SordProd", 0, OrderLine("00000104", "MT300", "1.5"));
        return true;
    });
    supervisor::RebuildProductStatus("", 10, supervisor::ProductStatusPartsOf(true, false), [&](const std::string& t) {
        shown.push_back(t);
        if (shown.size() == 1) lines.Go();
        if (shown.size() == 4) order.Go();
        if (shown.size() == 1 || shown.size() == 4) OutlastThePace();
    });
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
    ASSERT_TRUE(lines.Saved());
    ASSERT_TRUE(order.Saved());
    const V extensions = StoredRecords("prodmore");
    EXPECT_EQ(Counters(extensions[0]), CountersOf({5, 0, 8, 3, 4}));
    EXPECT_EQ(Counters(extensions[1]), CountersOf({0, 0, 0, 2, 6}));
    const V products = StoredRecords("Product");
    EXPECT_EQ(records::Product.get(products[0], "ONORDER"), "    5.50");
    EXPECT_EQ(records::Product.get(products[2], "ONORDER"), "    1.50");
}

} // namespace
