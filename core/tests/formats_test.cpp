/*
 * Fixes the text and rounding rules of core's number formatting and parsing, mostly through tables
 * of input, width and expected text. The formatters that take a width pad or cut to exactly that
 * width, so the tables also show which end is lost. Text without a number reads as 0 instead of
 * failing. ParseInt depends on the global RunningProgram, so its test has a fixture that restores
 * it. One FormatMoney test compares several hundred thousand amounts with a second implementation
 * written in the test.
 */
#include "core/formats.h"
#include "core/money_width.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <iomanip>
#include <random>
#include <string>
#include <vector>

#include "core/run_state.h"

namespace {

using namespace core;

struct AmountCase {
    double amount;
    int width;
    std::string expected;
};

TEST(FormatMoney, RoundsHalfAwayFromZeroAndFitsTheWidth) {
    // Padding goes on the left, but a text that is too long loses its end, so 2 in three
    // characters is "2.0".
    const std::vector<AmountCase> cases = {
        {0, 4, "0.00"},
        {0.004, 4, "0.00"},
        {0.005, 4, "0.01"},
        {-0.005, 5, "-0.01"},
        {-0.004, 4, "0.00"}, // rounds to zero: no sign
        {-12.5, 8, "  -12.50"},
        {12, 8, "   12.00"},
        {12.5, 6, " 12.50"},
        {1234567.891, 8, "1234567."}, // too long: the end is cut off
        {2, 3, "2.0"},
        {99.999, 10, "    100.00"},
        // Half cents round away from zero although their doubles sit a hair below the half.
        {1.005, 4, "1.01"},
        {1.125, 4, "1.13"},
        {-1.125, 5, "-1.13"},
        {3 * 0.375, 4, "1.13"},
        {2.675, 4, "2.68"},
        {1.1249, 4, "1.12"},
        {1e15, 19, "1000000000000000.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " in " << c.width);
        EXPECT_EQ(FormatMoney(c.amount, c.width), c.expected);
    }
}

// Cents are written digit by digit below 1e13; the text must be the shortest decimal of the
// rounded double with its decimals filled to two, as it is above.
TEST(FormatMoney, WritesTheShortestDecimalOfTheRoundedAmount) {
    auto reference = [](double amount) {
        // Positive amounts below half a cent take the minus branch too: 0.004 becomes -0.001,
        // scales to -0.1 and truncates to zero, the same result as rounding.
        double r = amount >= 0.005 ? amount + 0.005 : amount - 0.005;
        double scaled = r * 100;
        // Lifts a product that falls a hair short of a whole number before it is truncated. 1.005
        // scales to about 101; cut to 100 it would show 1.00 instead of 1.01.
        if (std::fabs(scaled - std::round(scaled)) < 1e-6) scaled = std::round(scaled);
        r = std::trunc(scaled) / 100;
        // Truncation can leave a negative zero, which compares equal to 0 but would print a minus
        // sign; the assignment makes it positive.
        if (r == 0) r = 0;
        char buf[400];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed);
        std::string text(buf, end);
        const std::size_t point = text.find('.');
        if (point == std::string::npos) text += ".00";
        else if (text.size() - point == 2) text += '0';
        return text;
    };
    std::mt19937_64 random(141);
    std::vector<double> amounts = {0, -0.0, 0.01, -0.01, 0.1, 0.994, -0.995, 1e13 - 0.01, -(1e13 - 0.01),
                                   9999999999999.99, 35184372088831.99, 1e13, 2e13, 123456789012.345};
    for (int i = 0; i < 200000; ++i) {
        // Magnitudes run from 0.01 to 1e12. Each pass adds a whole number of cents, an arbitrary
        // fraction, and an amount half a cent off a whole cent, where rounding is most delicate.
        const double magnitude = std::pow(10.0, static_cast<double>(random() % 15) - 2);
        const double cents = std::round(std::uniform_real_distribution<double>(-1, 1)(random) * magnitude * 100);
        amounts.push_back(cents / 100);
        amounts.push_back(std::uniform_real_distribution<double>(-1, 1)(random) * magnitude);
        amounts.push_back((cents + 0.5) / 100);
    }
    for (double amount : amounts)
        ASSERT_EQ(Trim(FormatMoney(amount, 40)), reference(amount)) << std::setprecision(17) << amount;
}

TEST(FormatMoney, MoneyFitsWidthTellsWhetherNothingIsCut) {
    // Ten characters hold 1234567.89 but not a minus sign as well; 12345678 needs eleven with its
    // ".00", and 9999999.995 rounds up to 10000000.00, also eleven.
    EXPECT_TRUE(MoneyFitsWidth(1234567.89, 10));
    EXPECT_TRUE(MoneyFitsWidth(-123456.78, 10));
    EXPECT_FALSE(MoneyFitsWidth(-1234567.89, 10));
    EXPECT_FALSE(MoneyFitsWidth(12345678, 10));
    EXPECT_TRUE(MoneyFitsWidth(9999999.994, 10)) << "rounds to 9999999.99";
    EXPECT_FALSE(MoneyFitsWidth(9999999.995, 10));
}

TEST(Format4Dec, FillsFourDecimalsAndKeepsTheValueWhenTooLong) {
    const std::vector<AmountCase> cases = {
        {12, 8, " 12.0000"},     {0.1, 6, "0.1000"}, {0.123456, 8, "  0.1235"},
        {-0.00004, 6, "0.0000"},                    // rounds to zero: no sign
        {12, 4, "12.0"},                            // no point: only as much of ".0000" as fits
        {12, 3, "12."},          {0.1, 5, ".1000"}, // only the leading "0" is dropped
        {1234.5, 8, "1234.500"},                    // cutting the front would drop the "1"
        {-0.1234, 6, "-0.123"},                     // ... or the sign
        {0.1234, 4, "0.12"},                        // ... or the point
        {123456, 4, "1234"},
        {0.00125, 8, "  0.0013"},                   // an exact half rounds away from zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " in " << c.width);
        EXPECT_EQ(Format4Dec(c.amount, c.width), c.expected);
    }
    // The text overload skips the blank inside the number and stops at the letters, so it formats
    // 12.5.
    EXPECT_EQ(Format4Dec(std::string_view(" 1 2.5abc"), 8), " 12.5000");
}

TEST(RoundCents, AddsFromMinusHalfACentUp) {
    // Exactly -0.005 goes to 0 here, whereas FormatMoney shows it as -0.01; below that, -0.006
    // gives -0.01 as usual.
    const std::vector<std::pair<double, double>> cases = {
        {-0.005, 0}, {-0.006, -0.01}, {0.004, 0},        {0.005, 0.01},
        {-0.004, 0}, {12.345, 12.35}, {-12.345, -12.35}, {1.125, 1.13}, {0.285, 0.29},
    };
    for (auto [amount, expected] : cases) {
        SCOPED_TRACE(amount);
        double rounded = RoundCents(amount);
        EXPECT_EQ(rounded, expected);
        // EXPECT_EQ cannot tell -0.0 from 0.0, so the sign bit is looked at separately.
        EXPECT_FALSE(std::signbit(rounded) && rounded == 0) << "negative zero";
    }
}

TEST(WholeNumberPads, RoundHalfToEvenAndKeepTheLastCharacters) {
    struct Case {
        std::string text;
        int width;
        std::string zeroPad, rightAlign;
    };
    // Both pads round first, 12.5 to 12 and 13.5 to 14, then keep the last characters: 1e20 ends
    // in four zeros. ZeroPad puts its zeros before a sign, so -7 becomes "0-7".
    const std::vector<Case> cases = {
        {"123", 8, "00000123", "     123"},
        {"123456789", 8, "23456789", "23456789"},
        {"42", 4, "0042", "  42"},
        {"-7", 3, "0-7", " -7"},
        {"12.5", 3, "012", " 12"},
        {"13.5", 3, "014", " 14"},
        {"-0.4", 2, "00", " 0"},
        {"abc", 6, "000000", "     0"},
        {"5", 12, "000000000005", "           5"}, // always exactly width characters
        {"1e20", 4, "0000", "0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " in " + std::to_string(c.width));
        EXPECT_EQ(ZeroPad(c.text, c.width), c.zeroPad);
        EXPECT_EQ(RightAlignNum(c.text, c.width), c.rightAlign);
    }
    EXPECT_EQ(PadRight("abc", 5), "abc  ");
    EXPECT_EQ(PadRight("abcdef", 4), "abcd");
    EXPECT_EQ(FormatIntBlank(0, 4), "    ");
    EXPECT_EQ(FormatIntBlank(12, 4), "  12");
    EXPECT_EQ(FormatIntBlank(-5, 4), "  -5");
}

TEST(GeneralNumber, ShowsTheShortestTextOfTheNumber) {
    EXPECT_EQ(GeneralNumber(1.25), "1.25");
    EXPECT_EQ(GeneralNumber(3), "3");
    EXPECT_EQ(GeneralNumber(-0.5), "-0.5");
    EXPECT_EQ(GeneralNumber(0.1 + 0.2), "0.3"); // 15 significant digits hide the binary rest
    EXPECT_EQ(GeneralNumber(-0.0), "0");
}

TEST(NumericValue, ReadsSignDigitsPointAndExponentSkippingBlanks) {
    // Reading stops at the first character that cannot continue the number, such as the second
    // point of 1.2.3 or an exponent mark without digits. An overflowing 1e999 counts as 0, not
    // infinity.
    const std::vector<std::pair<std::string, double>> cases = {
        {"12", 12},
        {"  12.50", 12.5},
        {"1 2", 12},
        {"\t1\n2 . 5", 12.5},
        {"12abc", 12},
        {"-3.25", -3.25},
        {"+7", 7},
        {"- 4", -4},
        {".5", 0.5},
        {"5.", 5},
        {"1.2.3", 1.2},
        {"1e3", 1000},
        {"1E-2", 0.01},
        {"2e", 2},
        {"2e+x", 2},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {".", 0},
        {"--5", 0},
        {"1e999", 0},
        {"0000012", 12},
        {"  1234.56", 1234.56},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE("\"" + text + "\"");
        EXPECT_EQ(NumericValue(text), expected);
    }
    // Positions count from 1: position 2 takes the ten characters around 123.45, and position 12
    // takes eight, where the "r" after -7.5 ends the number.
    const std::string record = "X  123.45    -7.5 rest";
    EXPECT_EQ(FieldVal10(record, 2), 123.45);
    EXPECT_EQ(FieldVal8(record, 12), -7.5);
    EXPECT_EQ(FieldVal8(record, 40), 0); // beyond the record
    EXPECT_EQ(FieldVal8(record, 0), 0);
}

class ProgramVariant : public testing::Test {
  protected:
    void TearDown() override { RunningProgram = ProgramKind::Main; }
};

TEST_F(ProgramVariant, ParseIntCountsDigitPositionsAndWrapsToSixteenBits) {
    // Inside the text a non-digit still takes a decimal place and counts as 0 there, so 1.5 is
    // 105. The result keeps its low 16 bits, read as signed: 99999999999 leaves 59391, which is
    // -6145.
    const std::vector<std::pair<std::string, int>> cases = {
        {" 12 ", 12},      {"-45", -45}, {"1.5", 105},           {"", 0},
        {"   ", 0},        {"1a2", 102}, {"0012", 12},           {"32767", 32767},
        {"32768", -32768}, {"65537", 1}, {"99999999999", -6145},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE("\"" + text + "\"");
        EXPECT_EQ(ParseInt(text), expected);
    }
    // In these two programs the minus sign is lost and only the digits count.
    for (ProgramKind kind : {ProgramKind::Supervisor, ProgramKind::Import}) {
        RunningProgram = kind;
        EXPECT_EQ(ParseInt("-45"), 45);
        EXPECT_EQ(ParseInt(" 12 "), 12);
    }
}

TEST(AmountOrPercent, TakesThePercentageOfTheBaseOrTheAmount) {
    EXPECT_EQ(AmountOrPercent("10%", 250), 25);
    EXPECT_EQ(AmountOrPercent("%10", 250), 25);
    EXPECT_EQ(AmountOrPercent("7.5", 250), 7.5);
    EXPECT_EQ(AmountOrPercent("12.5 %", 120), 15);
    EXPECT_EQ(AmountOrPercent("%", 120), 0);
    EXPECT_DOUBLE_EQ(AmountOrPercent("3.333%", 1), 0.03333); // no rounding
}

TEST(Hex, ToAndFromTwoDigits) {
    // Only the low byte is shown, so 256 gives 00 and -1 gives FF.
    const std::vector<std::pair<std::string, std::string>> toHex = {
        {"255", "FF"}, {"10", "0A"}, {"0", "00"}, {"171", "AB"}, {"256", "00"}, {"-1", "FF"}};
    for (const auto& [text, expected] : toHex)
        EXPECT_EQ(ToHex2(text), expected) << text;
    // The first digit counts 16 even when it stands alone, so "1" is 016. The 159 for "7f" is 7 *
    // 16 + 47, 47 being the character code of "f" less 55. By the same sum two FF bytes count 200
    // each, and 3400 keeps its last three digits.
    const std::vector<std::pair<std::string, std::string>> fromHex = {
        {"0A", "010"}, {"FF", "255"}, {"00", "000"},      {"7f", "159"},
        {"1", "016"},  {"", "000"},   {"\xFF\xFF", "400"}};
    for (const auto& [text, expected] : fromHex)
        EXPECT_EQ(FromHex2(text), expected) << text;
}

// Blank here means the space character: a tab is kept, although NumericValue skips it.
TEST(Trim, RemovesBlanksOnly) {
    EXPECT_EQ(Trim("  AB C  "), "AB C");
    EXPECT_EQ(Trim("    "), "");
    EXPECT_EQ(Trim("\tA "), "\tA");
    EXPECT_EQ(TrimRight("  AB  "), "  AB");
    EXPECT_EQ(TrimRight("   "), "");
}

TEST(UpperCase, FollowsTheWindows1252Letters) {
    EXPECT_EQ(core::UpperCase("ab-1 z"), "AB-1 Z");
    // e acute, s caron, y diaeresis become capitals; the division sign and sharp s stay.
    EXPECT_EQ(core::UpperCase("\xe9\x9a\xff\xf7\xdf"), "\xc9\x8a\x9f\xf7\xdf");
}

} // namespace
