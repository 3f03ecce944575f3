#pragma once
// CustAdd: at most one addition record per customer code, made by the customer save when the
// customer has none. Its search key is a copy taken when the record was made.
#include "layout.h"

namespace records {

inline const Layout CustAdd("CustAdd", {
                                           {"CODE", 'C', 6},
                                           {"SEARCHKEY", 'C', 10},
                                           {"ACCCONTACT", 'C', 32},
                                           {"ACCPHONE", 'C', 14},
                                           {"ACCEMAIL", 'C', 50},
                                           {"CHECKNOTES", 'C', 1},
                                           {"EMAILSTMT", 'C', 1},
                                           {"TRADE", 'C', 1},
                                           {"FILL117", 'C', 140},
                                       });

} // namespace records
