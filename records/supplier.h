#pragma once
// Supplier: one record per supplier, with the four buckets of what is owed to it (275-314, their
// sum is the balance) and its value on order including GST (315). Suppliers are never deleted; a
// record whose code is "000000" is skipped by the search and the list.
#include <string_view>

#include "layout.h"

namespace records {

inline const Layout Supplier("Supplier", {
                                             {"CODE", 'C', 6},
                                             {"SEARCHKEY", 'C', 10},
                                             {"NAME", 'C', 30},
                                             {"ADDR1", 'C', 25},
                                             {"ADDR2", 'C', 25},
                                             {"ADDR3", 'C', 25},
                                             {"POSTCODE", 'C', 10},
                                             {"PHONE1", 'C', 14},
                                             {"PHONE2", 'C', 14},
                                             {"FAX", 'C', 14},
                                             {"EMAIL", 'C', 40},
                                             {"ABN", 'C', 14},
                                             {"TERMS", 'C', 16},
                                             {"CONTACT", 'C', 30},
                                             {"CURRENT", 'C', 10},
                                             {"DAYS30", 'C', 10},
                                             {"DAYS60", 'C', 10},
                                             {"DAYS90", 'C', 10},
                                             {"ONORDER", 'C', 10},
                                             {"INACTIVE", 'C', 1},
                                             {"RESERVED", 'C', 3},
                                         });

inline constexpr std::string_view kFreeSupplierCode = "000000";

// Positions of the four buckets, current first.
inline constexpr int kSupplierBucketPositions[4] = {275, 285, 295, 305};

} // namespace records
