#pragma once
// Supplier adjustments: raises or lowers what is owed to a supplier outside supplier invoices and
// payments, or enters an opening balance, into a chosen age bucket, posting against a chosen
// ledger account; lists the supplier's adjustments and deletes one again.
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace purchasing {

class SAdjust : public ui::Form {
  public:
    SAdjust();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    // 0 search key, 1 date, 2 tax invoice number, 3 amount inc GST, 4 the GST in it, 5 details.
    ui::ControlArray<ui::TextBox> Text1{*this};
    // 6 "Inc  GST", 12 code, 14 name, 15 summary, 20 next number; captions from 100.
    ui::ControlArray<ui::Label> Label1{*this};
    // 0 type, 1 period, 2 ledger account.
    ui::ControlArray<ui::ComboBox> Combo1{*this};
    ui::ListBox List1{*this};          // type-ahead under the search-key box
    ui::ListBox List2{*this};          // the supplier's adjustments
    ui::CommandButton Command1{*this}; // "Sa&ve"
    ui::CommandButton Command3{*this}; // "&Delete"
    ui::CommandButton Command4{*this}; // "E&xit"

  private:
    void Command1_Click();
    void Command3_Click();
    void Text1_Change(int Index);
    void Text1_GotFocus(int Index);
    void Text1_LostFocus(int Index);
    void Combo1_Click(int Index);
    void Combo1_KeyPress(int Index, int& KeyAscii);
    void List1_ItemCheck(int Item);

    void SupplierLookup();
    void GetAdjustments();
    void TakeSearchKey(const std::string& searchKey);
    void LeaveAmount();
    // Selects the first account line beginning with `code`; nothing when there is none.
    void SelectAccount(const std::string& code);
    ui::Control* NextControl(int Index);
};

} // namespace purchasing
