#pragma once
// SinvProd: the product lines of supplier invoices; the first 42 characters of an order line
// with the invoice number in place of the order number.
#include "layout.h"

namespace records {

inline const Layout SinvProd("SinvProd", {
                                             {"INVNUM", 'C', 8},
                                             {"PRODCODE", 'C', 9},
                                             {"QTY", 'C', 8},
                                             {"PRICE", 'C', 8},
                                             {"GSTEACH", 'C', 8},
                                         });

} // namespace records
