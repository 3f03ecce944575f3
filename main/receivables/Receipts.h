#pragma once
// Customer receipts: takes a payment off a customer's age buckets, posts it to the ledger, lists
// the customer's latest receipts and deletes one again. Opened from the main menu, or by the
// quote and invoice editors in deposit mode (DepositMode 1, the customer's search key in NotesKey),
// when it works on the editor's customer and ledger tables and hands the saved total back in
// PickedText.
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace receivables {

class Receipts : public ui::Form {
  public:
    Receipts();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    // 0 date, 1 customer, 2-5 amounts 90+ .. current, 6 details, 7 list count, 8 reference,
    // 9-12 cheque number, bank, branch, drawer, 13-15 name on card, card number, expiry.
    ui::ControlArray<ui::TextBox> Text1{*this};
    // 3 next number, 8 the 90+ note, 20-24 and 29 the customer's summary; captions from 100.
    ui::ControlArray<ui::Label> Label1{*this};
    // 0 payment type, 1 card type.
    ui::ControlArray<ui::ComboBox> Combo1{*this};
    ui::ListBox List1{*this};          // the customer's receipts
    ui::ListBox List2{*this};          // type-ahead under the customer box
    ui::CommandButton Command1{*this}; // "Sa&ve"
    ui::CommandButton Command2{*this}; // "&Delete"
    ui::CommandButton Command3{*this}; // "E&xit"

  private:
    void Command1_Click();
    void Command2_Click();
    void Text1_Change(int Index);
    void Text1_GotFocus(int Index);
    void Text1_KeyDown(int Index, int& KeyCode, int Shift);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);
    void Combo1_LostFocus(int Index);
    void List2_ItemCheck(int Item);

    void CustomerLookup();
    void GetReceipts();
    void ShowBalances();
    void FillCardBoxes();
    void TakeSearchKey(const std::string& searchKey);
    void ClearForNextReceipt();
    // The box that Enter or Down moves on to from box `Index` (null: none).
    ui::Control* NextControl(int Index);
    // Sets a box's text without the type-ahead or the payment type following it.
    void SetBoxText(int index, const std::string& text);

    bool depositMode_ = false;
};

} // namespace receivables
