#pragma once
// StockChg: the history of manual stock adjustments, one record per adjustment, append only.
#include "layout.h"

namespace records {

inline const Layout StockChg("StockChg", {
                                             {"CODE", 'C', 9},
                                             {"DATE", 'C', 8},
                                             {"OLDSTOCK", 'C', 8},
                                             {"NEWSTOCK", 'C', 8},
                                             {"USERID", 'C', 2},
                                             {"SEQ", 'C', 2},
                                             {"RESERVED", 'C', 26},
                                         });

} // namespace records
