#pragma once
// The old-task search (F7 on the job screen): tasks of the oTask table that an earlier system
// left, by text, group and old job number; prints the found list and hands the picked record
// numbers back in PickedTasks when it closes.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace jobs {

class oTaskSch : public ui::Form {
  public:
    oTaskSch();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    ui::ControlArray<ui::Label> Label1{*this};
    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::ComboBox Combo1{*this};
    ui::CommandButton Command2{*this}; // "&Search"
    ui::CommandButton Command3{*this}; // "&Print Found List"
    ui::CommandButton Command1{*this}; // "Bac&k"
    ui::ListBox List2{*this};          // the found tasks

  private:
    void Command2_Click();
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
};

} // namespace jobs
