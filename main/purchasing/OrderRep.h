#pragma once
// The supplier orders report screen: chooses the date or order-number range, the order status,
// the supplier and the product, produces report 33 and shows or prints it; or, with "Print
// Order(s)", previews or prints each chosen order as the ORDER document. Its options are kept
// in record 5 of config2.dat.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace purchasing {

class OrderRep : public ui::Form {
  public:
    OrderRep();
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    ui::ControlArray<ui::TextBox> Text1{*this};        // 0, 1 dates; 2, 3 order numbers; 4 supplier; 5 product
    ui::ControlArray<ui::CheckBox> Check1{*this};      // 0 number range; 1, 2 status; 4-6 lines; 7 print
    ui::ControlArray<ui::OptionButton> Option1{*this}; // 0 "&Screen", 1 "P&rinter"
    ui::ControlArray<ui::Label> Label1{*this};         // 7 product, 11 progress, 16 supplier
    ui::ListBox List2{*this};                          // the supplier pick list
    ui::ListBox List3{*this};                          // the product pick list
    ui::Frame Frame1{*this};                           // "Output"
    ui::CommandButton Command1{*this};                 // "&Produce Report"
    ui::CommandButton Command2{*this};                 // "&Display Report"
    ui::CommandButton Command3{*this};                 // "E&xit"

  private:
    void Command1_Click();
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);
    void Text1_Change(int Index);
    void TakeSupplier(int place);
    void TakeProduct(int place);
    void SupplierLeft();
    void ProductLeft();
    void ShowListUnder(ui::ListBox& list, int box);
    void RestoreSettings();
    void SaveSettings();
};

} // namespace purchasing
