#pragma once
// "Postings and Expenses Report": report 35, the postings of one ledger account or the expenses
// of a period by ledger. Keeps its dates, boxes and kind in config2.dat record 13; its tables stay
// open in their slots while it is open.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace ledger {

class PostRep : public ui::Form {
  public:
    PostRep();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    ui::ComboBox Combo1{*this};
    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::Frame Frame1{*this}; // "Which?"
    ui::ControlArray<ui::OptionButton> Option1{*this};
    ui::ControlArray<ui::CheckBox> Check1{*this};
    ui::Frame Frame3{*this}; // "Output"
    ui::ControlArray<ui::OptionButton> Option3{*this};
    ui::ControlArray<ui::Label> Label1{*this};
    ui::CommandButton Command1{*this}; // "&Produce Report"
    ui::CommandButton Command2{*this}; // "&Display Report"
    ui::CommandButton Command3{*this}; // "E&xit"

  private:
    void Command1_Click();
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);
    void RestoreSettings();
    void SaveSettings();
};

} // namespace ledger
