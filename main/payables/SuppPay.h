#pragma once
// Supplier payments: takes a payment off one age bucket of a supplier's balance, posts it to
// the ledger, lists the supplier's latest payments and deletes one again. Opened from the main
// menu's "Payments".
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "supplier_box.h"

namespace payables {

class SuppPay : public ui::Form {
  public:
    SuppPay();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    // 0 date, 1 supplier, 2 cheque number, 3 amount, 4 details, 5 reference, 7 list count.
    ui::ControlArray<ui::TextBox> Text1{*this};
    // 12 the list's heading, 20-24 the supplier panel; captions from 100.
    ui::ControlArray<ui::Label> Label1{*this};
    // 0 "Period to Pay", 1 "Payment Type".
    ui::ControlArray<ui::ComboBox> Combo1{*this};
    ui::ListBox List1{*this};          // the supplier's payments
    ui::ListBox List2{*this};          // type-ahead under the supplier box
    ui::CommandButton Command1{*this}; // "Sa&ve"
    ui::CommandButton Command2{*this}; // "&Delete"
    ui::CommandButton Command3{*this}; // "E&xit"

  private:
    void Command1_Click();
    void Command2_Click();
    void Text1_GotFocus(int Index);
    void Text1_KeyDown(int Index, int& KeyCode, int Shift);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);

    void SupplierLookup();
    void GetPayments();
    // The control Enter (or Down) moves on to from box `Index`; null: none.
    ui::Control* NextControl(int Index);

    SupplierBox supplierBox_;
};

} // namespace payables
