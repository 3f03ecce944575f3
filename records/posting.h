#pragma once
// posting: the manual postings between two ledger accounts. A record whose CODE1 is "0000" is
// free and taken by the next posting before anything is appended.
#include "layout.h"

namespace records {

inline const Layout Posting("posting", {
                                           {"DATE", 'C', 8},
                                           {"ADDTAKE", 'C', 1},
                                           {"CODE1", 'C', 4},
                                           {"CODE2", 'C', 4},
                                           {"AMOUNT", 'C', 10},
                                           {"DETAILS", 'C', 28},
                                       });

inline constexpr std::string_view kFreePostingCode = "0000";

} // namespace records
