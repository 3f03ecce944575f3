#pragma once
// The users editor: the list of user.txt kept on the screen; a save writes what the list changed.
#include <string>
#include <vector>

#include "core/users/user_file.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace supervisor {

// The editor's save: the list as edited since `loaded` written into user.txt as it stands under
// the update lock (taken here), so that what another desk saved meanwhile stays
// (core::MergeUserEdits). False, nothing written, when user.txt cannot be read or written.
bool SaveUserList(const std::vector<core::UserFileEntry>& loaded,
                  const std::vector<core::UserFileEntry>& edited);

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
    // The entries as listed from user.txt: a save writes only what changed since.
    std::vector<core::UserFileEntry> loaded_;
};

} // namespace supervisor
