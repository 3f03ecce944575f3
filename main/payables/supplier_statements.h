#pragma once
// Report 22, supplier transactions and statements: for one supplier or every supplier in code
// order, its adjustments, invoices, payments and expenses of a date range merged by date with a
// running balance from the balance brought forward, and the balance owing. Reads the supplier
// table in slot 1 and Sadjust, Sinvoice, Spayment and Expense in slots 3 to 6 on their CODE tags.
#include <functional>
#include <string>

namespace payables {

struct SupplierStatementChoice {
    std::string supplier;         // the supplier box as typed; blank: all suppliers
    std::string dateFrom, dateTo; // dd-mm-yyyy
    int balanceOption = 0;        // 0 "Don't check", 1 current or older .. 4 90 days or older
};

inline constexpr int kSupplierStatementReport = 22;

// Opens report 22 for the run (emptying it), then the criteria: the message of the last failing
// check, or empty when the run may go on with the report file open.
std::string BeginSupplierStatements(const SupplierStatementChoice& choice);

// Whether the supplier passes the balance option: its stored buckets from 90 days down to the
// option's bucket come to at least half a cent.
bool SupplierBalancePasses(const std::string& supplier, int balanceOption);

// Writes the report into the open report file: the header and a statement per supplier that
// passes the balance option. Sets PeriodFrom, PeriodTo and MasterRecord.
// `progress` gets each supplier's name as it is read.
void WriteSupplierStatements(const SupplierStatementChoice& choice,
                             const std::function<void(const std::string&)>& progress);

} // namespace payables
