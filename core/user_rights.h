#pragma once
// What the logged-in user's rights level allows on a screen that sets no threshold of its own:
// level 4 ("No Delete Functions") may not delete, level 5 ("Reports Only") may neither save nor
// delete. A screen whose own rule names another threshold checks UserLevel itself.
namespace core {

enum class UserAction { Save, Delete };

// True when UserLevel allows the action; nothing is shown (for a screen whose checks gather into
// one message).
bool UserLevelAllows(UserAction action);

// True when UserLevel allows the action; otherwise shows "You have No Access to this function!"
// and returns false, so that the caller writes nothing.
bool UserMay(UserAction action);

} // namespace core
