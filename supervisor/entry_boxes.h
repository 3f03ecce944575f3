#pragma once
// Keyboard habits shared by the supervisor's entry forms.
#include "platform/ui/controls.h"

namespace supervisor {

// Enter moves the focus to `next` and is swallowed; true when the key was Enter.
inline bool EnterMovesTo(int& KeyAscii, ui::Control& next) {
    constexpr int kEnter = 13;
    if (KeyAscii != kEnter) return false;
    KeyAscii = 0;
    next.SetFocus();
    return true;
}

// Entering the box selects its whole text, so that typing replaces it.
inline void SelectWholeText(ui::TextBox& box) {
    box.SetSelStart(0);
    box.SetSelLength(static_cast<int>(box.Text().size()));
}

} // namespace supervisor
