#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/table_access.h"
#include "core/tests/catalogue_tables.h"
#include "core/update_lock.h"
#include "records/customer.h"
#include "records/genled.h"
#include "records/posting.h"
#include "records/sinvprod.h"
#include "records/sinvserv.h"
#include "records/supplier.h"
#include "supervisor/ledger_rebuild.h"
#include "supervisor/tests/balance_fixture.h"
#include "supervisor/tests/ledger_rebuild_fixture.h"
#include "supervisor/tests/run_fixture.h"

namespace {

using namespace supervisor_tests;

TEST_F(LedgerRebuildTest, EverySourceLandsInItsBlockAndMonthWithTheYearEndCarries) {
    MakeTables();
    Run();
    auto ledger = Ledger();
    struct Case {
        const char* code;
        int block;
        int month;
        double amount;
    } cases[] = {
        // Block 3: the invoice of August 2024 (month 2), and the cost of the consignment invoice
        // of that day, whose stock left the shop (40 + 10); an opening balance of January 2020, a
        // year before block 3, carried into its July as the year-end roll-over leaves it.
        {"2140", 3, 2, 110},
        {"4010", 3, 2, 110},
        {"3120", 3, 2, 10},
        {"6510", 3, 2, 10},
        {"2160", 3, 2, -50},
        {"4910", 3, 2, -50},
        {"2140", 3, 1, 300},
        {"2140", 3, 7, 0},
        // Carried into July of block 2: balance-sheet sums, profit into 1020, 2160 into 5010/4910.
        {"2140", 2, 1, 410},
        {"2160", 2, 1, -50},
        {"3120", 2, 1, 10},
        {"1020", 2, 1, 50},
        {"5010", 2, 1, -50},
        {"4910", 2, 1, -50},
        {"4010", 2, 1, 0},
        {"6510", 2, 1, 0},
        // Block 2: the receipt, the opening supplier balance, the posting of December 2025.
        {"2140", 2, 7, -55},
        {"2110", 2, 7, 55},
        {"3110", 2, 3, 500},
        {"6100", 2, 6, 70},
        {"2110", 2, 6, -70},
        // Carried into July of block 1, with block 1's own July expenses on top (the one on a
        // missing account still owes the supplier 9).
        {"2140", 1, 1, 355},
        {"2110", 1, 1, -15},
        {"3110", 1, 1, 542},
        {"3120", 1, 1, 7},
        {"1020", 1, 1, -20},
        {"5010", 1, 1, -50},
        {"4910", 1, 1, -50},
        {"6100", 1, 1, 30},
        // Block 1: adjustment, supplier invoice with its lines, supplier adjustment, payment.
        {"2140", 1, 4, 22},
        {"4010", 1, 4, 22},
        {"3120", 1, 4, 2},
        {"6510", 1, 4, 2},
        {"2160", 1, 6, 100},
        {"5020", 1, 6, 100},
        {"4910", 1, 6, 100},
        {"3110", 1, 6, 220},
        {"3120", 1, 6, -20},
        {"6300", 1, 6, 100},
        {"6200", 1, 5, 10},
        {"3110", 1, 5, 11},
        {"3120", 1, 5, -1},
        {"3110", 1, 7, -44},
        {"2110", 1, 7, -44},
        // A posting between one account and itself counts in both passes; after June 2027 nothing.
        {"4010", 1, 8, 0},
        {"2140", 1, 12, 0},
        // A posting from an account of no nature takes the signs its save gave: both added.
        {"0500", 1, 5, 8},
        {"6100", 1, 5, 8},
        // 1010: debit-nature less credit-nature accounts from 1011 up, month by month.
        {"1010", 1, 1, -209},
        {"1010", 1, 4, 0},
        {"1010", 1, 6, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CellOf(ledger[c.code], c.block, c.month), core::FormatMoney(c.amount, 12))
            << c.code << " block " << c.block << " month " << c.month;
    for (const auto& [code, r] : ledger) {
        EXPECT_EQ(records::Mid(r, 326, 3), "   ") << code;
        for (int block = 1; block <= 3; ++block)
            for (int month = 1; month <= 12; ++month)
                EXPECT_NE(core::Trim(CellOf(r, block, month)), "") << code;
        EXPECT_EQ(records::Genled.get(r, "NAME"), core::PadRight("Account " + code, 32));
    }
    const V expected = {"Clearing Ledgers ..",       "Getting Invoice totals..", "Writing Invoice totals..",
                        "Getting Purchases...",      "Writing Supplier Invoices....", "Getting Supplier info...",
                        "Getting customer payments...", "Getting Postings .."};
    // The years before block 3 are read as a block of their own first.
    ASSERT_EQ(stages.size(), 1 + 4 * 7 + 1u);
    EXPECT_EQ(V(stages.begin(), stages.begin() + 8), expected);
    EXPECT_EQ(stages.back(), "Balancing Equity....");

    // A second run writes the same bytes, but for the header's write counter (bytes 24..27),
    // which every write moves.
    const auto ledgerBytes = [&] { return folder.readFile("genled.dbf").replace(24, 4, 4, '\0'); };
    const std::string bytes = ledgerBytes();
    Run();
    EXPECT_EQ(ledgerBytes(), bytes);
}

TEST_F(LedgerRebuildTest, WithoutAccount1020NothingLandsElsewhere) {
    MakeTables();
    Run();
    auto with = Ledger();
    V without;
    for (const auto& code : kAccounts)
        if (code != "1020") without.push_back(code);
    MakeTables(without);
    Run();
    auto after = Ledger();
    EXPECT_EQ(after.count("1020"), 0u);
    for (const auto& [code, r] : after)
        if (code != "1010") {
            EXPECT_EQ(r, with[code]) << code; // 1010 sums 1020 among the others
        }
}

TEST_F(LedgerRebuildTest, ARunInJulyTakesTheNewYearAsBlockOne) {
    MakeTables();
    supervisor::RebuildLedger("20270715", {});
    auto ledger = Ledger();
    // The invoice of July 2027 is now in block 1 (July), the supplier invoice of December 2026 in block 2.
    EXPECT_EQ(CellOf(ledger["5020"], 2, 6), core::FormatMoney(100, 12));
    EXPECT_EQ(CellOf(ledger["4010"], 1, 1), core::FormatMoney(999, 12));
}

// The last day of June closes a financial year (month 12) and the first of July opens the next
// (month 1); an expense account is not carried into the next year.
TEST_F(LedgerRebuildTest, JuneIsTheLastMonthOfAYearAndJulyTheFirstOfTheNext) {
    MakeTables();
    Make(records::Expense, {bf::Expense("000010", "20260630", "22", "2", "6100"),
                            bf::Expense("000010", "20260701", "11", "1", "6100")});
    Run();
    auto ledger = Ledger();
    EXPECT_EQ(CellOf(ledger["6100"], 2, 12), core::FormatMoney(20, 12));
    EXPECT_EQ(CellOf(ledger["6100"], 1, 1), core::FormatMoney(10, 12));
    EXPECT_EQ(CellOf(ledger["3110"], 2, 12), core::FormatMoney(22, 12));
}

TEST_F(LedgerRebuildTest, TheRebuildStartsOnlyWhenAnotherDeskLetsGoOfTheLock) {
    MakeTables();
    const std::string before = folder.readFile("genled.dbf");
    EXPECT_TRUE(WaitsForAnotherDesk([this] { Run(); }));
    EXPECT_NE(folder.readFile("genled.dbf"), before);
}

} // namespace
