#pragma once
// SinvServ: the service lines of supplier invoices (freight, labour, any charge booked to a ledger
// account), in the order the invoice's save appended them.
#include "layout.h"

namespace records {

inline const Layout SinvServ("SinvServ", {
                                             {"INVNUM", 'C', 8},
                                             {"GLCODE", 'C', 4},
                                             {"DESCRIPTN", 'C', 55},
                                             {"QTY", 'C', 4},
                                             {"PRICE", 'C', 8},
                                             {"GSTEACH", 'C', 8},
                                         });

} // namespace records
