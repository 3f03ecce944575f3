#include "user_rights.h"

#include "platform/ui/dialogs.h"
#include "run_state.h"

namespace core {

bool UserLevelAllows(UserAction action) {
    const int lowestAllowed = action == UserAction::Delete ? 3 : 4;
    return UserLevel <= lowestAllowed;
}

bool UserMay(UserAction action) {
    if (UserLevelAllows(action)) return true;
    ui::MsgBox("You have No Access to this function!");
    return false;
}

} // namespace core
