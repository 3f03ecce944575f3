#pragma once
// Report 24, the supplier invoices of a period for one supplier or all: finished and/or
// unfinished ones, optionally only those with pending products or with a given product, each
// with its totals and optionally its product and service lines, then the grand totals, the totals
// of the lines shown and the chosen product's quantity and amounts. Reads Supplier in slot 1 (Code
// in tag slot 1), Product in slot 2 (CODE in tag slot 2), Sinvoice in slot 4 (SUPPCODE in tag slot
// 4, DATE in 24), Sinvprod in slot 6 and Sinvserv in slot 7 (INVNUM).
#include <functional>
#include <string>

namespace payables {

struct SupplierInvoiceReportChoice {
    std::string dateFrom, dateTo; // dd-mm-yyyy
    std::string supplier;         // the chosen supplier's record; empty: all suppliers
    std::string product;          // the product box; empty or blanks: no product filter
    bool finished = false, unfinished = false, showProducts = false, showServices = false;
    bool pendingOnly = false;
};

inline constexpr int kSupplierInvoiceReport = 24;

// Opens report 24 for the run (emptying it), then the criteria: the message of the last failing
// check, or empty when the run may go on with the report file open.
std::string BeginSupplierInvoiceReport(const SupplierInvoiceReportChoice& choice);

// Writes the report into the open report file. Sets PeriodFrom and PeriodTo. `progress` gets
// each invoice number as it is read.
void WriteSupplierInvoiceReport(const SupplierInvoiceReportChoice& choice,
                                const std::function<void(const std::string&)>& progress);

} // namespace payables
