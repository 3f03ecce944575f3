#pragma once
// The supplier box of a payables entry screen and the type-ahead list of suppliers under it:
// typing fills the list, a pick (click, tick, hot key or F3's supplier search) puts the
// supplier's search key in the box, runs the screen's look-up and moves on to the next box.
#include <functional>
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace payables {

// Sets a box's text without waking its type-ahead list.
void SetTextQuietly(ui::TextBox& box, const std::string& text);

class SupplierBox {
  public:
    // Text1(box) is the supplier box, Text1(next) the box after it; `list` is the type-ahead list,
    // filled for pick-list caller `caller`; `lookup` finds what the box names.
    SupplierBox(ui::Form& form, ui::ControlArray<ui::TextBox>& boxes, int box, int next, ui::ListBox& list,
                int caller, std::function<void()> lookup);

    // Readies the list once the screen's controls are made.
    void Prepare();
    // Text1_Change: a change typed into the supplier box refreshes the list.
    void Changed(int Index);
    // A pick from the list (out of range: nothing).
    void ItemCheck(int Item);
    void TakeSearchKey(const std::string& searchKey);
    // The keys both entry screens share, after their own: F3 the supplier search, Esc closes the
    // screen, any other a hot key of the list.
    void Keys(int& KeyCode);

  private:
    // F3: the supplier search; the key is used up.
    void SearchWithF3(int& KeyCode);
    // A hot key of the list picks its line.
    void HotKey(int& KeyCode);

    ui::Form& form_;
    ui::ControlArray<ui::TextBox>& boxes_;
    int box_, next_;
    ui::ListBox& list_;
    int caller_;
    std::function<void()> lookup_;
};

} // namespace payables
