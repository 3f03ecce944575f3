#pragma once
// Report 2, the quote report: the stored quotes of a number range or a date range, filtered by
// the quote screen's criteria, one line each (with the user line and the quote's lines under it
// on request), then the totals and the count. Its lines are those of the invoice report's
// standard layout.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "main/salesreports/document_show.h"

namespace core {
class ReportWriter;
}

namespace salesreports {

// The quote screen's criteria as a run takes them; the kind, state, price and flag boxes are read
// as each quote is tested, through `check`.
struct QuoteReportCriteria {
    bool numberRange = false;
    std::string numberFrom, numberTo;         // 8 digits
    std::string dateFrom, dateTo;             // dd-mm-yyyy as typed
    std::string customerCode;                 // 6 digits; empty for all customers
    std::string reference, orderNumber, dept; // contained texts, trailing blanks removed
    std::string services;                     // upper case
    std::string rep;                          // 3 characters; empty for any rep
    std::string productCode;                  // 9 characters; empty for any product
    std::string productText;                  // "Product" as typed, for the count line
    std::string group;                        // 4 characters; empty for any group
    bool typeFilter = false;
    std::array<bool, 100> types{};
    bool branchOffice = false; // "Use Branch Office"
    bool repComFile = false;   // RepComQ.tab in place of report 2
    bool printQuotes = false;
    bool preview = false; // "&Screen": "Print Quotes" previews
    bool asPdf = false;   // "Print Quotes" e-mails: only quotes whose customer has an address
    DocumentShow documents; // how the printing shows each document
    bool showDetail = false, showUser = false;
    std::function<int(int index)> check;
};

struct QuoteReportTotals {
    std::array<double, 11> totals{}; // 1 nett, 2 GST, 3 nett plus GST
    long quoteCount = 0;
    double productQuantity = 0;
};

using QuoteProgress = std::function<void(const std::string& number)>;

// "Quote Report from " ("Rep Commissions from " for RepComQ.tab) and the range; the
// "# 1  Quotes: " line; the four header lines.
std::string QuoteReportTitle(const QuoteReportCriteria& criteria);
std::string QuoteSelectionLine(const std::function<int(int)>& check);
std::vector<std::string> QuoteReportHeader(const QuoteReportCriteria& criteria);

// Writes report 2, or RepComQ.tab, into `out` from the tables the quote screen opened (slots 1
// customer, 2 product, 4 Quote, 5 Qprod, 6 Qserv, 7 Task); the pass file's QuoteCalYr.tab, when
// given, gets a row per quote. With "Print Quotes" each quote is previewed or printed instead,
// until the end of the selection, "E&xit" on a preview or Cancel in the printer dialog. Sets
// PeriodTo (and PeriodFrom for dates), CustomerCodeColumn, EmailCustomerRecord and EmailAddress;
// reads ShowConvertedLines.
QuoteReportTotals RunQuoteReport(const QuoteReportCriteria& criteria, core::ReportWriter& out,
                                 core::ReportWriter* periodFile, const QuoteProgress& progress);

} // namespace salesreports
