#pragma once
// The next-box keys of the product and group editors: Down, seen by a box's KeyDown, and Enter, by
// its KeyPress, both move on from the box and are used up. Where to is each editor's own.
#include <span>

namespace ui {
class Control;
class TextBox;
template <class T> class ControlArray;
} // namespace ui

namespace products {

// Where a box moves on to, besides another box's index.
inline constexpr int kToSave = -1; // the save button
inline constexpr int kStay = -2;   // nowhere

// An editor's boxes, its save button and, box by box, where Down and Enter go from it.
struct NextBoxes {
    ui::ControlArray<ui::TextBox>& boxes;
    ui::Control& save;
    std::span<const int> next;
};

// Down in box `Index` (a KeyDown's key code): used up, and the focus moved on. Other keys are left.
void NextBoxOnDown(const NextBoxes& editor, int Index, int& KeyCode);

// Enter in box `Index` (a KeyPress's character): likewise.
void NextBoxOnEnter(const NextBoxes& editor, int Index, int& KeyAscii);

} // namespace products
