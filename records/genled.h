#pragma once
// genled: the ledger accounts. Each record holds three financial years of month cells: the
// current year, the previous one and the one before that, twelve 12-character money cells each,
// July first and June last.
#include <cstdint>
#include <string_view>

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

// Financial month of a yyyymmdd date: July 1 .. June 12 (0 for a month outside 1..12).
constexpr int FinancialMonth(std::string_view yyyymmdd) {
    if (yyyymmdd.size() < 6) return 0;
    const char a = yyyymmdd[4], b = yyyymmdd[5];
    if (a < '0' || a > '9' || b < '0' || b > '9') return 0;
    const int month = (a - '0') * 10 + (b - '0');
    if (month < 1 || month > 12) return 0;
    return month < 7 ? month + 6 : month - 6;
}

// An account whose code number ends in "00" names a section of the chart ("0000" too).
constexpr bool IsHeadingAccount(std::int16_t codeNumber) {
    return codeNumber % 100 == 0;
}

// The kind of account a code number stands for, as the ledger screen shows it ("&&" is one "&"
// on a label); empty above 9999.
constexpr std::string_view LedgerTypeText(int codeNumber) {
    if (codeNumber < 1000) return "Undefined";
    if (codeNumber < 2000) return "Equity (Balance Sheet)";
    if (codeNumber < 3000) return "Asset (Balance Sheet)";
    if (codeNumber < 4000) return "Liability (Balance Sheet)";
    if (codeNumber < 5000) return "Income / Revenue  (Profit && Loss)";
    if (codeNumber < 6000) return "Cost of Sales Expense (Profit && Loss)";
    if (codeNumber <= 9999) return "General Expense (Profit && Loss)";
    return "";
}

} // namespace records
