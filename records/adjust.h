#pragma once
// Adjust: customer adjustments, one record each, appended by a save and removed by a delete,
// never rewritten. PERIOD is the age bucket the total went to ("0" current .. "3" 90 days).
#include "layout.h"

namespace records {

inline const Layout Adjust("Adjust", {
                                         {"CUSTCODE", 'C', 6},
                                         {"DATE", 'C', 8},
                                         {"TAXINVNUM", 'C', 8},
                                         {"TOTAL", 'C', 10},
                                         {"GST", 'C', 10},
                                         {"DETAILS", 'C', 32},
                                         {"ADJTYPE", 'C', 1},
                                         {"PERIOD", 'C', 1},
                                         {"NUMBER", 'C', 8},
                                         {"FILL86", 'C', 3},
                                     });

} // namespace records
