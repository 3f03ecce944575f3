#pragma once
// Spayment: payments to suppliers, one record each, appended by a save and marked deleted by a
// delete; never rewritten. PERIOD is the age bucket the payment was taken from, TYPE how it was
// paid.
#include "layout.h"

namespace records {

inline const Layout Spayment("Spayment", {
                                             {"DATE", 'C', 8},
                                             {"CODE", 'C', 6},
                                             {"CHEQNUM", 'C', 8},
                                             {"AMOUNT", 'C', 10},
                                             {"PERIOD", 'C', 1},
                                             {"DETAILS", 'C', 31},
                                             {"REFERENCE", 'C', 2},
                                             {"TYPE", 'C', 1},
                                         });

// PERIOD digit 0..3: the bucket paid, as the payments screen offers it.
inline constexpr const char* kPaymentPeriods[4] = {"Current Account", "30 days or earlier",
                                                   "60 days or earlier", "90 Days or earlier"};
// TYPE digit 0..5, as the payments screen offers it.
inline constexpr const char* kPaymentTypes[6] = {"Cash",         "Cheque", "Credit Card",
                                                 "Direct Debit", "Bpay",   "Other"};

} // namespace records
