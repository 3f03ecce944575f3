#pragma once
// Invdeliv: an invoice's delivery instruction (FLAG "0") and comment (FLAG "1"), a record only
// for a text that is not blank.
#include "layout.h"

namespace records {

inline const Layout Invdeliv("Invdeliv", {
                                             {"INVNUM", 'C', 8},
                                             {"FLAG", 'C', 1},
                                             {"DESCRIPTN", 'C', 110},
                                         });

} // namespace records
