/*
 * Checks the product tables and the helpers that read parts, codes and flags out of a product
 * record. Positions are compared first, since the later tests rely on them: parts such as the job
 * and the task are cut by position from inside a wider field. Records are built by field name, so
 * what a helper finds can be compared with what was put in.
 */
#include <gtest/gtest.h>

#include "records/catalogue.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/product3.h"
#include "records/stockchg.h"
#include "testing/fixture_tables.h"

namespace {

using testing_support::Record;

TEST(ProductRecords, WidthsAndThePositionsTheScreensUse) {
    EXPECT_EQ(records::Product.recordWidth(), 196);
    EXPECT_EQ(records::Prodmore.recordWidth(), 256);
    EXPECT_EQ(records::StockChg.recordWidth(), 64);
    EXPECT_EQ(records::ProdGrp.recordWidth(), 64);
    EXPECT_EQ(records::Product3.recordWidth(), 130);
    // The layout is held by reference, so each row names the shared object itself and the failure
    // message can print its name.
    struct Case {
        const records::Layout& layout;
        const char* field;
        int position;
    } cases[] = {
        {records::Product, "CODE", 6},         {records::Product, "JOBTASK", 48},
        {records::Product, "CURSTOCK", 116},   {records::Product, "ONORDER", 129},
        {records::Product, "UNITCOST", 137},   {records::Product, "U_NEXTYEAR", 180},
        {records::Product, "COSTTYPE", 188},   {records::Product, "REALCOST", 189},
        {records::Prodmore, "QBACKORD", 35},   {records::Prodmore, "CARTONVOL", 93},
        {records::Prodmore, "PENDING", 183},   {records::Prodmore, "SALEWS", 196},
        {records::Prodmore, "RRP_FACTOR", 212}, {records::Prodmore, "RESERVED", 232},
        {records::StockChg, "SEQ", 37},        {records::ProdGrp, "WSMARKUP", 40},
        {records::ProdGrp, "RESERVED", 52},    {records::Product3, "STUDIODESC", 11},
        {records::Product3, "CUSTDESC", 71},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.layout.field(c.field).position, c.position) << c.layout.name() << "." << c.field;
    // The search compares addresses, so the list of all tables must point to these very layouts;
    // an equal copy would not be found.
    for (const auto* layout :
         {&records::Product, &records::Prodmore, &records::StockChg, &records::ProdGrp, &records::Product3})
        EXPECT_NE(std::find(records::AllTables().begin(), records::AllTables().end(), layout),
                  records::AllTables().end())
            << layout->name();
}

// JOBTASK is an eight-character job followed by a two-character task. U_NEXTYEAR splits its eight
// characters as 1, 1, 3 and 3: "21B7 xyz" gives "2", "1", "B7 " and "xyz".
TEST(ProductRecords, PartsInsideJobTaskAndNextYear) {
    std::string rec = Record(records::Product, {{"JOBTASK", "000012340A"}, {"U_NEXTYEAR", "21B7 xyz"}});
    EXPECT_EQ(records::Mid(rec, records::kProductJob), "00001234");
    EXPECT_EQ(records::Mid(rec, records::kProductTask), "0A");
    EXPECT_EQ(records::Mid(rec, records::kProductExclusive), "2");
    EXPECT_EQ(records::Mid(rec, records::kProductExcludeCommission), "1");
    EXPECT_EQ(records::Mid(rec, records::kProductPickLocation), "B7 ");
    EXPECT_EQ(records::Mid(rec, records::kProductReserved), "xyz");
    // A value too long for its part is cut to the width, here "A12", so the reserved characters
    // behind it stay untouched.
    records::SetMid(rec, records::kProductPickLocation, "A12345");
    EXPECT_EQ(records::Product.get(rec, "U_NEXTYEAR"), "21A12xyz");
    // Writing a part beyond the end of a record lengthens it just as far as the part needs. The
    // task takes positions 56 and 57, so one byte grows to 57, and the short value "F" is filled
    // with a blank.
    std::string shortRecord = "x";
    records::SetMid(shortRecord, records::kProductTask, "F");
    EXPECT_EQ(shortRecord.size(), 57u);
    EXPECT_EQ(shortRecord.substr(55), "F ");
}

// Typed text becomes upper case and exactly nine characters, cut or filled with blanks. Making the
// code never rejects anything; validity is a separate question asked of the finished code. Blanks
// are allowed among other characters, but a code of nothing but blanks is not valid.
TEST(ProductRecords, CodesMadeFromTypedTextAndTheirCharacters) {
    struct Case {
        const char* typed;
        const char* code;
        bool valid;
    } cases[] = {
        {"ab-1", "AB-1     ", true},       {"MOULD1234567", "MOULD1234", true},
        {", -./?@09", ", -./?@09", true},  {"", "         ", false},
        {"         ", "         ", false}, {"AB#1", "AB#1     ", false},
        {"A*", "A*       ", false},        {"A_B", "A_B      ", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(records::ProductCode(c.typed), c.code) << c.typed;
        EXPECT_EQ(records::IsValidProductCode(records::ProductCode(c.typed)), c.valid) << c.typed;
    }
}

// A blank inventory or price list flag reads as Y, so a record that never had it set counts as
// included. The cost type is 1 only when stored as 1; a blank or another digit such as 7 reads as
// 0.
TEST(ProductRecords, FlagsAsTheReadersTakeThem) {
    struct Case {
        const char* inventory;
        const char* priceList;
        const char* costType;
        char inventoryRead, priceListRead, costTypeRead;
    } cases[] = {
        {"", "", "", 'Y', 'Y', '0'},
        {"N", "Y", "1", 'N', 'Y', '1'},
        {"Y", "N", "0", 'Y', 'N', '0'},
        {"", "N", "7", 'Y', 'N', '0'},
    };
    for (const auto& c : cases) {
        const std::string rec = Record(records::Product, {{"INVENTORY", c.inventory},
                                                          {"PRICELIST", c.priceList},
                                                          {"COSTTYPE", c.costType}});
        EXPECT_EQ(records::InventoryFlag(rec), c.inventoryRead);
        EXPECT_EQ(records::PriceListFlag(rec), c.priceListRead);
        EXPECT_EQ(records::CostType(rec), c.costTypeRead);
    }
}

} // namespace
