// The stock pair 4910/5010 carried into July by one rule, 4910's own year total: the posting
// save's carry of an earlier year, the main program's year-end roll-over and the supervisor's
// ledger rebuild give the same cells, also where 2160 moves without 4910 (a manual posting).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/tests/genled_fixture.h"
#include "main/ledger/ledger_accounts.h"
#include "main/ledger/manual_postings.h"
#include "tools/mkdata/demo_run_state.h"
#include "tools/mkdata/tests/demo_year_fixture.h"

namespace {

using mkdata_tests::Cells;
using mkdata_tests::ExpectEveryCell;

// A cell of the Cells vectors: block 1..3, financial month 1 (July) .. 12 (June).
size_t At(int block, int month) {
    return static_cast<size_t>((block - 1) * 12 + month - 1);
}

class StockCarry : public mkdata_tests::DemoYearTest {
  protected:
    // A manual posting saved as the postings screen saves it, on the demo's day.
    void Post(const std::string& prefix, const char* date, const char* flag, const char* code1,
              const char* code2, const char* amount) {
        tools::RunStateKept kept;
        std::string shown;
        tools::StartDemoSaves(prefix, shown);
        core::Today = mkdata_tests::kDemoDay;
        core::OpenTable("genled", ledger::kGenledSlot, "CODE", ledger::kGenledCodeTagSlot);
        core::OpenTable("posting", ledger::kPostingSlot, "CODE1", ledger::kCode1TagSlot);
        core::TakeTag(ledger::kPostingSlot, "CODE2", ledger::kCode2TagSlot);
        EXPECT_EQ(ledger::SaveManualPosting(date, flag, code1, code2, amount, "Stock count"),
                  "Information Saved!");
        core::CloseAllTables();
        EXPECT_EQ(shown, "");
    }
};

TEST_F(StockCarry, TheSaveTheRollOverAndTheRebuildCarryTheClosingStocksOwnTotal) {
    const std::string prefix = MakeDemo("stock carry");
    const Cells before = core_tests::StoredLedgerCells(prefix);

    // Last financial year (block 2): stock written down against purchases, which 4910 never sees;
    // then closing stock raised against purchases, which 2160 never sees. This year (block 1): a
    // second write-down.
    Post(prefix, "15-03-2026", "F", "2160", "5020", "100.00");
    Post(prefix, "15-04-2026", "T", "4910", "5020", "30.00");
    Post(prefix, "16-12-2026", "F", "2160", "5020", "25.00");

    // Worked by hand: each posting in its own month; an earlier year's carried into July of this
    // year, 2160 into itself, 5020 (negated) and 4910 into 1020, 4910 also into 4910 and 5010.
    // 4910 and 5010 open with 4910's own total: the write-downs of 2160 do not reach them.
    Cells expected = before;
    const struct {
        const char* code;
        int block, month;
        double amount;
    } moves[] = {
        {"2160", 2, 9, -100}, {"5020", 2, 9, 100}, {"2160", 1, 1, -100}, {"1020", 1, 1, -100},
        {"4910", 2, 10, 30},  {"5020", 2, 10, 30}, {"4910", 1, 1, 30},   {"5010", 1, 1, 30},
        {"1020", 1, 1, 30},   {"1020", 1, 1, -30}, {"2160", 1, 6, -25},  {"5020", 1, 6, 25},
    };
    for (const auto& m : moves)
        expected[m.code][At(m.block, m.month)] += m.amount;
    const Cells saved = core_tests::StoredLedgerCells(prefix);
    ExpectEveryCell(saved, expected);

    Rebuild(prefix, mkdata_tests::kDemoDay);
    ExpectEveryCell(core_tests::StoredLedgerCells(prefix), saved);

    // The roll-over into July 2027: 4910 and 5010 open with 4910's year (its July opening, the
    // +30 carried, the demo's stock movements), 2160 with its own (the -25 among them).
    MainProgramStarts(prefix);
    const Cells rolled = core_tests::StoredLedgerCells(prefix);
    auto year = [](const Cells& cells, const char* code) {
        double total = 0;
        for (int month = 1; month <= 12; ++month)
            total += cells.at(code)[At(1, month)];
        return total;
    };
    const double closing = year(saved, "4910"), stock = year(saved, "2160");
    EXPECT_NEAR(closing, year(before, "4910") + 30, 0.001);
    EXPECT_NEAR(stock, year(before, "2160") - 125, 0.001);
    EXPECT_NEAR(rolled.at("4910")[At(1, 1)], closing, 0.001);
    EXPECT_NEAR(rolled.at("5010")[At(1, 1)], closing, 0.001);
    EXPECT_NEAR(rolled.at("2160")[At(1, 1)], stock, 0.001);

    // The rebuild of the rolled ledger, and after the purge of the year just ended, gives it again.
    Rebuild(prefix);
    ExpectEveryCell(core_tests::StoredLedgerCells(prefix), rolled);
    PurgeLastYear(prefix);
    Rebuild(prefix);
    ExpectEveryCell(core_tests::StoredLedgerCells(prefix), rolled);
    EXPECT_FALSE(ended);
}

} // namespace
