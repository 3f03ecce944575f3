/*
 * Builds a new demo folder for a test and points the process-wide run state in core at it. The
 * folder has to exist before the configuration is read and the gst table is opened, and the table
 * library has to be started before that table is opened. TearDown goes the other way, closing
 * tables and files before the library handle is undone, then clearing handles and configuration
 * records so none carry over to the next test.
 */
#pragma once
// A fresh demo data folder (mkdata --demo) with the run state of the demo's System Manager signed
// in on a day of the demo's financial year: configuration read, gst.dat open.
#include <gtest/gtest.h>

#include "core/configuration.h"
#include "core/gst_rates.h"
#include "core/numbered_files.h"
#include "core/program_end.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "platform/table/table.h"
#include "testing/temp_data_folder.h"
#include "tools/mkdata/data_folder.h"

namespace mkdata_tests {

class DemoFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tools::DataFolderOptions options;
        options.folder = dir.path().string();
        options.demo = true;
        ASSERT_TRUE(tools::CreateDataFolder(options).ok);
        core::RunningProgram = core::ProgramKind::Main;
        core::DataFolder = dir.prefix();
        core::CodeBaseHandle = table::code4initVB();
        table::code4autoOpen(core::CodeBaseHandle, 0);
        table::code4safety(core::CodeBaseHandle, 0);
        // The callback captures this fixture, so TearDown replaces it with an empty one before the
        // object goes away.
        core::InterceptProgramEnd([this](int) { ended = true; });
        core::ConfigRecord1 = core::ReadConfigRecord(1).value_or("");
        core::ConfigRecord2 = core::ReadConfigRecord(2).value_or("");
        core::OpenDataFile("gst", core::kGstRateFile, 20);
        core::UserId = "AD";
        core::UserLevel = 1;
        core::Today = "20261215";
        core::FinYearStart = "20260701";
        core::PrevFinYearStart = "20250701";
        core::EarliestOpenDate = core::PrevFinYearStart;
        // Months are numbered as year times 12 plus month, so December 2026 is 24324 and July 2026
        // is 24319, five apart even across a year end. Both must agree with the date strings
        // above.
        core::TodayMonthIndex = 2026 * 12 + 12;
        core::FirstOpenMonth = 2026 * 12 + 7;
    }
    void TearDown() override {
        core::CloseAllTables();
        core::CloseAllFiles();
        core::InterceptProgramEnd({});
        table::code4initUndo(core::CodeBaseHandle);
        core::CodeBaseHandle = nullptr;
        core::DataHandles.fill(nullptr);
        core::IndexHandles.fill(nullptr);
        core::TagHandles.fill(nullptr);
        core::ConfigRecord1.clear();
        core::ConfigRecord2.clear();
    }

    testing_support::TempDataFolder dir;
    bool ended = false;
};

} // namespace mkdata_tests
