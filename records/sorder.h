#pragma once
// Sorder: purchase order headers. An order is outstanding while FINDATE is blank; a DUEDATE of
// "99990909" marks a back order.
#include "layout.h"

namespace records {

inline const Layout Sorder("Sorder", {
                                         {"ORDERNUM", 'C', 8},
                                         {"SUPPCODE", 'C', 6},
                                         {"DATE", 'C', 8},
                                         {"DUEDATE", 'C', 8},
                                         {"FINDATE", 'C', 8},
                                         {"DELIVINFO", 'C', 110},
                                         {"RESERVED", 'C', 1},
                                     });

inline constexpr const char* kBackOrderDueDate = "99990909";

} // namespace records
