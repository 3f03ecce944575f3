#pragma once
// A supervisor screen test: its own data folder, the table library, the end of the program
// intercepted, and the supervisor as the running program.
#include "core/tests/data_folder_fixture.h"

namespace supervisor_tests {

class SupervisorTest : public core_tests::DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        core::RunningProgram = core::ProgramKind::Supervisor;
    }
    void TearDown() override {
        DataFolderTest::TearDown();
        core::RunningProgram = core::ProgramKind::Main;
    }
};

} // namespace supervisor_tests
