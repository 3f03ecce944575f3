#pragma once
// The supplier orders report screen: chooses the date or order-number range, the order status,
// the supplier and the product, produces report 33 and shows or prints it; or, with "Print
// Order(s)", previews or prints each chosen order as the ORDER document. Its options are kept
// in record 5 of config2.dat.
#include "core/report/screens/report_screen.h"
#include "platform/ui/controls.h"

namespace purchasing {

class OrderRep : public core::ReportScreen {
  public:
    OrderRep();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    // Text1: 0, 1 dates; 2, 3 order numbers; 4 supplier; 5 product. Label1: 7 product, 11
    // progress, 16 supplier. Option1: 0 "&Screen", 1 "P&rinter".
    ui::ControlArray<ui::CheckBox> Check1{*this}; // 0 number range; 1, 2 status; 4-6 lines; 7 print
    ui::ListBox List2{*this};                     // the supplier pick list
    ui::ListBox List3{*this};                     // the product pick list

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
