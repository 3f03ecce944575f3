#pragma once
// "Business Activity Statement  (BAS) report": report 36 for a period, the sales side per
// customer or the purchase side per supplier, shown or printed. Keeps its dates, customer, side,
// two boxes and supplier in config2.dat record 14; its tables stay open while it is open.
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace ledger {

class BASrep : public ui::Form {
  public:
    BASrep();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::ControlArray<ui::Label> Label1{*this}; // 11 progress, 16 the chosen customer; captions
    ui::ListBox List2{*this};                  // the customer pick list
    ui::ComboBox Combo1{*this};                // supplier
    ui::Frame Frame2{*this};
    ui::ControlArray<ui::OptionButton> Option2{*this}; // sales, purchases
    ui::ControlArray<ui::CheckBox> Check1{*this};
    ui::Frame Frame1{*this}; // "Output"
    ui::ControlArray<ui::OptionButton> Option1{*this};
    ui::CommandButton Command1{*this}; // "&Produce Report"
    ui::CommandButton Command2{*this}; // "&Display Report"
    ui::CommandButton Command3{*this}; // "E&xit"

  private:
    void Command1_Click();
    void Command2_Click();
    void Text1_Change(int Index);
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);
    void List2_Click();
    void List2_ItemCheck(int Item);
    void RestoreSettings();
    void SaveSettings();
    void CustomerLostFocus();
    void EnableInput(bool enabled);

    // The customer record found when the customer box was last left (blanks when none).
    std::string chosenCustomer_;
};

} // namespace ledger
