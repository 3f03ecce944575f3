#pragma once
// SordProd: the product lines of purchase orders. A line is open while DELIVDATE is blank.
#include "layout.h"

namespace records {

inline const Layout SordProd("SordProd", {
                                             {"ORDNUM", 'C', 8},
                                             {"PRODCODE", 'C', 9},
                                             {"QTY", 'C', 8},
                                             {"PRICE", 'C', 8},
                                             {"GSTEACH", 'C', 8},
                                             {"DELIVDATE", 'C', 8},
                                             {"INVNUM", 'C', 8},
                                             {"RESERVED", 'C', 2},
                                         });

} // namespace records
