/*
 * Checks the general ledger, posting and expense layouts, and three helpers that derive a
 * financial month, an account type and a heading mark from a date or an account code. The helper
 * tests are tables of boundary values, so a shifted limit fails at the exact code or date.
 */
#include <gtest/gtest.h>

#include "records/expense.h"
#include "records/genled.h"
#include "records/posting.h"

namespace {

TEST(LedgerLayouts, WidthsAndPositions) {
    EXPECT_EQ(records::Genled.recordWidth(), 472);
    EXPECT_EQ(records::Posting.recordWidth(), 56);
    EXPECT_EQ(records::Posting.field("AMOUNT").position, 19);
    EXPECT_EQ(records::Posting.field("DETAILS").position, 29);
    EXPECT_EQ(records::Expense.recordWidth(), 80);
    EXPECT_EQ(records::Expense.field("GLCODE").position, 24);
    EXPECT_EQ(records::Expense.field("DETAILS").position, 48);
}

// July is month 1, so January, six months on, is 7 and June closes the year at 12. A blank date
// gives 0, which is no month.
TEST(LedgerLayouts, FinancialMonthRunsFromJuly) {
    EXPECT_EQ(records::FinancialMonth("20260715"), 1);
    EXPECT_EQ(records::FinancialMonth("20261231"), 6);
    EXPECT_EQ(records::FinancialMonth("20270101"), 7);
    EXPECT_EQ(records::FinancialMonth("20270630"), 12);
    EXPECT_EQ(records::FinancialMonth("        "), 0);
}

TEST(LedgerLayouts, TypeTextAtEachBoundary) {
    // Each type covers a range of a thousand codes except the last, which runs from 6000 to 9999.
    // Below 1000 the text is "Undefined", above 9999 it is empty. The doubled ampersand and the
    // two blanks after Revenue are part of the text compared.
    const std::pair<int, const char*> cases[] = {
        {999, "Undefined"},
        {1000, "Equity (Balance Sheet)"},
        {1999, "Equity (Balance Sheet)"},
        {2000, "Asset (Balance Sheet)"},
        {3000, "Liability (Balance Sheet)"},
        {3999, "Liability (Balance Sheet)"},
        {4000, "Income / Revenue  (Profit && Loss)"},
        {5000, "Cost of Sales Expense (Profit && Loss)"},
        {5999, "Cost of Sales Expense (Profit && Loss)"},
        {6000, "General Expense (Profit && Loss)"},
        {9999, "General Expense (Profit && Loss)"},
        {10000, ""},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(records::LedgerTypeText(code), text) << code;
}

// Code 0 counts as a heading too, as its last two digits are zero.
TEST(LedgerLayouts, HeadingAccountsEndInDoubleZero) {
    EXPECT_TRUE(records::IsHeadingAccount(0));
    EXPECT_TRUE(records::IsHeadingAccount(4000));
    EXPECT_FALSE(records::IsHeadingAccount(4010));
    EXPECT_FALSE(records::IsHeadingAccount(999));
}

} // namespace
