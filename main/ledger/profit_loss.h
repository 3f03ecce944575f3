#pragma once
// Report 34: the profit and loss account and the balance sheet, from the month cells of genled
// (open in table slot 1 with its CODE tag in tag slot 1).
#include <set>
#include <string>
#include <string_view>

namespace ledger {

inline constexpr int kProfitLossReport = 34;
inline constexpr int kReportGenledSlot = 1;

enum class ProfitLossKind { ProfitLoss, BalanceSheet, AllLedgers };

// The first year of the financial year the report covers: today's, or the one before.
int FinancialYearStart(std::string_view today, bool previousYear);

// " 2026/2027": the year list's entry of a financial year.
std::string FinancialYearText(int startYear);

// Sets PeriodFrom to 1 July of the financial year and PeriodTo to the last day of `month` (1..12)
// in it, both dd-mm-yyyy.
void ProfitLossPeriod(int month, bool previousYear, std::string_view today);

// Writes report 34 into the report file opened for it, closes and indexes it.
void WriteProfitLossReport(int month, bool yearToDate, bool previousYear, ProfitLossKind which,
                           const std::set<std::string>& excludedCodes);

} // namespace ledger
