#pragma once
// Sadjust: supplier adjustments, one record each, appended by a save and removed by a delete,
// never rewritten. TOTAL is the amount including GST; PERIOD the age bucket it went to ("0"
// current .. "3" 90 days); GLCODE the ledger account posted against ("1010" for an opening
// balance).
#include "layout.h"

namespace records {

inline const Layout Sadjust("Sadjust", {
                                           {"SUPPCODE", 'C', 6},
                                           {"DATE", 'C', 8},
                                           {"TAXINVNUM", 'C', 8},
                                           {"TOTAL", 'C', 10},
                                           {"GST", 'C', 10},
                                           {"DETAILS", 'C', 32},
                                           {"ADJTYPE", 'C', 1},
                                           {"PERIOD", 'C', 1},
                                           {"GLCODE", 'C', 4},
                                           {"NUMBER", 'C', 8},
                                           {"RESERVED", 'C', 3},
                                       });

} // namespace records
