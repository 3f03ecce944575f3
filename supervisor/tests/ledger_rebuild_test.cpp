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
#include "platform/ui/testing/ui_driver.h"
#include "records/customer.h"
#include "records/genled.h"
#include "records/posting.h"
#include "records/sinvprod.h"
#include "records/sinvserv.h"
#include "records/supplier.h"
#include "supervisor/ReAdjust.h"
#include "supervisor/ledger_rebuild.h"
#include "supervisor/tests/balance_fixture.h"
#include "supervisor/tests/run_fixture.h"

namespace {

namespace bf = balance_fixture;
using testing_support::Record;
using V = std::vector<std::string>;

const V kAccounts = {"0500", "1010", "1020", "2110", "2140", "2160", "3110", "3120",
                     "4010", "4910", "5010", "5020", "6100", "6200", "6300", "6510"};

std::string Account(const std::string& code) {
    std::string r = Record(records::Genled, {{"CODE", code}, {"NAME", "Account " + code}});
    // Whatever the live postings wrote is replaced.
    for (int block = 1; block <= 3; ++block)
        records::Put(r, records::GenledBlockPosition(block), std::string(144, '9'));
    return r;
}

std::string Posting(const std::string& date, const std::string& addTake, const std::string& code1,
                    const std::string& code2, const std::string& amount) {
    return Record(records::Posting, {{"DATE", date},
                                     {"ADDTAKE", addTake},
                                     {"CODE1", code1},
                                     {"CODE2", code2},
                                     {"AMOUNT", bf::Money(amount, 10)},
                                     {"DETAILS", "Transfer"}});
}

// 14-12-2026: blocks from 1 July 2026, 2025, and before.
class LedgerRebuildTest : public supervisor_tests::SupervisorRunTest {
  protected:
    // One source of each kind, spread over the three blocks, and one dated after block 1.
    void MakeTables(const V& accounts = kAccounts) {
        V ledger;
        for (const auto& code : accounts)
            ledger.push_back(Account(code));
        Make(records::Genled, ledger);
        Make(records::Invoice, {
                                   bf::Invoice("00000001", "000100", "20240815", "0", "0", "100", "10", "40"),
                                   bf::Invoice("00000002", "000100", "20240815", "0", "1", "500", "50", "10"),
                                   bf::Invoice("00000003", "000100", "20240815", "1", "0", "500", "50", "10"),
                                   bf::Invoice("00000004", "000100", "20240815", "2", "0", "500", "50", "10"),
                                   bf::Invoice("00000005", "000100", "20270701", "0", "0", "999", "0"),
                               });
        Make(records::Adjust, {bf::Adjustment("000100", "20261010", "22", "0", "0", "2"),
                               bf::Adjustment("000100", "20200101", "300", "3", "1")});
        Make(records::Receipt, {bf::Receipt("000100", "20260105", {"", "", "50", "5"})});
        Make(records::Sinvoice, {bf::SupplierInvoice("000010", "A100", "20261201", "200", "20")});
        Make(records::SinvProd, {Record(records::SinvProd, {{"INVNUM", "A100"},
                                                            {"PRODCODE", "FR100"},
                                                            {"QTY", "    2.00"},
                                                            {"PRICE", "   50.00"}})});
        Make(records::SinvServ, {Record(records::SinvServ, {{"INVNUM", "A100"},
                                                            {"GLCODE", "6300"},
                                                            {"QTY", "   1"},
                                                            {"PRICE", "  100.00"}})});
        Make(records::Expense, {bf::Expense("000010", "20260710", "33", "3", "6100"),
                                bf::Expense("000010", "20260711", "9", "0", "6999")}); // no such account
        Make(records::Sadjust, {bf::SupplierAdjustment("000010", "20261105", "11", "0", "0", "1", "6200"),
                                   bf::SupplierAdjustment("000010", "20250901", "500", "0", "1")});
        Make(records::Spayment, {bf::SupplierPayment("000010", "20270105", "44", "0")});
        Make(records::Posting,
             {Posting("20251201", "T", "6100", "2110", "70"), Posting("20270201", "T", "4010", "4010", "5"),
              Posting("20261120", "F", "0500", "6100", "8")});
    }
    void Run() {
        supervisor::RebuildLedger("20261214", [this](const std::string& s) { stages.push_back(s); });
        EXPECT_FALSE(ended());
        EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
        EXPECT_FALSE(core::IsFileOpen(core::kGstRateFile));
    }
    std::map<std::string, std::string> Ledger() {
        std::map<std::string, std::string> byCode;
        for (const auto& r : StoredRecords("genled"))
            byCode[records::Genled.get(r, "CODE")] = r;
        return byCode;
    }
    static std::string CellOf(const std::string& record, int block, int month) {
        const int offset = block == 1 ? 0 : block == 2 ? 144 : 291;
        return records::Mid(record, offset + 26 + 12 * month, 12);
    }
    V stages;
};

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

TEST_F(LedgerRebuildTest, TheScreenShowsTheStagesAndEnds) {
    MakeTables();
    Make(records::Customer, {});
    Make(records::Supplier, {});
    ui::testing::UiDriver ui;
    supervisor::ReAdjust f;
    ui.Open(f);
    ui.Click(f.Option1(2));
    ui.ExpectMsgBox("Operation Complete!");
    ui.Click(f.Command4);
    ui.VerifyAllShown();
    EXPECT_EQ(f.Label1(0).Caption(), "Balancing Equity....");
    EXPECT_EQ(CellOf(Ledger()["6300"], 1, 6), core::FormatMoney(100, 12));
    f.Unload();
}

} // namespace
