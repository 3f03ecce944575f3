#pragma once
// Demo data folders (mkdata --demo) taken into the next financial year: the main program's start
// on the new year's day, the supervisor's ledger rebuild and the housekeeping purge of the year
// just ended, each with the clock on its day.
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
#include "supervisor/ledger_rebuild.h"
#include "supervisor/purge.h"
#include "testing/temp_data_folder.h"
#include "tools/mkdata/data_folder.h"

namespace mkdata_tests {

// The demo's documents run to 15-12-2026; the next financial year has begun.
inline constexpr const char* kDemoDay = "20261215";
inline constexpr const char* kNewYearDay = "20270801";

using Cells = std::map<std::string, std::vector<double>>;

// Every cell of every account of the ledger, each year block, the same in both.
inline void ExpectEveryCell(const Cells& actual, const Cells& expected) {
    std::vector<std::string> codes;
    for (const auto& [code, cells] : expected)
        codes.push_back(code);
    EXPECT_EQ(actual.size(), expected.size());
    core_tests::ExpectSameLedgerCells(expected, actual, codes);
}

class DemoYearTest : public ::testing::Test {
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

    void StartProgram(core::ProgramKind program, const std::string& prefix, const char* day = kNewYearDay) {
        core::RunningProgram = program;
        core::DataFolder = prefix;
        core::CodeBaseHandle = table::code4initVB();
        table::code4autoOpen(core::CodeBaseHandle, 0);
        core::InterceptProgramEnd([this](int) { ended = true; });
        core::ConfigRecord1 = core::ReadConfigRecord(1).value_or("");
        core::SetClockForTesting(day);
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
    void Rebuild(const std::string& prefix, const char* day = kNewYearDay) {
        StartProgram(core::ProgramKind::Supervisor, prefix, day);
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

} // namespace mkdata_tests
