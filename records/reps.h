#pragma once
// reps: the sales reps. The code is a right-aligned number ("  7"); "000" marks a free record,
// which the next new rep overwrites. Reps are never deleted.
#include <string_view>

#include "layout.h"

namespace records {

inline const Layout Reps("reps", {
                                     {"CODE", 'C', 3},
                                     {"NAME", 'C', 25},
                                     {"ADDR1", 'C', 25},
                                     {"ADDR2", 'C', 25},
                                     {"ADDR3", 'C', 25},
                                     {"POSTCODE", 'C', 10},
                                     {"PHONE1", 'C', 12},
                                     {"PHONE2", 'C', 12},
                                     {"FAX", 'C', 12},
                                     {"OWED", 'C', 10},
                                     {"EMAIL", 'C', 40},
                                 });

inline constexpr std::string_view kFreeRepCode = "000";

} // namespace records
