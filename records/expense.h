#pragma once
// Expense: direct supplier expenses, each charged straight to one ledger account. Records are
// only ever appended and deleted, never rewritten.
#include "layout.h"

namespace records {

inline const Layout Expense("Expense", {
                                           {"SUPPCODE", 'C', 6},
                                           {"INVNUM", 'C', 8},
                                           {"DATE", 'C', 8},
                                           {"GLCODE", 'C', 4},
                                           {"TOTAL", 'C', 10},
                                           {"GST", 'C', 10},
                                           {"DETAILS", 'C', 32},
                                           {"FILLER", 'C', 1},
                                       });

} // namespace records
