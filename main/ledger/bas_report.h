#pragma once
// Report 36, the Business Activity Statement: per customer the sales of a period split into
// GST-free and taxable with their GST, or per supplier the acquisitions split into capital and
// other, with and without GST. Only reads; the screen holds the tables in the slots below.
#include <functional>
#include <string>

namespace ledger {

inline constexpr int kBasReport = 36;

namespace bas_slots {
inline constexpr int kCustomer = 1; // CODE in tag slot 1, SEARCHKEY in tag slot 21
inline constexpr int kSearchKeyTag = 21;
inline constexpr int kSupplier = 2;
inline constexpr int kAdjust = 3;
inline constexpr int kInvoice = 4;
inline constexpr int kSadjust = 5;
inline constexpr int kExpense = 6;
inline constexpr int kSinvoice = 7;
inline constexpr int kSinvProd = 8;
inline constexpr int kSinvServ = 9;
// The invoices by branch, for "Use Branch Office".
inline constexpr int kInvoiceBranchTag = 22;
} // namespace bas_slots

// Opens the nine tables, each on the tag of its slot's number, and the customers' SEARCHKEY and
// the invoices' BRANCHCODE tags beside them.
void OpenBasTables();

// What a run reports, as the screen holds it when "&Produce Report" is pressed.
struct BasSelection {
    std::string from, to;  // the date boxes as shown, dd-mm-yyyy
    bool purchases = false; // else the sales side
    bool onlyWithValues = false;
    bool useBranchOffice = false;
    bool includeConsignment = false;
    bool includeProforma = false;
    // Sales side: the chosen customer's code, empty for all customers.
    std::string customerCode;
    // Purchase side: the chosen supplier entry, empty for all suppliers.
    std::string supplierEntry;
};

// Called with each invoice number the sales side reads, to show it and let the window repaint.
using BasProgress = std::function<void(const std::string& invoiceNumber)>;

// Writes report 36 into the open report file: the side's header (over a period a purge reached,
// the line that says so and what the ledger keeps of the removed documents dated in it, in the
// columns of the figures they fed), a line per customer or supplier, the rule, the grand totals
// (of the kept documents) and the count. Sets PeriodFrom, PeriodTo and CustomerCodeColumn and
// leaves the customer table on its CODE tag.
void ProduceBasReport(const BasSelection& selection, const BasProgress& progress = {});

} // namespace ledger
