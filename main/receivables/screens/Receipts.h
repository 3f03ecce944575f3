#pragma once
// Customer receipts: takes a payment off a customer's age buckets, posts it to the ledger, lists
// the customer's latest receipts and deletes one again. Opened from the main menu, or by the
// quote and invoice editors in deposit mode (DepositMode 1, the customer's search key in
// DepositCustomerKey), when it works on the editor's customer and ledger tables and hands the
// saved total back in PickedText.
#include <string>

#include "core/screens/payment_screen.h"
#include "core/screens/picklists/party_box.h"

namespace receivables {

// Text1: 0 date, 1 customer, 2-5 amounts 90+ .. current, 6 details, 7 list count, 8 reference,
// 9-12 cheque number, bank, branch, drawer, 13-15 name on card, card number, expiry. Label1: 3
// next number, 8 the 90+ note, 20-24 and 29 the customer's summary. Combo1: 0 payment type, 1 card
// type. List1: the customer's receipts.
class Receipts : public core::PaymentScreen {
  public:
    Receipts();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

  private:
    void Command1_Click() override;
    void Command2_Click() override;
    void Text1_LostFocus(int Index) override;
    ui::Control* NextControl(int Index) override;
    // Down from an amount goes to the details.
    ui::Control* DownControl(int Index) override;
    void Text1_Change(int Index);
    void Combo1_LostFocus(int Index);

    void CustomerLookup();
    void GetReceipts();
    void ShowBalances();
    void FillCardBoxes();
    void ClearForNextReceipt();

    bool depositMode_ = false;
    core::PartyBox customerBox_;
};

} // namespace receivables
