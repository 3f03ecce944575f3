#pragma once
// "Supplier Invoice Report": report 24, the supplier invoices of a period for one supplier or
// all, finished and/or unfinished, optionally with pending products only or with a given product,
// with their product and service lines. Keeps its dates, supplier and four ticks in config2.dat
// record 10.
#include "core/report/screens/report_screen.h"
#include "platform/ui/controls.h"

namespace payables {

class SupInvRep : public core::ReportScreen {
  public:
    SupInvRep();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    // Text1: 0 "Date From", 1 "to", 2 supplier, 8 product.
    // Label1: 16 the supplier's name, 10 its address and balance, 12 the product, 3 progress;
    // captions from 100.
    // 0 "Finished Invoices", 1 "Unfinished Invoices", 2 "Show Products", 3 "Show Services",
    // 4 "With Pending Products Only".
    ui::ControlArray<ui::CheckBox> Check1{*this};
    ui::ControlArray<ui::ListBox> List2{*this}; // 0 suppliers, 1 products: type-ahead

  private:
    void Command1_Click();
    void Text1_GotFocus(int Index);
    void Text1_Change(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);
    void List2_ItemCheck(int list, int Item);
    void SupplierLookup();
    void ProductLookup();
    void RestoreSettings();
    void SaveSettings();
};

} // namespace payables
