#pragma once
// A test with its own data folder as DataFolder, a table library instance as CodeBaseHandle, and
// the end of the program intercepted: ended() tells whether a procedure ended it.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "core/numbered_files.h"
#include "core/program_end.h"
#include "core/run_state.h"
#include "core/update_lock.h"
#include "platform/table/table.h"
#include "testing/temp_data_folder.h"

namespace core_tests {

// User "ab" signed in at level 1 on 14-12-2026, the clock held there, with the months from January
// 2026 to December 2026 open.
inline void SignInOnTestDay() {
    core::UserId = "ab";
    core::UserLevel = 1;
    core::Today = "20261214";
    core::SetClockForTesting("20261214");
    core::TodayMonthIndex = 2026 * 12 + 12;
    core::FirstOpenMonth = 2026 * 12 + 1;
}

// The bytes of number.dat with `counter` (1..20) standing at `value` and the others at 0.
inline std::string NumberFile(int counter, std::int32_t value) {
    std::string bytes(20 * 4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<size_t>((counter - 1) * 4 + i)] = static_cast<char>((value >> (8 * i)) & 0xff);
    return bytes;
}

// Where `counter` stands in the bytes of number.dat.
inline std::int32_t CounterIn(const std::string& numberFile, int counter) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(numberFile[static_cast<size_t>((counter - 1) * 4 + i)]);
    return static_cast<std::int32_t>(v);
}

class DataFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        core::RunningProgram = core::ProgramKind::Main;
        core::DataFolder = folder.prefix();
        core::CodeBaseHandle = table::code4initVB();
        table::code4autoOpen(core::CodeBaseHandle, 0);
        table::code4safety(core::CodeBaseHandle, 0);
        core::InterceptProgramEnd([this](int status) { endStatus = status; });
    }
    void TearDown() override {
        update.reset();
        core::InterceptProgramEnd({});
        core::CloseAllFiles();
        table::code4initUndo(core::CodeBaseHandle);
        core::CodeBaseHandle = nullptr;
        core::DataHandles.fill(nullptr);
        core::IndexHandles.fill(nullptr);
        core::TagHandles.fill(nullptr);
        core::RecordBuffer.clear();
        core::GstFree = 0;
        core::GstRate = 0.0;
    }
    bool ended() const { return endStatus.has_value(); }
    // The rest of the test runs within an update (the update lock held, its journal open), as the
    // save that calls the steps it tests does; committed when the test ends.
    void WithinAnUpdate() { update.emplace(); }

    testing_support::TempDataFolder folder;
    std::optional<int> endStatus;
    std::optional<core::UpdateLockHold> update;
};

} // namespace core_tests
