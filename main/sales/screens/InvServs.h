#pragma once
// The service lines of the invoice or quote being edited: free text with a quantity and a unit
// price, picked from the standard service descriptions or typed (and then saved to them). Works on
// ServiceLines and the caller's ServDes table in slot 5; every close hands the list back.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace sales {

class InvServs : public ui::Form {
  public:
    InvServs();
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;

    ui::ControlArray<ui::Label> Label1{*this};
    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::CommandButton Command1{*this};
    ui::ControlArray<ui::CommandButton> Command3{*this};
    ui::ControlArray<ui::ListBox> List1{*this};
    ui::CommandButton Command2{*this};

    // Adds the entered line, or replaces the clicked one.
    void AddServ();

    // The line of the list that the next entry replaces; -1 to add one.
    int EditLineIndex = 0;

  private:
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void List1_Click(int Index);
    void Command1_Click();
    void Command3_Click(int Index);
    void FillDescriptions();
};

} // namespace sales
