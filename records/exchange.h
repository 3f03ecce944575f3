#pragma once
// Exchange.dat: the import codes 1 to 9, 20-byte records without a deletion flag; record n holds
// code n: its description and its exchange rate (an amount with two decimals, right-aligned).
#include "layout.h"

namespace records {

inline const Layout Exchange("Exchange",
                             {
                                 {"DESCRIPT", 'C', 12},
                                 {"RATE", 'C', 8},
                             },
                             false);

} // namespace records
