/*
 * Compares the logged-in user's level with a limit for each action; a lower level number means
 * more rights.
 */
#include "user_rights.h"

#include "run_state.h"
#include "screen_seams.h"

namespace core {

bool UserLevelAllows(UserAction action) {
    // Level 4 passes Save (4 <= 4) but not Delete (4 > 3).
    const int lowestAllowed = action == UserAction::Delete ? 3 : 4;
    return UserLevel <= lowestAllowed;
}

bool UserMay(UserAction action) {
    if (UserLevelAllows(action)) return true;
    Tell("You have No Access to this function!");
    return false;
}

} // namespace core
