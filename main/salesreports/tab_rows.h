#pragma once
// The rows of the TAB-separated exports of the invoice report: the rep commission file
// RepCom.tab (one row per product, service and task line) and the period files of the automatic
// passes (one row per invoice). Fields are joined by TAB; amounts are padded, never cut.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/stored_invoice_totals.h"

namespace salesreports {

// FormatMoney's text of the amount padded to width but never cut: a cut amount in a file for
// spreadsheets would be read as another number.
std::string TabMoney(double amount, int width);

// Fields joined by TAB.
std::string TabRow(const std::vector<std::string>& fields);

// The first eleven fields of every RepCom.tab row of an invoice: `shown` carries the urgent
// marker, `rate` is the commission in percent.
std::vector<std::string> RepComInvoicePart(std::string_view shown, std::string_view customer, double rate);

// A line's amounts at GstRate and its commission; `commissionRate` in percent.
struct LineAmounts {
    double nett = 0, gst = 0, total = 0, commission = 0;
};
LineAmounts AmountsOf(double nett, double commissionRate, bool earnsCommission);
// A service line earns no commission for freight, delivery or a handling fee.
bool ServiceEarnsCommission(std::string_view description);

// A quote's part is laid out as an invoice's.
inline std::vector<std::string> RepComQuotePart(std::string_view shown, std::string_view customer,
                                                double rate) {
    return RepComInvoicePart(shown, customer, rate);
}

// Product, service and task rows after the invoice part (a quote's rows end after the commission;
// its service and task rows are an invoice's).
std::string RepComQuoteProductRow(const std::vector<std::string>& part, std::string_view line,
                                  std::string_view product, const LineAmounts& amounts);
std::string RepComProductRow(const std::vector<std::string>& part, std::string_view line,
                             std::string_view product, const LineAmounts& amounts, std::string_view delivery,
                             std::string_view dispatchDate);
std::string RepComServiceRow(const std::vector<std::string>& part, std::string_view line,
                             const LineAmounts& amounts);
std::string RepComTaskRow(const std::vector<std::string>& part, std::string_view task,
                          const LineAmounts& amounts);

std::string RepComHeading();
std::string RepComQHeading();
// 15 TABs, then totals 7-10 each trimmed.
std::string RepComTotalsRow(const std::array<double, 11>& totals);

// The period files: pass "3" in the standard layout, passes "1" and "2" in the alternative one.
std::string PeriodHeading(bool alternative);
// `shown` carries the urgent marker, `stored` the invoice's amounts.
std::string PeriodRow(bool alternative, std::string_view shown, std::string_view customer,
                      std::string_view typeCode, const core::StoredDocumentTotals& stored);
std::vector<std::string> PeriodEndLines(bool alternative, const std::array<double, 11>& totals);

// QuoteCalYr.tab, the file of the quotes' pass: a row per quote (`stored` its amounts), the
// order number under "Order No." and the totals under the amounts.
std::string QuoteCalYrHeading();
std::string QuoteCalYrRow(std::string_view shown, std::string_view customer, std::string_view type,
                          const core::StoredDocumentTotals& stored);
std::vector<std::string> QuoteCalYrEndLines(const std::array<double, 11>& totals);

} // namespace salesreports
