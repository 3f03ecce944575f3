/*
 * Checks how a document's product and service lines are built as fixed-width text, cut down to
 * stored records, rebuilt from them and placed in the line arrays, and how commitment counters
 * move. The stored forms drop what can be worked out again, and rebuilding a product line takes it
 * from the product record and core::PriceLevel. RecordBuffer carries each record to WriteRecord,
 * and the tests hold the update lock while they write or delete.
 */
#include "main/sales/commitments.h"
#include "main/sales/document_lines.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/table_access.h"
#include "core/tests/within_update.h"
#include "core/update_lock.h"
#include "platform/table/table.h"
#include "records/quote.h"
#include "records/standard_texts.h"
#include "sales_fixture.h"

namespace sales_tests {
namespace {

using DocumentLinesTest = ProductTablesTest;

TEST_F(DocumentLinesTest, ProductLinesAreBuiltToTheirFixedPositions) {
    // A blank or zero quantity counts as 1. Amount and cost follow the sign of the quantity: -3 x
    // 12.00 = -36.00 and -3 x 4.20 = -12.60. The # appears on GLS-UV alone although the price of
    // MLD-OAK20 varies too, so a different price by itself does not set it.
    struct Case {
        const char* name;
        const char* code;
        const char* quantity;
        const char* price;
        int level;
        std::string line;
    } cases[] = {
        {"blank quantity", "MLD-OAK20", "", "12.00", 0,
         "MLD-OAK20 Oak Moulding 20mm Natural           1      12.00    12.00 W     4.20"},
        {"quantity 0", "MLD-OAK20", "0", "12", 0,
         "MLD-OAK20 Oak Moulding 20mm Natural           1      12.00    12.00 W     4.20"},
        {"negative", "MLD-OAK20", "-3", "  12.00", 0,
         "MLD-OAK20 Oak Moulding 20mm Natural          -3      12.00   -36.00 W   -12.60"},
        {"-999 fills the four places", "MLD-OAK20", "-999", "1", 0,
         "MLD-OAK20 Oak Moulding 20mm Natural        -999       1.00  -999.00 W -4195.80"},
        {"largest quantity", "MLD-OAK20", "9999", "1", 0,
         "MLD-OAK20 Oak Moulding 20mm Natural        9999       1.00  9999.00 W 41995.80"},
        {"sale price typed over", "GLS-UV", "2", "60.00", 0,
         "GLS-UV    UV Protective Glass 2mm             2#     60.00   120.00 W    64.00"},
        {"trade level", "MLD-OAK20", "2", "15.00", 1,
         "MLD-OAK20 Oak Moulding 20mm Natural           2      15.00    30.00 T     8.40"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // BuildProductLine reads the level from this global: 0 puts a W in the line and 1 a T.
        core::PriceLevel = c.level;
        const std::string line = sales::BuildProductLine(ProductRecord(c.code), c.quantity, c.price);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(line.size(), 78u);
    }
}

TEST_F(DocumentLinesTest, ServiceLinesAreBuiltToTheirFixedPositions) {
    // Unlike a product line, a blank or zero quantity stays 0 here, and text that is no number
    // counts as 0. The 77 characters are 55 of description, cut to fit, 4 of quantity and 9 each
    // for price and amount.
    struct Case {
        std::string description;
        const char* quantity;
        const char* price;
        std::string line;
    } cases[] = {
        {"Delivery within metro area", "2", "35.5",
         "Delivery within metro area                                2    35.50    71.00"},
        {"Fitting", "0", "20",
         "Fitting                                                   0    20.00     0.00"},
        {"Hanging", "", "abc",
         "Hanging                                                   0     0.00     0.00"},
        {std::string(55, 'x') + "CUT!!", "1", "9.99", std::string(55, 'x') + "   1     9.99     9.99"},
    };
    for (const auto& c : cases) {
        const std::string line = sales::BuildServiceLine(c.description, c.quantity, c.price);
        EXPECT_EQ(line, c.line) << c.description;
        EXPECT_EQ(line.size(), 77u);
    }
}

TEST_F(DocumentLinesTest, StoredLinesRebuildTheLinesTheyCameFrom) {
    core::UpdateLockHold update; // the steps of a save, within its update
    MakeTable(records::Qprod);
    MakeTable(records::Qserv);
    core::OpenTable("Qprod", 5, "INVNUM", 5);
    core::OpenTable("Qserv", 6, "INVNUM", 6);
    const std::string products[] = {
        sales::BuildProductLine(ProductRecord("MLD-OAK20"), "-3", "12.00"),
        sales::BuildProductLine(ProductRecord("GLS-UV"), "2", "60.00"),
        sales::BuildProductLine(ProductRecord("MLD-OAK20"), "9999", "1"),
    };
    const std::string services[] = {
        sales::BuildServiceLine("Delivery within metro area", "2", "35.5"),
        sales::BuildServiceLine("Fitting", "0", "20"),
    };
    for (const auto& line : products) {
        core::RecordBuffer = sales::StoredProductLine("00000042", line);
        // The 32 characters are the leading blank, number 8, code 9, quantity 4, mark 2 and price
        // 8. Description, amount, level and cost are not stored.
        EXPECT_EQ(core::RecordBuffer.size(), 32u);
        core::WriteRecord(5, 0);
    }
    for (const auto& line : services) {
        core::RecordBuffer = sales::StoredServiceLine("00000042", line);
        // The 76 are the leading blank, number 8, flag 1, description 55, quantity 3 and price 8.
        EXPECT_EQ(core::RecordBuffer.size(), 76u);
        core::WriteRecord(6, 0);
    }
    EXPECT_EQ(Stored(records::Qprod)[1], " 00000042GLS-UV      2#    60.00");
    EXPECT_EQ(Stored(records::Qserv)[0],
              " 000000420Delivery within metro area                               2   35.50");

    // FindRecord returns 0 on a hit and stops at the document's first line. d4skip then follows
    // the tag, and the lines have to come back in the order they were saved.
    ASSERT_EQ(core::FindRecord("00000042", 5), 0);
    for (const auto& line : products) {
        const std::string stored = core::GetRecord(5);
        EXPECT_EQ(sales::RebuildProductLine(stored, ProductRecord(records::Qprod.get(stored, "PRODCODE"))),
                  line);
        table::d4skip(core::DataHandles[5], 1);
    }
    ASSERT_EQ(core::FindRecord("00000042", 6), 0);
    for (const auto& line : services) {
        EXPECT_EQ(sales::RebuildServiceLine(core::GetRecord(6)), line);
        table::d4skip(core::DataHandles[6], 1);
    }
}

TEST_F(DocumentLinesTest, ARebuiltLineTakesTheLevelOfTheDocumentAndTheStoredFlag) {
    // A converted quote line keeps its "X"; a product gone from the table leaves a blank description.
    const std::string stored = " 00000007GONE        5 X    2.50";
    // The T comes from this level, not from the record. The amount is worked out again as 5 x 2.50
    // = 12.50, and the blank product gives a cost of 0.00.
    core::PriceLevel = 1;
    EXPECT_EQ(sales::RebuildProductLine(stored, records::Product.blankRecord()),
              "GONE                                          5 X     2.50    12.50 T     0.00");
}

TEST(DocumentLinePlaces, ProductLinesReplaceByCodeServiceLinesByTheEditIndex) {
    std::vector<std::string> lines(6);
    // Codes may have at most nine characters: with a longer one the unsigned 9 - strlen would wrap
    // round to a huge length.
    auto product = [](const char* code, int quantity) {
        return std::string(code) + std::string(9 - std::strlen(code), ' ') + " line of " +
               std::to_string(quantity);
    };
    EXPECT_EQ(sales::PlaceProductLine(lines, product("A", 1)), 0);
    EXPECT_EQ(sales::PlaceProductLine(lines, product("B", 2)), 1);
    EXPECT_EQ(sales::PlaceProductLine(lines, product("A", 5)), 0);
    EXPECT_EQ(lines[0], product("A", 5)); // the quantity is replaced, not added
    EXPECT_EQ(sales::LineCount(lines), 2);
    // With no empty entry left the vector grows by one instead of refusing the line.
    std::vector<std::string> full = {product("A", 1)};
    EXPECT_EQ(sales::PlaceProductLine(full, product("C", 1)), 1);
    EXPECT_EQ(full.size(), 2u);

    std::vector<std::string> services(4);
    // PlaceServiceLine takes edit by reference. An index in range replaces that line, and edit
    // goes back to -1 so that the next line is added and does not replace the same one again.
    int edit = -1;
    EXPECT_EQ(sales::PlaceServiceLine(services, "one", edit), 0);
    EXPECT_EQ(sales::PlaceServiceLine(services, "two", edit), 1);
    edit = 0;
    EXPECT_EQ(sales::PlaceServiceLine(services, "ONE", edit), 0);
    EXPECT_EQ(edit, -1);
    EXPECT_EQ(sales::PlaceServiceLine(services, "three", edit), 2);
    edit = 7; // past the end: appended
    EXPECT_EQ(sales::PlaceServiceLine(services, "four", edit), 3);
    EXPECT_EQ(edit, -1);
    EXPECT_EQ(services, (std::vector<std::string>{"ONE", "two", "three", "four"}));
}

TEST_F(DocumentLinesTest, StandardTextsAndQuoteLinesFollowTheirTags) {
    // The expected flags are 011, with Zulu first although it is last by name, so the DESC tag
    // sorts by flag before text.
    MakeTable(records::DelivIns, {" 1Alpha comment", " 0Zulu delivery", " 1Beta comment"});
    core::OpenTable("DelivIns", 3, "DESC", 3);
    std::string flags;
    for (int r = table::d4top(core::DataHandles[3]); r == 0; r = table::d4skip(core::DataHandles[3], 1))
        flags += core::GetRecord(3).substr(1, 1);
    EXPECT_EQ(flags, "011");

    // The delete loops seek the first line again after each delete.
    MakeTable(records::Qprod, {" 00000042A", " 00000042B", " 00000043C"});
    core::OpenTable("Qprod", 5, "INVNUM", 5);
    std::string deleted;
    {
        core_tests::WithinUpdate lock;
        // A deleted line is no longer found, so each seek lands on the next one until only quote
        // 43 is left. The guard ends the loop after five rounds if a delete has no effect.
        for (int guard = 0; guard < 5 && core::FindRecord("00000042", 5) == 0; ++guard) {
            deleted += records::Qprod.get(core::RecordBuffer, "PRODCODE").substr(0, 1);
            table::d4delete(core::DataHandles[5]);
        }
    }
    EXPECT_EQ(deleted, "AB");
}

TEST_F(DocumentLinesTest, CommitmentCountersMoveWithOrWithoutAFloor) {
    core::UpdateLockHold update; // the steps of a save, within its update
    struct Case {
        const char* name;
        const char* code;
        double delta;
        bool floor;
        const char* after;
    } cases[] = {
        {"add", "MLD-OAK20", 5, true, "    8.00"},
        {"give back more than committed", "MLD-OAK20", -8, true, "    0.00"},
        {"move without a floor", "MLD-OAK20", -5, false, "   -2.00"},
    };
    const int backOrder = records::QuoteCommitmentPosition(records::kBackOrderQuote);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(core::FindRecord("MLD-OAK20", 16), 0);
        // Bytes 34 to 41 hold QBACKORD, set back to 3.00 for each case: 3 + 5 = 8, 3 - 8 = -5
        // raised to 0 by the floor, and 3 - 5 = -2 without it.
        core::RecordBuffer.replace(34, 8, "    3.00");
        // Passing the current record number rewrites the record in place, where the 0 used for the
        // stored lines above appends a new one.
        core::WriteRecord(16, table::d4recNoLow(core::DataHandles[16]));
        sales::AdjustCommitment(c.code, backOrder, c.delta, c.floor);
        const std::string stored = Stored(records::Prodmore)[1];
        EXPECT_EQ(records::Prodmore.get(stored, "QBACKORD"), c.after);
        // Only the counter at the given position may change; this other one has to stay blank.
        EXPECT_EQ(records::Prodmore.get(stored, "QUNPAIDPRO"), std::string(8, ' '));
    }
    // A product without a prodmore record: nothing is written.
    const auto before = Stored(records::Prodmore);
    sales::AdjustCommitment("MLD-GLD45", backOrder, 4, true);
    EXPECT_EQ(Stored(records::Prodmore), before);
}

} // namespace
} // namespace sales_tests
