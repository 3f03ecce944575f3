#pragma once
// Supplier expenses: a supplier's bill charged straight to one ledger account, added to the
// supplier's balance and posted; lists the supplier's expenses, newest first, and deletes one
// again. Opened from the main menu's "&Expenses".
#include <string>

#include "core/screens/picklists/party_box.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace payables {

class Expense : public ui::Form {
  public:
    Expense();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    // 0 supplier, 1 invoice number, 2 date, 3 total, 4 GST, 5 details.
    ui::ControlArray<ui::TextBox> Text1{*this};
    // 16 the supplier's name, 10 its address and balance; captions from 100.
    ui::ControlArray<ui::Label> Label1{*this};
    ui::ComboBox Combo2{*this};        // "To Ledger"
    ui::ListBox List1{*this};          // the supplier's expenses
    ui::ListBox List2{*this};          // type-ahead under the supplier box
    ui::CommandButton Command1{*this}; // "Sa&ve"
    ui::CommandButton Command2{*this}; // "&Delete Highlighted Expense"
    ui::CommandButton Command3{*this}; // "E&xit"

  private:
    void Command1_Click();
    void Command2_Click();
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);

    void SupplierLookup();
    void GetExpenses();

    core::PartyBox supplierBox_;
};

} // namespace payables
