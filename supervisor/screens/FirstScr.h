#pragma once
// The supervisor's login: the password of this computer's code.txt opens the menu; any other
// ends the program. There is no second try.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace supervisor {

class FirstScr : public ui::Form {
  public:
    FirstScr();

    ui::ControlArray<ui::Label> Label1{*this};
    ui::TextBox Text1{*this};
    ui::CommandButton Command1{*this};

  private:
    void Command1_Click();
    void Text1_KeyPress(int& KeyAscii);
};

} // namespace supervisor
