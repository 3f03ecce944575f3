#pragma once
// "General Ledger Maintenance": adds, renames and deletes ledger accounts. genled stays open in
// table slot 7 for the screen's life; closing closes every table.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace ledger {

class Genled : public ui::Form {
  public:
    Genled();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    ui::ComboBox Combo1{*this};
    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::ControlArray<ui::Label> Label1{*this};
    ui::CommandButton Command1{*this}; // "&Save"
    ui::CommandButton Command3{*this}; // "&New"
    ui::CommandButton Command4{*this}; // "&Delete"
    ui::CommandButton Command5{*this}; // "&Help"
    ui::CommandButton Command2{*this}; // "E&xit"

    // Shows the kind of account the code box names.
    void GLtype();
    // Fills the ledger list from genled and picks its first entry.
    void GLcombo();

  private:
    void Combo1_Click();
    void Combo1_KeyPress(int& KeyAscii);
    void Text1_GotFocus(int Index);
    void Text1_LostFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Command1_Click();
    void Command3_Click();
    void Command4_Click();
};

} // namespace ledger
