#pragma once
// The main program's screens registered over a fresh demo folder, the program folder being the
// data folder; the scripted dialogs are put back after each test.
#include "main/screens/program_start.h"
#include "platform/ui/app.h"
#include "platform/ui/dialogs.h"
#include "tools/mkdata/tests/demo_folder_fixture.h"

namespace main_tests {

class ScreensOnTheDesktop : public mkdata_tests::DemoFolderTest {
  protected:
    void SetUp() override {
        DemoFolderTest::SetUp();
        ui::SetProgramFolderForTesting(dir.prefix());
        main_program::RegisterMainScreens();
    }
    void TearDown() override {
        ui::SetDialogHooks({});
        ui::SetProgramFolderForTesting("");
        DemoFolderTest::TearDown();
    }
};

} // namespace main_tests
