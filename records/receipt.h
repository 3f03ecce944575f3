#pragma once
// receipt: customer receipts, one record each, appended by a save and marked deleted by a
// delete. The total is the four paid amounts added. Positions 85-152 (PAYMENT) are laid out by
// the payment type: a cheque's block and a credit card's block below; blank for the others.
#include <string>
#include <string_view>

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

// ccard.dat: the names of the card types, record n (1-20) the name of type n, blank-padded; the
// list ends at the first blank record. Made by hand; no program writes it.
inline const Layout CardType("ccard", {{"NAME", 'C', 20}}, false);
inline constexpr int kLastCardType = 20;

// Card numbers are kept and shown only masked: every digit but the last four becomes `mask`;
// blanks and other characters keep their places.
std::string MaskCardNumber(std::string_view number, char mask = 'X');

} // namespace records
