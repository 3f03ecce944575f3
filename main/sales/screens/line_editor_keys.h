#pragma once
// The look-ups the line-entry screens offer on F3 and F4. Nothing is taken from either; the
// product search leaves a pick in PickedText.
#include <functional>

namespace ui {
class Form;
}

namespace sales {

// The product search. When the caller holds Product in slot 2 the search runs on it with the
// GROUP tag selected, and the CODE tag is selected again afterwards; otherwise the search opens
// its own tables.
void LookUpProduct();

// F3 and F4 for a screen's Form_KeyDown: runs the look-up (F3 the customer search over a customer
// table of its own), swallows the key and returns true; false for any other key.
bool LookUpKey(int& KeyCode);

// A line-entry screen's Form_KeyDown: the look-ups, F2 runs `f2` and Esc closes `screen`. Each
// of these keys is swallowed.
void LineEntryKeyDown(int& KeyCode, ui::Form& screen, const std::function<void()>& f2);

} // namespace sales
