#pragma once
// ProdGrp: the product groups. The number is right-aligned in 4 characters ("  12"); markups and
// commissions are percentages kept as typed, read by their numeric value.
#include "layout.h"

namespace records {

inline const Layout ProdGrp("ProdGrp", {
                                           {"GROUPNUM", 'C', 4},
                                           {"DESCRIPTN", 'C', 30},
                                           {"TRMARKUP", 'C', 4},
                                           {"WSMARKUP", 'C', 4},
                                           {"TRCOMM", 'C', 4},
                                           {"WSCOMM", 'C', 4},
                                           {"RESERVED", 'C', 13},
                                       });

} // namespace records
