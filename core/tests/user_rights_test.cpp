#include "core/user_rights.h"

#include <gtest/gtest.h>

#include "core/run_state.h"
#include "testing/engine_messages.h"

namespace {

TEST(UserRights, Level4MayNotDeleteAndLevel5MayNeitherSaveNorDelete) {
    struct Case {
        int level;
        core::UserAction action;
        bool allowed;
    };
    const Case cases[] = {
        {1, core::UserAction::Save, true},    {1, core::UserAction::Delete, true},
        {3, core::UserAction::Save, true},    {3, core::UserAction::Delete, true},
        {4, core::UserAction::Save, true},    {4, core::UserAction::Delete, false},
        {5, core::UserAction::Save, false},   {5, core::UserAction::Delete, false},
    };
    for (const auto& c : cases) {
        testing_support::EngineMessages ui;
        if (!c.allowed) ui.ExpectMsgBox("You have No Access to this function!");
        core::UserLevel = c.level;
        EXPECT_EQ(core::UserMay(c.action), c.allowed) << "level " << c.level;
    }
    core::UserLevel = 0;
}

} // namespace
