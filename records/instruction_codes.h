#pragma once
// SpecInst: the special instructions a task can carry. The first letter of the code routes it:
// "H" labour priced by a frame formula, "G" glass, "M" moulding, "B" backboard, "S" and "X"
// work-sheet notes.
#include "layout.h"

namespace records {

inline const Layout SpecInst("SpecInst", {
                                             {"CODE", 'C', 3},
                                             {"DESCRIPTN", 'C', 54},
                                             {"PRICE", 'N', 8, 2},
                                         });

} // namespace records
