/*
 * Checks the functions that turn the text of an import line into numbers and numbers into
 * fixed-width fields. ReadPlainNumber and ReadWholeNumber give a value or nothing, and
 * NotPlainNumber words the reason for a refusal. The formatting functions cut what does not fit
 * without a sign of it, so MoneyFits and its relatives tell beforehand whether a value would
 * survive. Each test works from literal values alone, with no tables or files.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "import/import_values.h"

namespace {

using namespace data_import;

// A whole amount takes as much of ".00" as there is room for: 123456 in 8 gives "123456.0" and
// 12345678 gives no point at all. An amount with cents keeps both decimals and loses digits on the
// left instead, so 123456.78 becomes "23456.78". A negative amount that rounds to zero is written
// without its minus sign.
TEST(ImportValues, FormatMoneyFitRightAlignsAndFillsTowardsTwoDecimalsAsRoomAllows) {
    struct Case {
        double amount;
        int width;
        const char* text;
    } cases[] = {
        {12, 8, "   12.00"},     {12.5, 8, "   12.50"},      {-3.456, 8, "   -3.46"},
        {123456, 8, "123456.0"}, {1234567, 8, "1234567."},   {12345678, 8, "12345678"},
        {0.005, 8, "    0.01"},  {-0.004, 8, "    0.00"},    {7, 4, "7.00"},
        {70, 4, "70.0"},         {123456.78, 8, "23456.78"}, {-12.3, 7, " -12.30"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatMoneyFit(c.amount, c.width), c.text) << c.amount << " in " << c.width;
}

TEST(ImportValues, TrimPadRightDropsLeadingBlanksThenPadsOrCuts) {
    EXPECT_EQ(TrimPadRight("  A1 ", 4), "A1  ");
    EXPECT_EQ(TrimPadRight("ABCDEF", 4), "ABCD");
    EXPECT_EQ(TrimPadRight("   ", 2), "  ");
    // The counterpart for numbers: it pads on the left, and when the text is too long it keeps the
    // right-hand end.
    EXPECT_EQ(RightAligned("12.5", 3), "2.5");
    EXPECT_EQ(RightAligned("7", 3), "  7");
}

// A number written with thousands separators (the #,##0.00 format), a decimal comma or a currency
// sign is refused saying so.
TEST(ImportValues, ANumberWithThousandsSeparatorsADecimalCommaOrACurrencySignIsNamedAsSuch) {
    const std::string plain = "is not a plain number";
    // A comma counts as a thousands separator when groups of exactly three digits follow it, so
    // "999,000" is one while "12,5" and "1,2345" are decimal commas. A currency sign is named
    // first, with any second cause after it. Text that would not be a number even without these
    // marks, such as "1234,567.00" or "$ N/A", gets the general reason, which does not repeat the
    // value.
    const std::pair<const char*, std::string> cases[] = {
        {"1,234.50", "1,234.50 is not a plain number: it has a thousands separator"},
        {" -12,345,678 ", "-12,345,678 is not a plain number: it has a thousands separator"},
        {"999,000", "999,000 is not a plain number: it has a thousands separator"},
        {"12,5", "12,5 is not a plain number: it has a decimal comma"},
        {"1,5", "1,5 is not a plain number: it has a decimal comma"},
        {"1,2345", "1,2345 is not a plain number: it has a decimal comma"},
        {"-1.234,50", "-1.234,50 is not a plain number: it has a decimal comma"},
        {"$1,234.50", "$1,234.50 is not a plain number: it has a currency sign and a thousands separator"},
        {"$1,234", "$1,234 is not a plain number: it has a currency sign and a thousands separator"},
        {"-$12.00", "-$12.00 is not a plain number: it has a currency sign"},
        {"12,50 \x80", "12,50 \x80 is not a plain number: it has a currency sign and a decimal comma"},
        {"\xA3 7", "\xA3 7 is not a plain number: it has a currency sign"},
        {"1234,567.00", plain},
        {",123", plain},
        {"1,234.", plain},
        {"1,234.5x", plain},
        {"N/A", plain},
        {"$", plain},
        {"$ N/A", plain},
        {"12,", plain},
    };
    for (const auto& [text, why] : cases)
        EXPECT_EQ(data_import::NotPlainNumber(text), why) << text;
}

TEST(ImportValues, OnlyPlainNumbersAreRead) {
    // Blanks around the number are allowed, but a TAB, an inner blank or an exponent is not.
    // Refused cases leave out the value, which is then zero and not compared.
    struct Case {
        const char* text;
        bool read;
        double value;
    } cases[] = {
        {"12", true, 12},    {" -3.5 ", true, -3.5}, {"+4", true, 4}, {".5", true, 0.5}, {"7.", true, 7},
        {"1,234.50", false}, {"$12", false},         {"N/A", false},  {"", false},       {"  ", false},
        {"1.2.3", false},    {"-", false},           {"1 2", false},  {"12\t", false},   {"1e3", false},
    };
    for (const auto& c : cases) {
        const auto value = ReadPlainNumber(c.text);
        EXPECT_EQ(value.has_value(), c.read) << '"' << c.text << '"';
        // Both are tested so that a wrong result is reported by the check above and an empty value
        // is never read.
        if (value && c.read) {
            EXPECT_DOUBLE_EQ(*value, c.value) << c.text;
        }
    }
    // Beyond a double's range a number is refused, never read as 0; below its smallest step it is 0.
    for (const std::string& huge : {std::string(400, '9'), "-1" + std::string(10000, '0') + ".00"}) {
        bool tooLarge = false;
        EXPECT_FALSE(ReadPlainNumber(huge, &tooLarge));
        EXPECT_TRUE(tooLarge);
    }
    // Set to true beforehand, so the call has to clear it. The number is 1 at the 401st decimal
    // place, too small for a double, and is accepted as 0.
    bool tooLarge = true;
    EXPECT_EQ(ReadPlainNumber("0." + std::string(400, '0') + "1", &tooLarge), 0.0);
    EXPECT_FALSE(tooLarge);
    // Refused for its form and not its size, so the flag stays false and a caller can give the
    // right reason.
    EXPECT_FALSE(ReadPlainNumber("1,5", &tooLarge));
    EXPECT_FALSE(tooLarge);
    // The second argument is the greatest number of digits. "2.0" would be short enough for 4, but
    // a point or a sign is not allowed in a whole number.
    EXPECT_EQ(ReadWholeNumber(" 999 ", 3), 999);
    EXPECT_FALSE(ReadWholeNumber("1000", 3));
    EXPECT_FALSE(ReadWholeNumber("-1", 3));
    EXPECT_FALSE(ReadWholeNumber("2.0", 4));
}

TEST(ImportValues, ANumberFitsOnlyWhenItsWrittenTextReadsBackAsIt) {
    EXPECT_TRUE(MoneyFits(123456, 8));
    EXPECT_TRUE(MoneyFits(12345678, 8));
    EXPECT_TRUE(MoneyFits(-9999.99, 8));
    // Written in 8 characters this would be "23456.78", which reads back as another amount.
    EXPECT_FALSE(MoneyFits(123456.78, 8));
    EXPECT_FALSE(MoneyFits(123456789, 8));
    // With its two decimals this is "70.50", five characters; the shorter "70.5" is not accepted
    // for a money field.
    EXPECT_FALSE(MoneyFits(70.5, 4));
    EXPECT_TRUE(FourDecimalsFit(0.35, 8));
    EXPECT_TRUE(FourDecimalsFit(1234.5, 8)); // "1234.500"
    // All four decimals would need nine characters, and dropping the last one would change the
    // value.
    EXPECT_FALSE(FourDecimalsFit(1234.5678, 8));
    EXPECT_FALSE(FourDecimalsFit(123456789, 8));
    EXPECT_TRUE(PlainDecimalFits(12.5, 4));
    EXPECT_FALSE(PlainDecimalFits(12.55, 4));
    EXPECT_FALSE(PlainDecimalFits(100000, 5));
    // Trailing zeros, and the point when nothing follows it, are left off; the widths above are
    // counted on this short text.
    EXPECT_EQ(PlainDecimalText(12.50), "12.5");
    EXPECT_EQ(PlainDecimalText(5), "5");
}

} // namespace
