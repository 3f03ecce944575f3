#pragma once
// The sales reps: one rep at a time in code order, found by code, saved under the update lock.
// Reps are never deleted. Opened from the main menu; closing closes every table.
#include <array>
#include <optional>
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace customers {

class RepDetails : public ui::Form {
  public:
    RepDetails();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::ControlArray<ui::Label> Label1{*this};
    ui::CommandButton Command1{*this};                   // "Sa&ve"
    ui::CommandButton Command2{*this};                   // "&New"
    ui::CommandButton Command3{*this};                   // "E&xit"
    ui::ControlArray<ui::CommandButton> Command4{*this}; // "&First", "&Last", "N&ext", "&Prev"

    // Shows the current rep of slot 2, or an empty rep with the code box's code while
    // MasterRecord is "new" or when `moved`, the result of the move onto it, is the end of the
    // table.
    void DisplayRep(int moved);

  private:
    // The boxes as shown for a stored rep: a save writes only what changed since.
    std::optional<std::array<std::string, 11>> shown_;
    void Command1_Click();
    void Command4_Click(int Index);
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);
};

} // namespace customers
