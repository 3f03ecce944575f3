#pragma once
// The look-ups the line-entry screens offer on F3 and F4. Nothing is taken from either; the
// product search leaves a pick in PickedText.

namespace sales {

// The customer search, opened modally over its own tables.
void LookUpCustomer();

// The product search. When the caller holds Product in slot 2 the search runs on it with the
// GROUP tag selected, and the CODE tag is selected again afterwards; otherwise the search opens
// its own tables.
void LookUpProduct();

// F3 and F4 for a screen's Form_KeyDown: runs the look-up, swallows the key and returns true;
// false for any other key.
bool LookUpKey(int& KeyCode);

} // namespace sales
