#pragma once
// The party box of an entry screen (customer receipts; supplier payments and expenses) and the
// type-ahead list under it: typing fills the list, a pick (click, tick, hot key or F3's search)
// puts the party's search key in the box, runs the screen's look-up and moves on to the next box.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/party.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace core {

// Sets a box's text without waking its type-ahead list.
void SetTextQuietly(ui::TextBox& box, const std::string& text);

// The side a party box works on, which chooses its pick list and F3's search; the pick-list caller
// the list is filled for; and the list's width in twips as it is placed under the box (-1: the
// width it has).
struct PartyBoxSide {
    const Party& party;
    int caller;
    int listWidth = 9000;
};

class PartyBox {
  public:
    // Text1(box) is the party box, Text1(next) the box after it; `list` is the type-ahead list;
    // `lookup` finds what the box names.
    PartyBox(PartyBoxSide side, ui::Form& form, ui::ControlArray<ui::TextBox>& boxes, int box, int next,
             ui::ListBox& list, std::function<void()> lookup);

    // Readies the list once the screen's controls are made.
    void Prepare();
    // Text1_Change: a change typed into the party box refreshes the list.
    void Changed(int Index);
    // A pick from the list (out of range: nothing).
    void ItemCheck(int Item);
    // The keys the entry screens share, after their own: F3 the search, Esc closes the screen, any
    // other a hot key of the list while it is shown.
    void Keys(int& KeyCode);

  private:
    // F3: the search; the key is used up.
    void SearchWithF3(int& KeyCode);
    // A hot key of the list picks its line; none while the list is hidden.
    void HotKey(int& KeyCode);

    PartyBoxSide side_;
    ui::Form& form_;
    ui::ControlArray<ui::TextBox>& boxes_;
    int box_, next_;
    ui::ListBox& list_;
    std::function<void()> lookup_;
};

} // namespace core
