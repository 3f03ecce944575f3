#pragma once
// receipt: customer receipts, one record each, appended by a save and marked deleted by a
// delete. The total is the four paid amounts added. Positions 85-152 (PAYMENT) are laid out by
// the payment type: a cheque's block and a credit card's block below; blank for the others.
#include "layout.h"

namespace records {

inline const Layout Receipt("receipt", {
                                           {"RECEIPTNUM", 'C', 8},
                                           {"DATE", 'C', 8},
                                           {"CUSTCODE", 'C', 6},
                                           {"PAID90", 'C', 8},
                                           {"PAID60", 'C', 8},
                                           {"PAID30", 'C', 8},
                                           {"PAIDCUR", 'C', 8},
                                           {"DETAILS", 'C', 26},
                                           {"REFERENCE", 'C', 2},
                                           {"TYPE", 'C', 1},
                                           {"PAYMENT", 'C', 68},
                                       });

// TYPE: "0" cash, "1" cheque, "2" credit card, "3" direct debit, "4" Bpay, "5" other.
struct ReceiptBlockField {
    int position;
    int width;
};
// Type "1": cheque number, bank, branch and drawer.
inline constexpr ReceiptBlockField kReceiptChequeNumber{85, 9};
inline constexpr ReceiptBlockField kReceiptBank{94, 14};
inline constexpr ReceiptBlockField kReceiptBranch{108, 20};
inline constexpr ReceiptBlockField kReceiptDrawer{128, 25};
// Type "2": card type (2 digits, "00" none), name on the card, the number masked but for its last
// four digits, expiry mmyy; 134-152 blank.
inline constexpr ReceiptBlockField kReceiptCardType{85, 2};
inline constexpr ReceiptBlockField kReceiptCardName{87, 24};
inline constexpr ReceiptBlockField kReceiptCardNumber{111, 19};
inline constexpr ReceiptBlockField kReceiptCardExpiry{130, 4};

} // namespace records
