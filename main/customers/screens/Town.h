#pragma once
// Towns and their postcodes, looked up by either: the town table in slot 9, ordered by TOWN (tag
// slot 9) or PCODE (tag slot 19). An opener's table in slot 9 is set aside while it is open.
#include <optional>

#include "core/slot_guard.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace customers {

class Town : public ui::Form {
  public:
    Town();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

    ui::ControlArray<ui::TextBox> Text1{*this}; // town name, postcode
    ui::ControlArray<ui::Label> Label1{*this};
    ui::ControlArray<ui::CommandButton> Command1{*this}; // "F&ind", "&First", "&Next", "&Last", "&Prev"
    ui::CommandButton Command3{*this};                   // "E&xit"

  private:
    void Command1_Click(int Index);
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);
    void ShowTown();

    std::optional<core::SlotGuard> ownTable_;
    // The box that had the focus last, which "F&ind" finds by.
    int lastFocusedBox_ = 0;
};

} // namespace customers
