/*
 * Checks day arithmetic by turning date text into a number and back, and what blank or impossible
 * dates give.
 */
#include <gtest/gtest.h>

#include "platform/table/date4.h"

using namespace table;

TEST(DayNumber, ArithmeticAcrossMonthsAndYears) {
    struct Case {
        const char* from;
        long days;
        const char* to;
    };
    // The 364 days from 20230701 take in 29 February 2024, so they end on 20240629, not 20240630.
    const Case cases[] = {
        {"20240225", 5, "20240301"}, {"20230225", 5, "20230302"}, {"20230701", 364, "20240629"},
        {"19991231", 1, "20000101"}, {"21000228", 1, "21000301"}, {"20000228", 1, "20000229"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(date4assign(date4long(c.from) + c.days), c.to);
    }
    // The sums above would hold from any starting day; this fixes it.
    EXPECT_EQ(date4long("20000101"), 2451545);
}

TEST(DayNumber, BlankAndImpossibleDates) {
    for (const char* bad :
         {"        ", "", "2024", "20240230", "20231301", "20230001", "2023ab01", "00000101"})
        EXPECT_EQ(date4long(bad), 0) << '"' << bad << '"';
    EXPECT_EQ(date4assign(0), "        ");
    EXPECT_EQ(date4assign(-5), "        ");
    // Zero means no date both ways, so blanks survive the round trip.
    EXPECT_EQ(date4assign(date4long("        ")), "        ");
    EXPECT_TRUE(date4isLeap("20000101"));
    EXPECT_TRUE(date4isLeap("20240101"));
    // 1900 divides by 100 but not by 400, unlike 2000.
    EXPECT_FALSE(date4isLeap("19000101"));
    EXPECT_FALSE(date4isLeap("20230101"));
}
