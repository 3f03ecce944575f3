/*
 * Checks the rounding of a selling price and the whole price calculation behind it. SellPricesTest
 * sets up two product groups, five sale records, one GST period and the rounding codes, so that a
 * product given as record text can be priced without a product table. SellPricesByCodeTest adds
 * that table, because CalcSellPrices takes a nine-character argument as a code to look up and
 * other lengths as the record itself. Results come back partly in the returned struct and partly
 * in core globals such as WorkRecord, RecordBuffer and GstRate, so the tests check both.
 */
#include "main/products/sell_prices.h"

#include <optional>

#include "core/run_state.h"
#include "core/table_access.h"
#include "platform/table/table.h"
#include "products_fixture.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "testing/engine_messages.h"

namespace products_tests {
namespace {

using products::CalcSellPrices;
using products::RoundSellPrice;

// Code 0 rounds to the cent, 1 to ten cents and 2 to the dollar; 7 and -1 return the price as it
// came. Halves go upwards, also below zero: 14.5 becomes 15.0, while -0.435 becomes -0.43 and not
// -0.44.
TEST(RoundSellPrice, EachCodeOnAHalfCentAmount) {
    struct Case {
        int code;
        double price;
        double rounded;
    } cases[] = {
        {0, 15.375, 15.38}, {1, 15.375, 15.40}, {2, 15.375, 15.00}, {7, 15.375, 15.375},
        // 0.29 x 1.5 and 0.75 x 1.5 are just below 0.435 and 1.125 in binary: rounded as the exact
        // halves they stand for, as FormatMoney shows them.
        {0, 0.29 * 1.5, 0.44}, {0, 0.75 * 1.5, 1.13}, {1, 0.35, 0.4}, {0, -0.29 * 1.5, -0.43},
        {2, 14.5, 15.0}, {2, 2.4999999, 2.0}, {-1, 2.345, 2.345},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RoundSellPrice(c.code, c.price), c.rounded) << c.code << " " << c.price;
}

class SellPricesTest : public ProductsTest {
  protected:
    void SetUp() override {
        ProductsTest::SetUp();
        // Group 10 puts 50 percent on the cost for wholesale and then 20 percent on the wholesale
        // price for trade: 10.00 gives 15.00 and 18.00. Group 20 holds a word and a blank as
        // markups, which count as zero.
        MakeIndexedTable(records::ProdGrp,
                         {Row(records::ProdGrp, {{"GROUPNUM", "  10"}, {"DESCRIPTN", "Mouldings"},
                                                 {"TRMARKUP", "20"}, {"WSMARKUP", "50"}}),
                          Row(records::ProdGrp, {{"GROUPNUM", "  20"}, {"DESCRIPTN", "No markup text"},
                                                 {"TRMARKUP", "abc"}, {"WSMARKUP", ""}})});
        // The sale prices of 0.20 and 0.21 stand on either side of the limit: 0.20 is ignored and
        // 0.21 is used. SALE and TRSALE fill only one of the two prices, and PLAIN has a record
        // without a sale.
        MakeIndexedTable(records::Prodmore,
                         {Row(records::Prodmore, {{"CODE", "SALE"}, {"SALEWS", "    9.95"}}),
                          Row(records::Prodmore, {{"CODE", "SALE020"}, {"SALEWS", "    0.20"}, {"SALETR", "    0.20"}}),
                          Row(records::Prodmore, {{"CODE", "SALE021"}, {"SALEWS", "    0.21"}, {"SALETR", "    0.21"}}),
                          Row(records::Prodmore, {{"CODE", "TRSALE"}, {"SALETR", "   30.00"}}),
                          Row(records::Prodmore, {{"CODE", "PLAIN"}})});
        OpenGst("10");
        core::OpenTable("ProdGrp", products::kProdGrpSlot, "GROUPNUM", 3);
        core::OpenTable("prodmore", products::kProdmoreSlot, "CODE", 16);
        // Must follow ProductsTest::SetUp, which replaces the configuration record these codes are
        // written into.
        SetRounding('0', '0');
    }
};

// The prices are passed as field text, so a case can tell a blank point price from "    0.00";
// both lead to a derived price.
std::string ProductText(const std::string& code, const std::string& group, const std::string& cost,
                        const std::string& wsPoint, const std::string& trPoint) {
    return Row(records::Product, {{"GROUP", group}, {"CODE", code}, {"UNITCOST", cost}, {"WSPRICE", wsPoint},
                                  {"TRPRICE", trPoint}});
}

// Each case runs one product text through the full calculation. With cost 10.25 and code 0,
// wholesale is 10.25 x 1.5 = 15.375, rounded to 15.38, and trade is 15.38 x 1.2 = 18.456, rounded
// to 18.46. Trade thus starts from the rounded wholesale price. GST is not rounded: 1.538 and
// 1.846.
TEST_F(SellPricesTest, PricesOfRecordTexts) {
    struct Case {
        const char* name;
        std::string product;
        char roundWs = '0', roundTr = '0';
        bool gstFree = false;
        // For both w and t, 1 is the price before GST, 2 the price with GST and 3 the GST itself.
        // w4 is the wholesale price without the sale: 12.00 where SALE sells at 9.95, but 0.00 for
        // SALE021, whose own wholesale price is blank and is not derived once a sale applies.
        double w1, w2, w3, w4, t1, t2, t3;
        // Set to 1 when a sale price replaced the normal one. A wholesale sale alone still lowers
        // a derived trade price, 9.95 x 1.2 = 11.94, without setting the trade flag.
        int saleWs = 0, saleTr = 0;
        std::optional<std::string> message;
    } cases[] = {
        {"derived from the cost", ProductText("PLAIN", "  10", "   10.00", "    0.00", "    0.00"), '0', '0', false,
         15.00, 16.50, 1.50, 15.00, 18.00, 19.80, 1.80},
        {"derived to the cent", ProductText("PLAIN", "  10", "   10.25", "", ""), '0', '0', false, 15.38, 16.918,
         1.538, 15.38, 18.46, 20.306, 1.846},
        {"derived to ten cents", ProductText("PLAIN", "  10", "   10.25", "", ""), '1', '1', false, 15.40, 16.94,
         1.54, 15.40, 18.50, 20.35, 1.85},
        {"derived to the dollar", ProductText("PLAIN", "  10", "   10.25", "", ""), '2', '2', false, 15.00, 16.50,
         1.50, 15.00, 18.00, 19.80, 1.80},
        {"rounding code 7 leaves it", ProductText("PLAIN", "  10", "   10.25", "", ""), '7', '7', false, 15.375,
         16.9125, 1.5375, 15.375, 18.45, 20.295, 1.845},
        {"half cent", ProductText("PLAIN", "  10", "    0.29", "", ""), '0', '0', false, 0.44, 0.484, 0.044, 0.44,
         0.53, 0.583, 0.053},
        {"wholesale SALE price", ProductText("SALE", "  10", "   10.00", "   12.00", "    0.00"), '0', '0', false,
         9.95, 10.945, 0.995, 12.00, 11.94, 13.134, 1.194, 1, 0},
        {"SALE 0.20 ignored", ProductText("SALE020", "  10", "   10.00", "", ""), '0', '0', false, 15.00, 16.50,
         1.50, 15.00, 18.00, 19.80, 1.80, 0, 0},
        {"SALE 0.21 applies", ProductText("SALE021", "  10", "   10.00", "", ""), '0', '0', false, 0.21, 0.231,
         0.021, 0.00, 0.21, 0.231, 0.021, 1, 1},
        {"trade SALE price", ProductText("TRSALE", "  10", "   10.00", "   20.00", "   25.00"), '0', '0', false,
         20.00, 22.00, 2.00, 20.00, 30.00, 33.00, 3.00, 0, 1},
        {"ws point 0.10 keeps no GST", ProductText("PLAIN", "  10", "   10.00", "    0.10", ""), '0', '0', false,
         0.10, 0.00, 0.00, 0.10, 0.12, 0.132, 0.012},
        {"ws point 0.15", ProductText("PLAIN", "  10", "   10.00", "    0.15", "   40.00"), '0', '0', false, 0.15,
         0.00, 0.00, 0.15, 40.00, 44.00, 4.00},
        {"tr point 0.15 is derived", ProductText("PLAIN", "  10", "   10.00", "   20.00", "    0.15"), '0', '0',
         false, 20.00, 22.00, 2.00, 20.00, 24.00, 26.40, 2.40},
        // The cent rounding adds its half cent also below zero: -6.00 becomes -5.99.
        {"negative ws point", ProductText("PLAIN", "  10", "   10.00", "   -5.00", ""), '0', '0', false, -5.00, 0.00,
         0.00, -5.00, -5.99, -6.589, -0.599},
        {"GST free", ProductText("PLAIN", "  10", "   10.00", "", ""), '0', '0', true, 15.00, 15.00, 0.00, 15.00,
         18.00, 18.00, 0.00},
        {"no prodmore, markups that hold no number", ProductText("NOMORE", "  20", "   10.00", "", ""), '0', '0',
         false, 10.00, 11.00, 1.00, 10.00, 10.00, 11.00, 1.00},
        {"missing group", ProductText("LOST", "  99", "   10.00", "", ""), '0', '0', false, 10.00, 11.00, 1.00,
         10.00, 10.00, 11.00, 1.00, 0, 0, "Product Group for Product Code LOST      was Not Found!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::EngineMessages messages;
        // Only the missing group brings up a message. The code appears in it at its full width of
        // nine, hence the run of blanks after LOST.
        if (c.message) messages.ExpectMsgBox(*c.message);
        SetRounding(c.roundWs, c.roundTr);
        // GstFree is a global that outlives a case, so it is set on each pass; otherwise the GST
        // free case would change the ones after it.
        core::GstFree = c.gstFree ? 1 : 0;
        // A marker no record could equal, so that any write to the buffer during the call shows up
        // below.
        core::RecordBuffer = "untouched";
        const products::SellPrices prices = CalcSellPrices(c.product, "20250310");
        messages.VerifyAllShown();
        // The price arrays are read from index 1, unlike SalePriceUsed, which starts at 0 with
        // wholesale. The tolerance absorbs binary noise in products such as 15.38 x 1.1 but is far
        // too small to hide a wrong cent.
        EXPECT_NEAR(prices.WholesalePrices[1], c.w1, 1e-9);
        EXPECT_NEAR(prices.WholesalePrices[2], c.w2, 1e-9);
        EXPECT_NEAR(prices.WholesalePrices[3], c.w3, 1e-9);
        EXPECT_NEAR(prices.WholesalePrices[4], c.w4, 1e-9);
        EXPECT_NEAR(prices.TradePrices[1], c.t1, 1e-9);
        EXPECT_NEAR(prices.TradePrices[2], c.t2, 1e-9);
        EXPECT_NEAR(prices.TradePrices[3], c.t3, 1e-9);
        EXPECT_EQ(prices.SalePriceUsed[0], c.saleWs);
        EXPECT_EQ(prices.SalePriceUsed[1], c.saleTr);
        EXPECT_EQ(core::WorkRecord, c.product);
        EXPECT_EQ(core::RecordBuffer, "untouched"); // a record text moves nothing
    }
}

// The tolerance in the table test would accept a value a few bits away from 0.44; here the result
// must be the very double the literal gives.
TEST_F(SellPricesTest, TheDerivedHalfCentIsPinnedExactly) {
    // Exact comparisons: the half cent of 0.435 rounds up, as the amount is shown.
    EXPECT_EQ(CalcSellPrices(ProductText("PLAIN", "  10", "    0.29", "", ""), kToday).WholesalePrices[1],
              0.44);
    EXPECT_EQ(CalcSellPrices(ProductText("PLAIN", "  10", "    0.75", "", ""), kToday).WholesalePrices[1],
              1.13);
    SetRounding('1', '0');
    EXPECT_EQ(CalcSellPrices(ProductText("PLAIN", "  10", "   10.25", "", ""), kToday).WholesalePrices[1],
              15.4);
}

// The only GST period starts on 1 July 2000, so a date in 1999 finds none. The rate becomes zero
// and the price with GST equals the one without.
TEST_F(SellPricesTest, ADateNoPeriodCoversCarriesNoGst) {
    const products::SellPrices prices =
        CalcSellPrices(ProductText("PLAIN", "  10", "   10.00", "", ""), "19990101");
    EXPECT_EQ(core::GstRate, 0.0);
    EXPECT_DOUBLE_EQ(prices.WholesalePrices[2], prices.WholesalePrices[1]);
    EXPECT_DOUBLE_EQ(prices.TradePrices[2], 18.00);
}

class SellPricesByCodeTest : public SellPricesTest {
  protected:
    void SetUp() override {
        SellPricesTest::SetUp();
        // The order here sets the record numbers that the tests rely on: PLAIN is 1, SALE is 2 and
        // NOMORE is 3.
        MakeIndexedTable(records::Product, {ProductText("PLAIN", "  10", "   10.00", "", ""),
                                            ProductText("SALE", "  10", "   10.00", "   12.00", ""),
                                            ProductText("NOMORE", "  20", "    4.00", "", "")});
        core::OpenTable("Product", products::kProductSlot, "CODE", 2);
    }
};

TEST_F(SellPricesByCodeTest, ACodeFindsTheProductAndLeavesItInTheBuffer) {
    // Stand somewhere else first: the call must move slot 2 onto the product.
    table::d4top(core::DataHandles[2]);
    // Nine characters with the padding, so the argument is looked up as a code.
    const products::SellPrices prices = CalcSellPrices("SALE     ", kToday);
    // Index 1 is record 2, the SALE product, read from the file through a separate handle.
    const std::string stored = Stored(records::Product)[1];
    EXPECT_EQ(core::RecordBuffer, stored);
    EXPECT_EQ(core::WorkRecord, stored);
    EXPECT_EQ(table::d4recNoLow(core::DataHandles[2]), 2);
    EXPECT_EQ(core::GetRecord(2), stored);
    EXPECT_DOUBLE_EQ(prices.WholesalePrices[1], 9.95);
    EXPECT_EQ(prices.SalePriceUsed[0], 1);
    EXPECT_DOUBLE_EQ(prices.WholesalePrices[4], 12.00);
    EXPECT_DOUBLE_EQ(prices.TradePrices[1], 11.94);
    EXPECT_DOUBLE_EQ(prices.ProductCost, 10.00);
    // The rate text "10" is a percentage in gst.dat but a fraction once loaded.
    EXPECT_DOUBLE_EQ(core::GstRate, 0.1);
}

// A failed lookup leaves a blank record, not the product the slot stood on before. The calculation
// goes on with it: a blank cost counts as 0.00, and the blank group is what gets reported, with
// nine blanks where the code would stand.
TEST_F(SellPricesByCodeTest, AnUnknownCodePricesAsZeroAndReportsOnlyTheGroup) {
    testing_support::EngineMessages messages;
    messages.ExpectMsgBox("Product Group for Product Code           was Not Found!");
    table::d4top(core::DataHandles[2]);
    const products::SellPrices prices = CalcSellPrices("NOSUCH   ", kToday);
    messages.VerifyAllShown();
    EXPECT_EQ(core::RecordBuffer, std::string(196, ' '));
    EXPECT_EQ(core::WorkRecord, std::string(196, ' '));
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(prices.WholesalePrices[static_cast<size_t>(i)], 0.0) << i;
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(prices.TradePrices[static_cast<size_t>(i)], 0.0) << i;
    EXPECT_EQ(prices.ProductCost, 0.0);
}

// Cutting the text to 160 characters shows that a record need not be complete to be taken as one:
// what matters is that the length is not nine. Slot 2 is parked on record 3 so that a lookup would
// be noticed.
TEST_F(SellPricesByCodeTest, AnotherLengthIsARecordTextAndSlotTwoStays) {
    table::d4go(core::DataHandles[2], 3);
    const products::SellPrices prices =
        CalcSellPrices(ProductText("PLAIN", "  10", "   10.00", "", "").substr(0, 160), kToday);
    EXPECT_EQ(table::d4recNoLow(core::DataHandles[2]), 3);
    EXPECT_DOUBLE_EQ(prices.WholesalePrices[1], 15.00);
}

} // namespace
} // namespace products_tests
