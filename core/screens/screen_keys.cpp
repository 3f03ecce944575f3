/*
 * Offers the key to CloseOnEscape first, then runs the first action listed for it, with KeyCode
 * zeroed beforehand.
 */
#include "screen_keys.h"

#include "core/screens/screen_registry.h"

namespace core {

bool RunScreenKey(int& KeyCode, ui::Form& form, std::initializer_list<KeyAction> keys) {
    if (CloseOnEscape(KeyCode, form)) return true;
    for (const KeyAction& k : keys) {
        if (k.key != KeyCode) continue;
        KeyCode = 0;
        k.action();
        return true;
    }
    return false;
}

} // namespace core
