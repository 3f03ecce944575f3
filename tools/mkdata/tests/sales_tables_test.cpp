/*
 * Creates a fresh data folder and reads each table's record width from the header bytes on disk,
 * to compare with the expected width.
 */
#include <gtest/gtest.h>

#include <string>

#include "testing/temp_data_folder.h"
#include "tools/mkdata/data_folder.h"

namespace {

// Bytes 10-11 of a .dbf header: the record width, little-endian.
int HeaderRecordWidth(const testing_support::TempDataFolder& dir, const std::string& file) {
    const std::string bytes = dir.readFile(file);
    // A file too short to hold byte 11 gives -1, which matches no expected width.
    if (bytes.size() < 12) return -1;
    // Without the casts a signed char would spoil widths over 127: 240 is stored as F0 00, and F0
    // would read as -16.
    return static_cast<unsigned char>(bytes[10]) | static_cast<unsigned char>(bytes[11]) << 8;
}

TEST(SalesTables, QuoteAndStandardTextTablesAreCreatedWithTheirWidths) {
    testing_support::TempDataFolder dir;
    auto result = tools::CreateDataFolder({dir.path().string(), false});
    ASSERT_TRUE(result.ok) << result.error;
    for (auto [name, width] : {std::pair{"Quote.dbf", 240},
                               {"Qprod.dbf", 32},
                               {"Qserv.dbf", 76},
                               {"Qdeliv.dbf", 120},
                               {"DelivIns.dbf", 112},
                               {"ServDes.dbf", 56}})
        EXPECT_EQ(HeaderRecordWidth(dir, name), width) << name;
}

} // namespace
