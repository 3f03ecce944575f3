// The demo's year of documents taken into the next financial year: the main program's first start
// there rolls the ledger over once; the housekeeping purge of the year just ended, followed by the
// supervisor's ledger rebuild, leaves every cell of every year block as it was; and a ledger rebuild
// that reaches the new year before the main program does is not rolled over again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tests/genled_fixture.h"
#include "records/invoice.h"
#include "testing/stored_records.h"
#include "tools/mkdata/tests/demo_year_fixture.h"

namespace {

using mkdata_tests::ExpectEveryCell;
using DemoYearEnd = mkdata_tests::DemoYearTest;

TEST_F(DemoYearEnd, APurgeOfTheYearJustEndedThenTheRebuildKeepsEveryLedgerCell) {
    const std::string prefix = MakeDemo("rolled");
    const auto demoYear = core_tests::StoredLedgerCells(prefix);
    MainProgramStarts(prefix);
    const auto rolled = core_tests::StoredLedgerCells(prefix);
    // Rolled once: the demo's year is now the last one, with nothing before it.
    for (const auto& [code, cells] : demoYear) {
        SCOPED_TRACE(code);
        const std::vector<double> lastYear(rolled.at(code).begin() + 12, rolled.at(code).begin() + 24);
        EXPECT_EQ(lastYear, std::vector<double>(cells.begin(), cells.begin() + 12));
        EXPECT_EQ(std::vector<double>(rolled.at(code).begin() + 24, rolled.at(code).end()),
                  std::vector<double>(cells.begin() + 12, cells.begin() + 24));
    }

    PurgeLastYear(prefix);
    // Only documents still in use are left of the demo's year.
    for (const std::string& invoice : testing_support::StoredRecords(prefix, "Invoice")) {
        if (invoice[0] == '*') continue;
        EXPECT_TRUE(records::Invoice.get(invoice, "UNFINISHED") == "1" ||
                    records::Invoice.get(invoice, "INVTYPE2") != "0")
            << invoice.substr(0, 40);
    }
    Rebuild(prefix);
    ExpectEveryCell(core_tests::StoredLedgerCells(prefix), rolled);
    EXPECT_FALSE(ended);
}

TEST_F(DemoYearEnd, ARebuildInTheNewYearBeforeTheMainProgramLeavesOneRollOver) {
    const std::string rolledPrefix = MakeDemo("rolled");
    MainProgramStarts(rolledPrefix);
    const auto rolled = core_tests::StoredLedgerCells(rolledPrefix);

    const std::string prefix = MakeDemo("rebuilt first");
    Rebuild(prefix);
    const std::vector<std::string> rebuilt = core_tests::StoredGenled(prefix);
    ExpectEveryCell(core_tests::StoredLedgerCells(prefix), rolled);
    MainProgramStarts(prefix);
    EXPECT_EQ(core_tests::StoredGenled(prefix), rebuilt);
    EXPECT_FALSE(ended);
}

} // namespace
