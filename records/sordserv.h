#pragma once
// SordServ: the service lines of purchase orders (freight, labour, any charge booked to a ledger
// account). A line is open while DELIVDATE is blank; ITEM is its place in the order's service list
// as last saved, from 0000.
#include "layout.h"

namespace records {

inline const Layout SordServ("SordServ", {
                                             {"ORDNUM", 'C', 8},
                                             {"DESCRIPTN", 'C', 55},
                                             {"QTY", 'C', 4},
                                             {"GLCODE", 'C', 4},
                                             {"PRICE", 'C', 8},
                                             {"GSTEACH", 'C', 8},
                                             {"DELIVDATE", 'C', 8},
                                             {"INVNUM", 'C', 8},
                                             {"ITEM", 'C', 4},
                                         });

} // namespace records
