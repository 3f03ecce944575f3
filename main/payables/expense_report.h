#pragma once
// Report 27, the direct supplier expenses of a date range for one supplier or all and one ledger
// account or any, with their GST and totals. Reads Expense in slot 6 (CODE in tag slot 6, DATE
// in 22, GLCODE in 23), the supplier table in slot 1 and genled in slot 7.
#include <functional>
#include <string>

namespace payables {

struct ExpenseReportChoice {
    std::string supplier;         // the supplier box as typed; blank: all suppliers
    std::string dateFrom, dateTo; // dd-mm-yyyy
    std::string ledger;           // the chosen ledger line; empty: any account
};

inline constexpr int kExpenseReport = 27;

// Opens report 27 for the run (emptying it), then the criteria: the message of the last failing
// check, or empty when the run may go on with the report file open.
std::string BeginExpenseReport(const ExpenseReportChoice& choice);

// Writes the report into the open report file: the header, a line per expense listed, the rule
// and the sums. Sets PeriodFrom and PeriodTo. `progress` gets each listed expense's supplier name.
void WriteExpenseReport(const ExpenseReportChoice& choice,
                        const std::function<void(const std::string&)>& progress);

} // namespace payables
