// The demo's year of documents taken into the next financial year: the main program's first start
// there rolls the ledger over once; the housekeeping purge of the year just ended, followed by the
// supervisor's ledger rebuild, leaves every cell of every year block as it was; and a ledger rebuild
// that reaches the new year before the main program does is not rolled over again.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/configuration.h"
#include "core/numbered_files.h"
#include "core/periods.h"
#include "core/program_end.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/tests/genled_fixture.h"
#include "platform/table/table.h"
#include "records/invoice.h"
#include "supervisor/ledger_rebuild.h"
#include "supervisor/purge.h"
#include "testing/stored_records.h"
#include "testing/temp_data_folder.h"
#include "tools/mkdata/data_folder.h"

namespace {

// The demo's documents run to 15-12-2026; the next financial year has begun.
constexpr const char* kNewYearDay = "20270801";

using Cells = std::map<std::string, std::vector<double>>;

// Every cell of every account of the ledger, each year block, the same in both.
void ExpectEveryCell(const Cells& actual, const Cells& expected) {
    std::vector<std::string> codes;
    for (const auto& [code, cells] : expected)
        codes.push_back(code);
    EXPECT_EQ(actual.size(), expected.size());
    core_tests::ExpectSameLedgerCells(expected, actual, codes);
}

class DemoYearEnd : public ::testing::Test {
  protected:
    void TearDown() override {
        EndProgram();
        core::SetClockForTesting("");
        core::RunningProgram = core::ProgramKind::Main;
    }

    std::string MakeDemo(const std::string& name) {
        tools::DataFolderOptions options;
        options.folder = (dir.path() / name).string();
        options.demo = true;
        const tools::DataFolderResult made = tools::CreateDataFolder(options);
        EXPECT_TRUE(made.ok) << made.error;
        return options.folder + "/";
    }

    void StartProgram(core::ProgramKind program, const std::string& prefix) {
        core::RunningProgram = program;
        core::DataFolder = prefix;
        core::CodeBaseHandle = table::code4initVB();
        table::code4autoOpen(core::CodeBaseHandle, 0);
        core::InterceptProgramEnd([this](int) { ended = true; });
        core::ConfigRecord1 = core::ReadConfigRecord(1).value_or("");
        core::SetClockForTesting(kNewYearDay);
        core::UserId = "AD";
        core::UserLevel = 1;
    }
    void EndProgram() {
        core::CloseAllTables();
        core::CloseAllFiles();
        core::InterceptProgramEnd({});
        if (core::CodeBaseHandle) table::code4initUndo(core::CodeBaseHandle);
        core::CodeBaseHandle = nullptr;
    }

    // The main program's start on the new year's day: its accounting periods.
    void MainProgramStarts(const std::string& prefix) {
        StartProgram(core::ProgramKind::Main, prefix);
        core::SetPeriods();
        EXPECT_EQ(core::FinYearStart, "20270701");
        EndProgram();
    }
    void Rebuild(const std::string& prefix) {
        StartProgram(core::ProgramKind::Supervisor, prefix);
        supervisor::RebuildLedger(core::SystemDate(), [](const std::string&) {});
        EndProgram();
    }
    void PurgeLastYear(const std::string& prefix) {
        StartProgram(core::ProgramKind::Supervisor, prefix);
        supervisor::PurgeChoice choice;
        choice.cutOff = "20270630";
        choice.customers = true;
        choice.suppliers = true;
        EXPECT_EQ(supervisor::PurgeBefore(choice, {}), "");
        EndProgram();
    }

    testing_support::TempDataFolder dir;
    bool ended = false;
};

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
