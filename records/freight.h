#pragma once
// Freight: the freight charges by postcode, one record per postcode: the basic charge (money, two
// decimals), the rate per kilogram (four decimals), both right-aligned, and the markup percentage
// as typed, left-aligned.
#include "layout.h"

namespace records {

inline const Layout Freight("Freight", {
                                           {"POSTCODE", 'C', 4},
                                           {"BASIC", 'C', 8},
                                           {"RATE", 'C', 8},
                                           {"MARKUP", 'C', 4},
                                       });

} // namespace records
