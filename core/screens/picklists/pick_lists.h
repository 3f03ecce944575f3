#pragma once
// Type-ahead pick lists: after every change of a code box the screen calls one of these with the
// box's text, and the list box under it fills with every record whose key begins with that text.
// A single match is written into the caller's box (with the screen's PickListState 3 while it is
// written, 2 after); several are shown for a click or Ctrl and a letter.
//
// Each entry is the key, a mark (" ^" + a letter + two blanks for the first 26 entries, five
// blanks after) and the record's text, so the text starts at the key's length plus 5.
//
// The caller has the table open: customer or Supplier in table slot 1 (CODE tag in tag slot 1,
// SEARCHKEY tag in tag slot 21), Product in slot 2 and SpecInst in slot 14 in the caller's order.
#include <string_view>

namespace ui {
class ListBox;
class TextBox;
} // namespace ui

namespace core {

struct Party;

// Customers or suppliers, as `party` says, by search key: a single match's search key into `box` for
// the side's callers that take one.
void PartyPickList(const Party& party, std::string_view typed, ui::ListBox& list, int caller,
                   ui::TextBox* box = nullptr);

// Customers by search key. Callers 1..14 get a single match's 10-character search key in `box`;
// caller 20 (the customer screen) sees it as a one-entry list instead.
void CustomerPickList(std::string_view typed, ui::ListBox& list, int caller, ui::TextBox* box = nullptr);

// Suppliers by search key. Callers 1, 2, 3, 4, 6, 8, 9, 10, 11 and 12 get the search key in
// `box`; caller 20 (the supplier screen) sees a one-entry list.
void SupplierPickList(std::string_view typed, ui::ListBox& list, int caller, ui::TextBox* box = nullptr);

// Products by code. Callers 2 and 4..11 get a single match's 9-character code in `box` and its
// description in PickedText; callers 1 and 3 see a list. True when a single match was written for
// caller 4 (the task editor's element box), which moves on to the quantity.
bool ProductPickList(std::string_view typed, ui::ListBox& list, int caller, ui::TextBox* box = nullptr);

// Special instructions by code. A single match leaves its description in PickedText; caller 1
// (the task editor) gets the 3-character code in `codeBox` and the instruction's price in
// `priceBox`.
void ServicePickList(std::string_view typed, ui::ListBox& list, int caller, ui::TextBox* codeBox = nullptr,
                     ui::TextBox* priceBox = nullptr);

// The hot keys of a caller's Form_KeyDown (KeyPreview on); call it at the end of the handler. Ctrl
// while `list` is visible arms the next key; that key, when it is a letter of an entry the list
// has, is swallowed and its place (0 for "A") returned, and the caller takes that entry as it
// takes a click. Otherwise -1.
int PickListHotKey(int& KeyCode, const ui::ListBox& list);

// The look-up of a customer or supplier search-key box: the box's text padded to 10 and upper-cased
// (no pick list opening), found on tag slot `searchTag` of table `slot`, whose code tag (tag slot
// `slot`) is selected again. MasterRecord holds the record (blanks when none); the screen's
// PickListState is 0 after. True when found.
bool LookUpSearchKey(ui::TextBox& box, int slot, int searchTag);

} // namespace core
