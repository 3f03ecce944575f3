#pragma once
// The ledger reports' runs as the screens start them: the report file opened (or the refusal
// shown) and the tables' reads held for the run, around the run's writer.
#include <set>
#include <string>

#include "main/ledger/profit_loss.h"
#include "main/ledger/sales_analysis.h"

namespace ledger {

// Writes report 34 of the current user, closes and indexes it. False, after "Report is being
// produced by another user!", when the file is held.
bool ProduceProfitLossReport(int month, bool yearToDate, bool previousYear, ProfitLossKind which,
                             const std::set<std::string>& excludedCodes);

// "&Produce Report": report 11, or in an AutoReport pass (AutoReportName set) the pass's
// automatic report with its TAB file. Nothing while Busy.
void ProduceSalesAnalysis(SalesAnalysisSelection& selection);

// "AutoReport": the selection reset, then the passes "11" (this month) and "12" (this financial
// year), both up to today. Nothing while Busy.
void AutoReportSalesAnalysis(SalesAnalysisSelection& selection);

} // namespace ledger
