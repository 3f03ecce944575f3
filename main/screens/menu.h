#pragma once
// The main menu: the hub from which every entry screen opens.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace main_program {

class menu : public ui::Form {
  public:
    menu();
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    // True once "&Quit" has ended the program (seen only when a test intercepts the end).
    bool QuitChosen() const { return quitChosen_; }

    ui::Frame Frame1{*this};
    ui::Frame Frame2{*this};
    ui::Frame Frame3{*this};
    ui::ControlArray<ui::Label> Label1{*this};
    ui::ControlArray<ui::CommandButton> Command1{*this};
    ui::ControlArray<ui::CommandButton> Command2{*this};
    ui::ControlArray<ui::CommandButton> Command7{*this};
    ui::ControlArray<ui::CommandButton> Command3{*this};
    ui::CommandButton Command17{*this};
    ui::CommandButton Command16{*this};
    ui::CommandButton Mexit{*this};

  private:
    void Command1_Click(int Index);
    void Command2_Click(int Index);
    void Command7_Click(int Index);
    void Command3_Click(int Index);
    void Command17_Click();
    void Command16_Click();
    void Mexit_Click();
    // Sets the function code, closes the menu and shows the screen until it closes.
    void OpenFromMenu(int functionCode, const char* screen);

    bool quitChosen_ = false;
};

} // namespace main_program
