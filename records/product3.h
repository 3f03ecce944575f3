#pragma once
// Product3: the studio and customer descriptions of a product for other outputs, at most one
// record per product (same code). Only the import program writes it; a product without one
// reads as blank descriptions.
#include "layout.h"

namespace records {

inline const Layout Product3("Product3", {
                                             {"CODE", 'C', 9},
                                             {"STUDIODESC", 'C', 60},
                                             {"CUSTDESC", 'C', 60},
                                         });

} // namespace records
