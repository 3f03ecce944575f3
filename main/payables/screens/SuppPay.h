#pragma once
// Supplier payments: takes a payment off one age bucket of a supplier's balance, posts it to
// the ledger, lists the supplier's latest payments and deletes one again. Opened from the main
// menu's "Payments".
#include <string>

#include "core/screens/payment_screen.h"
#include "core/screens/picklists/party_box.h"

namespace payables {

// Text1: 0 date, 1 supplier, 2 cheque number, 3 amount, 4 details, 5 reference, 7 list count.
// Label1: 12 the list's heading, 20-24 the supplier panel. Combo1: 0 "Period to Pay", 1 "Payment
// Type". List1: the supplier's payments.
class SuppPay : public core::PaymentScreen {
  public:
    SuppPay();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

  private:
    void Command1_Click() override;
    void Command2_Click() override;
    void Text1_LostFocus(int Index) override;
    ui::Control* NextControl(int Index) override;

    void SupplierLookup();
    void GetPayments();

    core::PartyBox supplierBox_;
};

} // namespace payables
