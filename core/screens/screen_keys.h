#pragma once
// The keys of a screen whose function keys each do one thing.
#include <functional>
#include <initializer_list>

#include "platform/ui/form.h"

namespace core {

// A key of a screen and what it does.
struct KeyAction {
    int key;
    std::function<void()> action;
};

// Form_KeyDown of such a screen: Esc closes `form`, a key of `keys` runs its action. True, with
// KeyCode 0, when the key was one of them; any other key is left as it was.
bool RunScreenKey(int& KeyCode, ui::Form& form, std::initializer_list<KeyAction> keys);

} // namespace core
