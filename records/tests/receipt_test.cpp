/*
 * Checks that masking counts digits, not characters: blanks, dashes and letters stay where they
 * are, and text with four digits or fewer comes back unchanged. Masking twice gives the same
 * result, because X is not a digit.
 */
#include <gtest/gtest.h>

#include "records/receipt.h"

namespace {

TEST(MaskCardNumber, HidesEveryDigitButTheLastFourAndKeepsTheRest) {
    const struct {
        const char* typed;
        const char* masked;
    } cases[] = {
        {"4111 1111 1111 1234", "XXXX XXXX XXXX 1234"},
        {"4111111111111234", "XXXXXXXXXXXX1234"},
        {"4111-1111-1111-1234", "XXXX-XXXX-XXXX-1234"},
        {"1234", "1234"},
        {"12 34", "12 34"},
        {"56789", "X6789"},
        {"", ""},
        {"    ", "    "},
        {"XXXX XXXX XXXX 1234", "XXXX XXXX XXXX 1234"}, // masked already
        {"41 1a 2345", "XX Xa 2345"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(records::MaskCardNumber(c.typed), c.masked) << c.typed;
    // Six digits leave two to hide, here with a mask character chosen by the caller.
    EXPECT_EQ(records::MaskCardNumber("123456", '*'), "**3456");
}

} // namespace
