/*
 * Checks how invoice totals are worked out from a fixed-width record text. Each test writes a few
 * fields into a blank record, passes it to core::StoredInvoiceTotals and compares the nett, GST,
 * cost, discount and price level that come back. The record is built afresh for each case, so no
 * state passes between them.
 */
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "core/stored_invoice_totals.h"

namespace {

// An invoice record text of blanks with the given fields (1-based position, text) written in.
std::string InvoiceRecord(const std::vector<std::pair<int, std::string>>& fields) {
    std::string record(256, ' ');
    // Positions count from 1 and string offsets from 0, hence the minus one. Overwriting in place
    // keeps the record at 256 characters as long as the text ends within it.
    for (const auto& [position, text] : fields)
        record.replace(static_cast<size_t>(position - 1), text.size(), text);
    return record;
}

// The base at 250 leaves room for seven characters, so " 120.00" ends exactly at 256.
constexpr int kTrade = 11, kDiscount = 95, kCost = 103, kProducts = 111, kServices = 119, kGst = 127,
              kJobDiscount = 143, kJobCost = 151, kJobTotal = 159, kBase = 250;

TEST(StoredInvoiceTotals, DiscountsAreTakenOfTheirBasesAndTheOtherAmountsAsStored) {
    const std::vector<std::pair<int, std::string>> usual = {
        {kProducts, "  100.00"}, {kServices, "   50.00"}, {kGst, "   13.80"}, {kCost, "   40.00"}};
    // Nett is products plus services plus job total, less both discounts, with GST left out. With
    // both discounts: 150 - 12 (10% of 120) + 200 - 20 = 318, discount 32. A blank base falls back
    // to products plus services, while a written 0.00 counts as a base of zero.
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::string>> extra;
        double nett, discount;
        double cost = 40.00;
    } cases[] = {
        {"10% of the discountable total", {{kBase, " 120.00"}, {kDiscount, "10%     "}}, 138.00, 12.00},
        {"blank base: products + services", {{kDiscount, "10%     "}}, 135.00, 15.00},
        {"base written as 0.00", {{kBase, "   0.00"}, {kDiscount, "10%     "}}, 150.00, 0.00},
        {"an amount, whatever the base", {{kBase, " 120.00"}, {kDiscount, "5"}}, 145.00, 5.00},
        {"percent sign first", {{kDiscount, "%10"}}, 135.00, 15.00},
        {"job with %5 discount",
         {{kJobTotal, "  200.00"}, {kJobDiscount, "%5      "}, {kJobCost, "   70.00"}},
         340.00,
         10.00,
         110.00},
        {"job and invoice discounts",
         {{kBase, " 120.00"}, {kDiscount, "10%"}, {kJobTotal, "  200.00"}, {kJobDiscount, "   20.00"}},
         318.00,
         32.00},
        {"no numbers", {{kDiscount, "abc"}, {kJobTotal, "x"}, {kJobDiscount, "%"}}, 150.00, 0.00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto fields = usual;
        // Appended last, so an extra field would overwrite a usual one at the same position.
        fields.insert(fields.end(), c.extra.begin(), c.extra.end());
        const core::StoredDocumentTotals totals = core::StoredInvoiceTotals(InvoiceRecord(fields));
        EXPECT_NEAR(totals.nett, c.nett, 1e-9);
        EXPECT_NEAR(totals.discount, c.discount, 1e-9);
        EXPECT_DOUBLE_EQ(totals.gst, 13.80);
        EXPECT_DOUBLE_EQ(totals.cost, c.cost);
    }
}

TEST(StoredInvoiceTotals, PriceLevelComesFromTheTradeFlagAndABlankRecordIsAllZero) {
    for (const auto& [flag, level] : std::vector<std::pair<std::string, int>>{{"1", 1}, {"0", 0}, {" ", 0}, {"-", 0}}) {
        SCOPED_TRACE(flag);
        EXPECT_EQ(core::StoredInvoiceTotals(InvoiceRecord({{kTrade, flag}})).priceLevel, level);
    }
    // The empty text ends before every field and must still read as zeros.
    for (const std::string& record : {std::string(256, ' '), std::string()}) {
        const core::StoredDocumentTotals totals = core::StoredInvoiceTotals(record);
        EXPECT_EQ(totals.nett, 0);
        EXPECT_EQ(totals.gst, 0);
        EXPECT_EQ(totals.cost, 0);
        EXPECT_EQ(totals.discount, 0);
        EXPECT_EQ(totals.priceLevel, 0);
    }
}

TEST(StoredInvoiceTotals, TheDiscountBaseCanBeReadFromAnotherPlace) {
    // The usual base is blank here, so 10% comes off 100; read from 229 it is 10% of 50, giving
    // 95.
    const std::string record = InvoiceRecord({{kProducts, "  100.00"}, {kDiscount, "10%"}, {229, "  50.00"}});
    EXPECT_DOUBLE_EQ(core::StoredInvoiceTotals(record).nett, 90.00);
    EXPECT_DOUBLE_EQ(core::StoredInvoiceTotals(record, 229).nett, 95.00);
}

} // namespace
