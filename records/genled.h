#pragma once
// genled: the ledger accounts. Each record holds three financial years of month cells: the
// current year, the previous one and the one before that, twelve 12-character money cells each,
// July first and June last.
#include "layout.h"

namespace records {

inline const Layout Genled("genled", {
                                         {"CODE", 'C', 4},
                                         {"NAME", 'C', 32},
                                         {"THISYEAR", 'C', 144},
                                         {"LASTYEAR", 'C', 144},
                                         {"RESERVED", 'C', 3},
                                         {"PRIORYEAR", 'C', 144},
                                     });

inline constexpr int kGenledCellWidth = 12;

// Record position of a year block: 1 the current financial year, 2 the previous, 3 the one before.
constexpr int GenledBlockPosition(int block) {
    return block == 1 ? 38 : block == 2 ? 182 : 329;
}

// Record position of the cell of calendar month `month` (1..12) in `block`: July is the first cell.
constexpr int GenledCellPosition(int block, int month) {
    int k = month < 7 ? month + 5 : month - 7;
    return GenledBlockPosition(block) + kGenledCellWidth * k;
}

} // namespace records
