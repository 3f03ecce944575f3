#pragma once
// Report 1, the invoice report: the stored invoices of a number range, a date range or, customer
// by customer, a date range, filtered by the invoice screen's criteria, written as one line each
// in one of three layouts (with user, consignment and detail lines under them on request), then
// totals and counts. The line builders are shared with the quote report.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/stored_invoice_totals.h"
#include "main/salesreports/document_show.h"

namespace core {
class ReportWriter;
}

namespace salesreports {

enum class InvoiceReportMode { Standard, RepCommission, Alternative, RepCommissionFile };

// The invoice screen's criteria as a run takes them at its start. The kind, state, price-level,
// job and flag boxes are read as each invoice is tested, through `check`.
struct InvoiceReportCriteria {
    InvoiceReportMode mode = InvoiceReportMode::Standard;
    bool numberRange = false;
    std::string numberFrom, numberTo; // 8 digits
    std::string dateFrom, dateTo;     // dd-mm-yyyy as typed
    bool dispatchWindow = false;      // "Ignore Dispatched Dates" clear
    std::string dispatchFrom, dispatchTo; // yyyymmdd
    std::string customerCode;             // 6 digits; empty for all customers
    std::string reference, orderNumber, dept, conNote; // contained texts, trailing blanks removed
    std::string services;                              // upper case
    std::string rep;                                   // 3 characters; empty for any rep
    std::string productCode;                           // 9 characters; empty for any product
    std::string productText;                           // "Product" as typed, for the count line
    std::string group;                                 // 4 characters; empty for any group
    bool typeFilter = false;
    std::array<bool, 100> types{}; // CustomerTypeSelection
    std::string postFrom, postTo;
    bool customerOrder = false;
    bool branchName = false; // "Use Branch Name"
    bool printInvoices = false;
    bool preview = false; // "&Screen": the batch previews instead of printing
    bool asPdf = false; // EmailMode: each document printed is e-mailed
    DocumentShow documents; // how the printing shows each document
    bool showDetail = false, showUser = false, showConNote = false;
    // The value of Check1(index), read when it is needed.
    std::function<int(int index)> check;
};

// What a run adds up: ReportTotals 1-10 (element 0 unused), the invoices output and the quantity
// of the chosen product.
struct InvoiceReportTotals {
    std::array<double, 11> ReportTotals{};
    long invoiceCount = 0;
    // With "Print Invoices": the invoices handed to the preview or the printer.
    long documentsHanded = 0;
    double productQuantity = 0;
};

// One invoice that passed every filter, as the output stages see it.
struct PassingInvoice {
    std::string record;   // as stored
    std::string shown;    // the record with "*" for the first digit of an urgent invoice's number
    std::string customer; // the customer record found (blanks when none)
    std::string typeCode; // InvoiceTypeCode
    long recordNumber = 0;
};

// Called for each invoice read (number, yyyymmdd date), before it is tested: the progress label
// and the yield to the message loop.
using InvoiceProgress = std::function<void(const std::string& number, const std::string& date)>;

// Writes report 1 (or RepCom.tab in mode RepCommissionFile) into `out` from the tables the
// invoice screen opened (slots 1 customer, 2 product, 3 invdeliv, 4 invoice, 5 invprod, 6
// invserv, 7 Task): the header (unless printing), the invoices of the criteria, the closing
// lines (unless printing; RepCom.tab's always). An automatic pass's period file, when given, gets
// a row per invoice. With "Print Invoices" each invoice is previewed or printed instead, until
// the end of the selection, "E&xit" on a preview or Cancel in the printer dialog. Sets PeriodFrom
// and PeriodTo (dates; a number range's PeriodTo is Today), CustomerCodeColumn,
// EmailCustomerRecord and EmailAddress, MasterRecord (customer order).
InvoiceReportTotals RunInvoiceReport(const InvoiceReportCriteria& criteria, core::ReportWriter& out,
                                     core::ReportWriter* periodFile, const InvoiceProgress& progress);

// --- Line builders ------------------------------------------------------------------------------

// "Invoice Report from ", "Rep Commissions from " or "Alternative Invoice Report from " + the range.
std::string InvoiceReportTitle(const InvoiceReportCriteria& criteria);
// "# 1  Invoices: " with the names of the kinds ticked.
std::string InvoiceKindsLine(const std::function<int(int)>& check);
// The four header lines of a report layout.
std::vector<std::string> InvoiceReportHeader(const InvoiceReportCriteria& criteria);
// "SF", "CU" ...: the letter of the kind and of the state.
std::string InvoiceTypeCode(std::string_view invoice);
// The commission rate in percent: the invoice's own, else the customer's default.
double CommissionRate(std::string_view invoice, std::string_view customer);
// The invoice's line in a report layout; `shown` carries the urgent marker, `stored` the
// invoice's amounts.
std::string InvoiceLine(InvoiceReportMode mode, std::string_view shown, std::string_view customer,
                        std::string_view typeCode, double rate, const core::StoredDocumentTotals& stored);
std::string UserLine(std::string_view document);
std::string ConNoteLine(std::string_view invoice);
// Detail lines at GstRate: a product line with its product record, a service line, a task.
std::string ProductDetailLine(std::string_view line, std::string_view product);
std::string ServiceDetailLine(std::string_view line);
std::string TaskDetailLine(std::string_view task);
// The totals line of a layout.
std::string InvoiceTotalsLine(InvoiceReportMode mode, const std::array<double, 11>& totals);
// The underline, totals, count and product lines that close a report.
std::vector<std::string> ClosingLines(std::string_view totalsLine, long count, const char* countWord,
                                      double productQuantity, std::string_view productText);

} // namespace salesreports
