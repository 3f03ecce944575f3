#pragma once
// The Housekeeping screen: the purge of transactions up to a date with their balances carried
// forward, and the deletions of unused products and groups, of customers without transactions and
// of old quote and invoice notes files. While a table run is going on (Busy) nothing else starts
// and the screen cannot be closed.
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace supervisor {

class Housekp : public ui::Form {
  public:
    Housekp();
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

    ui::Label Label4{*this};
    ui::TextBox Text1{*this};
    ui::CheckBox Check1{*this};
    ui::CheckBox Check2{*this};
    ui::CheckBox Check3{*this};
    ui::CommandButton Command1{*this};
    ui::CommandButton Command2{*this};
    ui::Label Label1{*this};
    ui::Label Label3{*this};
    ui::Label Label5{*this};
    ui::Label Label6{*this};
    ui::CommandButton Command3{*this};
    ui::CommandButton Command4{*this};
    ui::ControlArray<ui::CommandButton> Command5{*this};
    ui::ControlArray<ui::TextBox> Text2{*this};
    ui::ControlArray<ui::Label> Label2{*this};

  private:
    void Text1_KeyPress(int& KeyAscii);
    void Text1_LostFocus();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click(int Index);
    void Text2_LostFocus(int Index);
    void ShowProgress(const std::string& text);
    // The end of the product and customer runs: the closing message and the screen closed.
    void EndTableRun(const std::string& message);
};

} // namespace supervisor
