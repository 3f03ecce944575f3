#pragma once
// The login form. Loading it sets up the accounting periods behind the splash; every way out
// (the button, Enter, Esc, closing the window) checks the typed password against user.txt and
// either logs the user in (UserId, UserLevel) or ends the program.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace main_program {

class OpenScr : public ui::Form {
  public:
    OpenScr();
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

    ui::Label Label1{*this};
    ui::TextBox Text1{*this};
    ui::CommandButton Command1{*this};

  private:
    void Command1_Click();
    void Text1_KeyPress(int& KeyAscii);
};

} // namespace main_program
