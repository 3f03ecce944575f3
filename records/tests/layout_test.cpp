/*
 * Tests the layout class by itself and then against the table layer, using one small sample
 * layout. The first two tests cover positions and the reading and writing of fields in a string;
 * the last writes a table file from the layout and opens it through the table layer, so both must
 * agree on every record's width and offsets.
 */
#include <gtest/gtest.h>

#include "platform/table/table.h"
#include "records/layout.h"
#include "testing/fixture_tables.h"
#include "testing/temp_data_folder.h"

namespace {

const records::Layout kSample("Sample", {{"CODE", 'C', 6}, {"NAME", 'C', 10}, {"DATE", 'D', 8}, {"AMOUNT", 'N', 10, 2}});

// Each position is the one before plus its width: CODE 2, NAME 8, DATE 18, AMOUNT 26, ending at
// 35. Without the flag, counting starts at 1, so B follows three bytes at 4. Names match in any
// letter case.
TEST(Layout, PositionsFollowTheFieldsAfterTheDeletionFlag) {
    EXPECT_EQ(kSample.field("CODE").position, 2);
    EXPECT_EQ(kSample.field("name").position, 8);
    EXPECT_EQ(kSample.field("Amount").position, 26);
    EXPECT_EQ(kSample.recordWidth(), 35);
    records::Layout fixed("config", {{"A", 'C', 3}, {"B", 'C', 2}}, false);
    EXPECT_EQ(fixed.field("B").position, 4);
    EXPECT_EQ(fixed.recordWidth(), 5);
    EXPECT_THROW(kSample.field("NOPE"), std::out_of_range);
}

TEST(Layout, SetCutsAndPadsGetReadsBack) {
    std::string rec = kSample.blankRecord();
    kSample.set(rec, "CODE", "1234567");
    kSample.set(rec, "NAME", "Ann");
    EXPECT_EQ(kSample.get(rec, "CODE"), "123456");
    EXPECT_EQ(kSample.get(rec, "NAME"), "Ann       ");
    EXPECT_EQ(rec.size(), 35u);
    // The first byte is the deletion flag; a blank there marks a live record.
    EXPECT_EQ(rec[0], ' ');
}

TEST(Layout, FixtureTableRoundTripsThroughTheTableLayer) {
    testing_support::TempDataFolder dir;
    testing_support::MakeTable(dir.prefix(), kSample,
                               {testing_support::Record(kSample, {{"CODE", "000100"}, {"AMOUNT", "     12.50"}}),
                                testing_support::Record(kSample, {{"CODE", "000200"}})});
    table::Code4* cb = table::code4initVB();
    table::Data4* d = table::d4open(cb, dir.prefix() + "sample");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(table::d4recWidth_v(d), kSample.recordWidth());
    // Record numbers count from 1, and 0 is the success result.
    ASSERT_EQ(table::d4go(d, 1), 0);
    EXPECT_EQ(kSample.get(table::d4recordLow(d), "AMOUNT"), "     12.50");
    ASSERT_EQ(table::d4go(d, 2), 0);
    EXPECT_EQ(kSample.get(table::d4recordLow(d), "CODE"), "000200");
    table::code4initUndo(cb);
}

} // namespace
