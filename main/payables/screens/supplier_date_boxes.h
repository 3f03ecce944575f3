#pragma once
// The supplier box and the two date boxes that head the supplier report screens: Text1(0) a
// supplier search key with its type-ahead list and the caption of the supplier found beside it,
// Text1(1) and Text1(2) the dates; Enter goes from box to box and on to "&Produce Report".
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace payables {

class SupplierDateBoxes {
  public:
    // Wires the boxes' and the list's events; the supplier found is shown in labels(foundLabel);
    // `caller` is the pick list's caller code.
    SupplierDateBoxes(ui::Form& form, ui::ControlArray<ui::TextBox>& text, ui::ListBox& list,
                      ui::ControlArray<ui::Label>& labels, int foundLabel, ui::CommandButton& produce, int caller);

    // Takes `searchKey` into the supplier box as a pick does: the lookup, then the focus on
    // "Date From".
    void TakeSupplier(const std::string& searchKey);
    // The pick list's hot keys, from the screen's Form_KeyDown.
    void HotKey(int& KeyCode);

  private:
    void Change(int Index);
    void KeyPress(int Index, int& KeyAscii);
    void LostFocus(int Index);
    void ItemCheck(int Item);
    void LookUp();

    ui::Form& form_;
    ui::ControlArray<ui::TextBox>& text_;
    ui::ListBox& list_;
    ui::ControlArray<ui::Label>& labels_;
    int foundLabel_;
    ui::CommandButton& produce_;
    int caller_;
};

} // namespace payables
