/*
 * Pins the byte map of two fixed records, so that a field moved, resized, renamed or reordered in
 * either layout fails a test. Both tests hand a list of fields in record order to one helper,
 * which walks it side by side with the layout's own list. The lists leave no gap and no overlap:
 * each field starts where the one before it ends.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "records/config1.h"

namespace {

struct Expected {
    const char* name;
    int offset, length;
};

void ExpectTiling(const records::Layout& layout, const std::vector<Expected>& expected) {
    const auto& fields = layout.fields();
    // Differing counts end the helper here, because the loop indexes both lists with the same i.
    ASSERT_EQ(fields.size(), expected.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(fields[i].name, expected[i].name);
        // Positions count from 1 and the expected offsets from 0: Abn at offset 32 has position
        // 33.
        EXPECT_EQ(fields[i].position - 1, expected[i].offset);
        EXPECT_EQ(fields[i].length, expected[i].length);
    }
    // The last field of each list must end here too: Spare at 255 + 1, Reserved2B at 211 + 45.
    EXPECT_EQ(layout.recordWidth(), 256);
    EXPECT_FALSE(layout.hasDeletionFlag());
}

TEST(ConfigLayouts, RecordOneHoldsTheBusinessDetailsAtTheirOffsets) {
    ExpectTiling(records::BusinessDetails,
                 {{"BusinessName", 0, 32},       {"Abn", 32, 14},
                  {"Address1", 46, 36},          {"Address2", 82, 36},
                  {"Telephone", 118, 14},        {"Mobile", 132, 14},
                  {"Fax", 146, 14},              {"Email", 160, 40},
                  {"Reserved", 200, 4},          {"RoundWholesale", 204, 1},
                  {"RoundRetail", 205, 1},       {"WholesalePriceInc", 206, 1},
                  {"RetailPriceInc", 207, 1},    {"ProductListAfter", 208, 1},
                  {"CustomerListAfter", 209, 1}, {"HeadingBlankLines", 210, 2},
                  {"StandardInvoiceForm", 212, 1}, {"MaxListItems", 213, 3},
                  {"DefaultProductGroup", 216, 4}, {"RetailDefaultType", 220, 1},
                  {"ShowBankDetails", 221, 1},   {"Bsb", 222, 6},
                  {"AccountNo", 228, 16},        {"ClosedBefore", 244, 8},
                  {"ConNotePrefix", 252, 3},     {"Spare", 255, 1}});
}

TEST(ConfigLayouts, RecordTwoHoldsTheDocumentLayoutAndTheTolerances) {
    ExpectTiling(records::DocumentLayout,
                 {{"Reserved2A", 0, 40},         {"HeadingShow", 40, 16},       {"HeadingAlign", 56, 16},
                  {"HeadingRow", 72, 32},        {"InvoiceToY", 104, 4},        {"TwipsPerLine", 108, 4},
                  {"HeadingOffset", 112, 4},     {"ProductLinesY", 116, 4},     {"ProductsPerPage", 120, 2},
                  {"InvoiceFont", 122, 40},      {"ProductFont", 162, 40},      {"TotalsY", 202, 5},
                  {"OverLimitPctSmall", 207, 2}, {"OverLimitPctLarge", 209, 2}, {"Reserved2B", 211, 45}});
}

} // namespace
