#pragma once
// "Supplier Invoice Report": report 24, the supplier invoices of a period for one supplier or
// all, finished and/or unfinished, optionally with pending products only or with a given product,
// with their product and service lines. Keeps its dates, supplier and four ticks in config2.dat
// record 10.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace payables {

class SupInvRep : public ui::Form {
  public:
    SupInvRep();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    // 0 "Date From", 1 "to", 2 supplier, 8 product.
    ui::ControlArray<ui::TextBox> Text1{*this};
    // 0 "Finished Invoices", 1 "Unfinished Invoices", 2 "Show Products", 3 "Show Services",
    // 4 "With Pending Products Only".
    ui::ControlArray<ui::CheckBox> Check1{*this};
    // 16 the supplier's name, 10 its address and balance, 12 the product, 3 progress; captions
    // from 100.
    ui::ControlArray<ui::Label> Label1{*this};
    ui::Frame Frame1{*this}; // "Output"
    ui::ControlArray<ui::OptionButton> Option1{*this}; // 2 "Screen", 1 "P&rinter"
    ui::ControlArray<ui::ListBox> List2{*this};        // 0 suppliers, 1 products: type-ahead
    ui::CommandButton Command1{*this};                 // "&Produce Report"
    ui::CommandButton Command2{*this};                 // "&Display Report"
    ui::CommandButton Command3{*this};                 // "E&xit"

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
