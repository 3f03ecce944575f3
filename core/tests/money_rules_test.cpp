/*
 * Checks the arithmetic that rounds amounts, splits out tax, prices tasks by level and measures
 * credit against a limit. Each test feeds a list of inputs to functions that work from their
 * arguments, so the tests share no state. The inputs sit mostly on borders: halves, negative
 * amounts, zero, and sums that binary doubles hold slightly off.
 */
#include "core/money_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/customer_fields.h"
#include "core/formats.h"
#include "records/customer.h"
#include "testing/fixture_tables.h"

namespace {

using namespace core;

TEST(RoundDollars, RoundsHalfAwayFromZero) {
    const std::vector<std::pair<double, double>> cases = {
        {0, 0},       {0.49, 0},     {0.5, 1},
        {2.5, 3},     {49.5, 50},    {45 * 1.1, 50},
        {-0.49, 0},   {-0.5, -1},    {-2.5, -3},
        {-49.5, -50}, {-11.44, -11}, {19.499999999999996, 20}, // a decimal half a hair low in binary
    };
    for (auto [amount, expected] : cases) {
        SCOPED_TRACE(amount);
        const double rounded = RoundDollars(amount);
        EXPECT_EQ(rounded, expected);
        // 0.0 and -0.0 compare equal, so the check above would accept -0.0 for -0.49; only the
        // sign bit tells them apart.
        EXPECT_FALSE(std::signbit(rounded) && rounded == 0) << "negative zero";
    }
}

TEST(RnDn, WholeDollarsFromTheAmountPlusAHalf) {
    // The result is text eight characters wide: 12.84 + 0.5 = 13.34 is cut to 13.00, and 12.49 +
    // 0.5 = 12.99 to 12.00.
    const std::vector<std::pair<double, std::string>> cases = {
        {12.84, "   13.00"}, {12.49, "   12.00"}, {12.5, "   13.00"}, {0, "    0.00"}, {1234.5, " 1235.00"},
    };
    for (const auto& [amount, expected] : cases)
        EXPECT_EQ(RnDn(amount), expected) << amount;
}

TEST(Round4Dec, IsTheValueFormat4DecWrites) {
    for (double amount : {0.12345, -0.12345, 0.00125, 0.1, 1.23456789, 0.00005, -0.00005, 0.0})
        EXPECT_EQ(Round4Dec(amount), NumericValue(Format4Dec(amount, 12))) << amount;
    // The loop would also pass if both functions were wrong in the same way, so one value is fixed
    // here.
    EXPECT_EQ(Round4Dec(0.12345), 0.1235);
}

TEST(GstInside, IsTheTaxPartOfAnInclusiveAmount) {
    EXPECT_EQ(FormatMoney(GstInside(110, 0.1), 8), "   10.00");
    EXPECT_EQ(FormatMoney(GstInside(104.61, 0.1), 8), "    9.51");
    EXPECT_EQ(FormatMoney(GstInside(-55, 0.1), 8), "   -5.00");
    EXPECT_EQ(GstInside(80, 0), 0);
}

TEST(TaskPriceAtLevel, TradeInWholeDollarsWholesaleExact) {
    struct Case {
        double price, markup;
        int level;
        double expected;
    };
    // Level 1 adds the markup and rounds: 45 becomes 49.5, then 50. Without a markup it still
    // rounds, 44.6 to 45. Level 0 takes the markup back out: 55 / 1.1 = 50.
    const std::vector<Case> cases = {
        {45, 10, 1, 50}, {-45, 10, 1, -50}, {13.99, 10, 1, 15}, {-10.4, 10, 1, -11}, {0, 10, 1, 0},
        {45, 0, 1, 45},  {44.6, 0, 1, 45},  {55, 10, 0, 50},    {-55, 10, 0, -50},   {0, 10, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TaskPriceAtLevel(c.price, c.markup, c.level), c.expected)
            << c.price << " at " << c.markup << "% to level " << c.level;
}

std::string CustomerWith(const std::string& limit, const std::vector<std::string>& buckets) {
    std::string record =
        testing_support::Record(records::Customer, {{"CODE", "000001"}, {"CREDLIMIT", limit}});
    const char* names[] = {"CURRENT", "DAYS30", "DAYS60", "DAYS90"};
    // `buckets` may hold fewer than four entries but not more, as `names` has only four.
    for (size_t i = 0; i < buckets.size(); ++i)
        records::Customer.set(record, names[i], buckets[i]);
    return record;
}

TEST(CreditLimit, OneReadingOfLimitAndBalance) {
    EXPECT_FALSE(HasCreditLimit(CustomerWith("    0", {})));
    EXPECT_FALSE(HasCreditLimit(CustomerWith("  0.1", {})));
    EXPECT_FALSE(HasCreditLimit(CustomerWith("     ", {})));
    EXPECT_TRUE(HasCreditLimit(CustomerWith(" 1000", {})));

    // The balance is 900.10 + 30.00 + 19.90 = 950.00, with the blank bucket counting as nothing,
    // so 50 is left under the limit.
    const std::string c = CustomerWith(" 1000", {"    900.10", "     30.00", "     19.90", "          "});
    EXPECT_DOUBLE_EQ(CustomerCreditLimit(c), 1000);
    EXPECT_DOUBLE_EQ(CreditExcess(c, 50), 0) << "balance and total exactly the limit";
    EXPECT_DOUBLE_EQ(CreditExcess(c, 50.01), 0.01);
    // The third argument comes off the balance first: 950 - 100 + 150 = 1000.
    EXPECT_DOUBLE_EQ(CreditExcess(c, 150, 100), 0) << "a stored document already in the balance";
    EXPECT_DOUBLE_EQ(CreditExcess(c, 0.1 + 0.2 + 49.7), 0) << "to the cent, not a hair over";
    EXPECT_DOUBLE_EQ(CreditExcess(c, 10), -40);
}

} // namespace
