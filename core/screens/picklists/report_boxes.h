#pragma once
// What the sales report screens' boxes share: the customer and product boxes with their type-ahead
// lists, and the lists of product groups and reps to choose from.
#include <functional>
#include <string_view>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace core {

// A pick list as CustomerPickList and ProductPickList fill one.
using TypeAheadPickList =
    std::function<void(std::string_view typed, ui::ListBox& list, int caller, ui::TextBox* box)>;

// Typing into a box with a type-ahead list: `list` placed 6000 twips wide under `box` on `form`
// and filled by `pickList` as for `caller`; a single match, written into the box (PickListState
// 2), moves the focus on to `next`.
void TypeAheadTyped(ui::Form& form, ui::TextBox& box, ui::ListBox& list, const TypeAheadPickList& pickList,
                    int caller, ui::Control& next);

// Line `place` of the type-ahead `list` taken (a click, a tick or a hot key): its first `width`
// characters, the key, written into `box` (PickListState 3 while written), the box left through
// `leave`, the focus put on `next`, the list hidden and PickListState 0. A box that has the focus
// (a hot key typed in it) is left by the focus moving on, whose LostFocus looks the key up, so
// `leave` is not run twice. Nothing for a place the list does not hold.
void TakeTypeAheadEntry(ui::ListBox& list, int place, ui::TextBox& box, size_t width, ui::Control& next,
                        const std::function<void()>& leave);

// The look-up of a product code box: the box's text padded to 9 and upper-cased (no pick list
// opening) and found along the code tag (tag slot `slot`) of table `slot`. WorkRecord holds the
// record; PickListState is 0 after. True when found.
bool LookUpProductCode(ui::TextBox& box, int slot);

// A hot key of type-ahead lists 0 and 1 (see PickListHotKey): it picks in list 0 while that is
// shown, else in list 1, and `take` gets the list and the line picked.
void TypeAheadHotKey(int& KeyCode, ui::ControlArray<ui::ListBox>& lists,
                     const std::function<void(int, int)>& take);

// `first` and then each product group of table `slot` as its number, a blank and its description;
// the first entry chosen.
void FillGroupList(ui::ComboBox& combo, int slot, const char* first);

// "No Rep Specified" and then each rep of table `slot` as its code, a blank and its name; the first
// entry chosen.
void FillRepList(ui::ComboBox& combo, int slot);

} // namespace core
