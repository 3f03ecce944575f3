/*
 * Checks core::UserMay for saving and deleting at four user levels, and what its refusal message
 * does with and without a scripted answer. UserMay takes the level from the global
 * core::UserLevel, so each test sets that first. Both tests end by putting it back to 0, as the
 * value would otherwise carry over into later tests.
 */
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
        // UserMay shows the message itself while refusing, so the answer must be scripted before
        // the call.
        if (!c.allowed) ui.ExpectMsgBox("You have No Access to this function!");
        core::UserLevel = c.level;
        EXPECT_EQ(core::UserMay(c.action), c.allowed) << "level " << c.level;
    }
    core::UserLevel = 0;
}

// Without screens, a message nobody answers stops the caller: a refusal is never taken as read.
TEST(EngineMessagesWithoutScreens, AnUnscriptedMessageThrowsAndAScriptedOneIsAnswered) {
    core::UserLevel = 5;
    EXPECT_THROW(core::UserMay(core::UserAction::Save), core::UnansweredQuestion);
    {
        testing_support::EngineMessages ui;
        ui.ExpectMsgBox("You have No Access to this function!");
        EXPECT_FALSE(core::UserMay(core::UserAction::Save));
    }
    // The scripted answer ended with the block above, so a refusal throws again.
    EXPECT_THROW(core::UserMay(core::UserAction::Delete), core::UnansweredQuestion);
    core::UserLevel = 0;
}

} // namespace
