#pragma once
// The users editor: the list of user.txt kept on the screen and written back as a whole.
#include <string>
#include <vector>

#include "core/users/user_file.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace supervisor {

class Users : public ui::Form {
  public:
    Users();
    void Form_Load() override;

    ui::ControlArray<ui::Label> Label1{*this};
    ui::TextBox Text1{*this};
    ui::TextBox Text2{*this};
    ui::ComboBox Combo1{*this};
    ui::ListBox List1{*this};
    ui::CommandButton Command3{*this};
    ui::CommandButton Command4{*this};
    ui::CommandButton Command1{*this};
    ui::CommandButton Command2{*this};

  private:
    void AddEntry(core::UserFileEntry entry);
    void Command3_Click();
    void Command4_Click();
    void Command1_Click();
    void EntryKeyPress(int& KeyAscii, ui::Control& next);

    // The entries of List1, line for line: the stored password travels here, never on the screen.
    std::vector<core::UserFileEntry> users_;
};

} // namespace supervisor
