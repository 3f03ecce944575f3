#pragma once
// Sinvoice: supplier invoice headers, one per invoice received (goods against an order or direct).
// An unfinished invoice (goods without the supplier's invoice yet) bears "U" and 7 digits.
#include "layout.h"

namespace records {

inline const Layout Sinvoice("Sinvoice", {
                                             {"SUPPCODE", 'C', 6},
                                             {"INVNUM", 'C', 8},
                                             {"DATE", 'C', 8},
                                             {"ORDNUM", 'C', 8},
                                             {"TOTALEX", 'C', 8},
                                             {"GST", 'C', 8},
                                             {"UNFINISHED", 'C', 1},
                                             {"DETAIL", 'C', 31},
                                             {"PENDING", 'C', 1},
                                         });

} // namespace records
