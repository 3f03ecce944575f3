/*
 * Pins the fixed-width text lines that stand for an order's products and services on the screen.
 * Stored records are turned into lines, the totals are read back out of the text, and the lines
 * are turned into records again. Since figures are found by their place in the line, widths are
 * checked as strictly as values. The last test covers the figures that would overflow those
 * places.
 */
#include "main/purchasing/order_lines.h"

#include <gtest/gtest.h>

#include "records/sordprod.h"
#include "records/sordserv.h"
#include "testing/fixture_tables.h"

namespace {

using testing_support::Record;

TEST(OrderLines, ProductRecordsMakeLinesAndComeBackWhole) {
    // The first case gives 60 x 5.80 = 348.00, and 60 x 6.38 = 382.80 with GST. The second is a
    // return, where the minus sign must carry into both totals.
    struct Case {
        const char* qty;
        const char* price;
        const char* gst;
        const char* line;
        double ex;
        double inc;
    } cases[] = {
        {"   60.00", "    5.80", "  0.5800",
         "   60.00     5.80   348.00   382.80   0.5800", 348.00, 382.80},
        {"   -2.50", "   10.00", "  1.0000",
         "   -2.50    10.00   -25.00   -27.50   1.0000", -25.00, -27.50},
    };
    for (const auto& c : cases) {
        const std::string record = Record(records::SordProd, {{"ORDNUM", "00003305"},
                                                              {"PRODCODE", "MLD-BLK35"},
                                                              {"QTY", c.qty},
                                                              {"PRICE", c.price},
                                                              {"GSTEACH", c.gst}});
        // The description is passed in separately, as it comes from the product and not from the
        // order line's record.
        const std::string line = purchasing::OrderProductLine(record, "Black 35mm");
        EXPECT_EQ(line, "MLD-BLK35 Black 35mm" + std::string(23, ' ') + c.line);
        // 43 characters of code and description, then 44 of figures.
        EXPECT_EQ(line.size(), 87u);
        EXPECT_DOUBLE_EQ(purchasing::ProductLineTotalEx(line), c.ex);
        EXPECT_DOUBLE_EQ(purchasing::ProductLineTotalInc(line), c.inc);
        // The whole record is compared, so a field lost or shifted on the way through the line
        // shows up here.
        EXPECT_EQ(purchasing::OrderProductRecord(line, "00003305"), record);
    }
}

TEST(OrderLines, ServiceRecordsKeepQuantityAndItemAndTakeTheirPlaceWhenSaved) {
    const std::string record = Record(records::SordServ, {{"ORDNUM", "00003305"},
                                                          {"DESCRIPTN", "Freight to the workshop"},
                                                          {"QTY", "   2"},
                                                          {"GLCODE", "6160"},
                                                          {"PRICE", "   45.00"},
                                                          {"GSTEACH", "  4.5000"},
                                                          {"ITEM", "0002"}});
    const std::string line = purchasing::OrderServiceLine(record);
    // An ASSERT, because substr(55) below throws on a line shorter than 55 characters.
    ASSERT_EQ(line.size(), 105u);
    // ITEM follows the GST with no space between: 4.5000 and then 0002.
    EXPECT_EQ(line.substr(55), "    2 6160    45.00    90.00    99.00   4.50000002");
    EXPECT_DOUBLE_EQ(purchasing::ServiceLineTotalEx(line), 90.00);
    EXPECT_DOUBLE_EQ(purchasing::ServiceLineTotalInc(line), 99.00);
    // Saved as the first line it takes ITEM 0000.
    std::string renumbered = record;
    records::SordServ.set(renumbered, "ITEM", "0000");
    // The position passed as the last argument decides ITEM, not the 0002 still carried in the
    // line.
    EXPECT_EQ(purchasing::OrderServiceRecord(line, "00003305", 0), renumbered);

    // Built in the editor: 2 x 10 with 1 GST each; an empty quantity is 0.
    EXPECT_EQ(purchasing::BuildOrderServiceLine("Labour", "2", "6510", 10, 1).substr(55),
              "    2 6510    10.00    20.00    22.00   1.0000");
    // Both totals fall to 0.00, but the unit price and GST keep their values.
    EXPECT_EQ(purchasing::BuildOrderServiceLine("Labour", "", "6510", 10, 1).substr(55),
              "    0 6510    10.00     0.00     0.00   1.0000");
}

TEST(OrderLines, FiguresTooLargeForTheirFieldsDoNotFit) {
    // 99999.99 fills the 8 characters of a price exactly.
    EXPECT_TRUE(purchasing::OrderLineFits(1, 99999.99, 0));
    EXPECT_TRUE(purchasing::OrderLineFits(1, 98000, 999.9999));
    // A minus sign takes up a place too: -9999.99 and -99.9999 are both 8 characters.
    EXPECT_TRUE(purchasing::OrderLineFits(-1, 9999.99, -99.9999));
    EXPECT_FALSE(purchasing::OrderLineFits(1, 100000, 0));
    // The price of 60000.00 fits by itself, but 2 x 60000 = 120000.00 needs 9 characters.
    EXPECT_FALSE(purchasing::OrderLineFits(2, 60000, 0)) << "the total";
    // GST has four decimals, so 1000.0000 is already 9 characters.
    EXPECT_FALSE(purchasing::OrderLineFits(1, 10, 1000));
    EXPECT_FALSE(purchasing::OrderLineFits(-10000, 1, 0));
}

} // namespace
