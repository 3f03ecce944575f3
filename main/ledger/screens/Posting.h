#pragma once
// "Postings to General Ledger": enters manual postings between two ledger accounts, lists the
// postings of ledger 1 and deletes a listed one with its ledger amounts. genled sits in table
// slot 7 and posting in slot 2 for the screen's life; closing closes every table.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace ledger {

class Posting : public ui::Form {
  public:
    Posting();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::ControlArray<ui::Label> Label1{*this};
    ui::Frame Frame1{*this};
    ui::OptionButton Option1{*this, Frame1.widget()}; // "Add to Ledger 1"
    ui::OptionButton Option2{*this, Frame1.widget()}; // "Take from Ledger 1"
    ui::ComboBox Combo1{*this};                       // ledger 1
    ui::ComboBox Combo2{*this};                       // ledger 2
    ui::ListBox List1{*this};
    ui::CommandButton Command1{*this}; // "Sa&ve"
    ui::CommandButton Command4{*this}; // "&Delete"
    ui::CommandButton Command3{*this}; // "&Help"
    ui::CommandButton Command2{*this}; // "E&xit"

    // Fills Combo1 (which = 1) or Combo2 (which = 0) with every account and picks the first.
    void GLcomboP(int which);
    // Lists the postings of the account chosen in Combo1.
    void GetExistPost();

  private:
    void Text1_GotFocus(int Index);
    void Text1_LostFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Command1_Click();
    void Command4_Click();
};

} // namespace ledger
