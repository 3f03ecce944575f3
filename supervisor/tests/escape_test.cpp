// Esc in every window of the supervisor program, over the demo folder: each screen closes as its
// exit does (a screen whose exit asks first shows that question); the menu stays, as the
// program's hub.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "platform/ui/app.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/testing/ui_driver.h"
#include "supervisor/screens/Mmenu.h"
#include "supervisor/screens/screens.h"
#include "testing/escape_closes.h"
#include "tools/mkdata/tests/demo_folder_fixture.h"

namespace {

class SupervisorOnTheDemo : public mkdata_tests::DemoFolderTest {
  protected:
    void SetUp() override {
        DemoFolderTest::SetUp();
        core::RunningProgram = core::ProgramKind::Supervisor;
        ui::SetProgramFolderForTesting(dir.prefix());
        supervisor::RegisterScreens();
    }
    void TearDown() override {
        ui::SetDialogHooks({});
        ui::SetProgramFolderForTesting("");
        core::RunningProgram = core::ProgramKind::Main;
        DemoFolderTest::TearDown();
    }
};

using testing_support::EscapeCase;

// The type lists open from the menu's buttons, which tell the screen its file.
EscapeCase FromTheMenu(int button) {
    return {"Ctype", "", [button](ui::Form*) {
                supervisor::Mmenu menu;
                menu.Load();
                menu.Command2(button).SetValue(true);
            }};
}

// Every screen the supervisor registers, each opened as its menu opens it.
std::vector<EscapeCase> EveryScreen() {
    supervisor::RegisterScreens();
    std::vector<EscapeCase> cases;
    for (const std::string& name : core::RegisteredScreens()) {
        if (name == "Ctype") {
            cases.push_back(FromTheMenu(0)); // "Customer Types"
            cases.push_back(FromTheMenu(1)); // "Adress Type List"
        } else {
            cases.push_back({name});
        }
    }
    return cases;
}

class EachSupervisorWindow : public SupervisorOnTheDemo, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(EachSupervisorWindow, ClosesOnEscAsItsExitDoes) {
    const testing_support::EscapeOutcome outcome = testing_support::PressEscapeIn(GetParam());
    ASSERT_TRUE(outcome.opened);
    EXPECT_TRUE(outcome.closed);
    EXPECT_EQ(outcome.asked, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Registered, EachSupervisorWindow, ::testing::ValuesIn(EveryScreen()),
                         [](const ::testing::TestParamInfo<EscapeCase>& info) {
                             return info.param.name + std::to_string(info.index);
                         });

TEST_F(SupervisorOnTheDemo, EscLeavesTheMenuOpen) {
    ui::testing::UiDriver ui;
    supervisor::Mmenu menu;
    ui.Open(menu);
    ui.PressKey(ui::vbKeyEscape);
    EXPECT_TRUE(menu.IsLoaded());
    EXPECT_TRUE(menu.isVisible());
    EXPECT_FALSE(ended);
    menu.Hide();
}

} // namespace
