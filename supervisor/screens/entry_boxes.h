#pragma once
// Keyboard habits shared by the supervisor's entry forms.
#include <functional>

#include "core/screens/picklists/party_search.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/vb.h"

namespace supervisor {

// Enter moves the focus to `next` and is swallowed; true when the key was Enter.
inline bool EnterMovesTo(int& KeyAscii, ui::Control& next) {
    constexpr int kEnter = 13;
    if (KeyAscii != kEnter) return false;
    KeyAscii = 0;
    next.SetFocus();
    return true;
}

// The keys of the configuration editors, whichever control has the focus: F1 shows the customer
// search (to look customers up only), F2 saves, Esc closes the form without saving.
inline void ConfigurationEditorKey(ui::Form& form, int& KeyCode, const std::function<void()>& save) {
    switch (KeyCode) {
    case ui::vbKeyF1:
        KeyCode = 0;
        core::LookUpInPartySearch(core::kCustomerParty, core::SearchTable::Own);
        break;
    case ui::vbKeyF2:
        KeyCode = 0;
        save();
        break;
    case ui::vbKeyEscape:
        KeyCode = 0;
        form.Unload();
        break;
    default:
        break;
    }
}

} // namespace supervisor
