/*
 * Turns invoice and quote records into the tab-separated lines of the sales reports: headings,
 * detail rows and totals. Fields are cut from fixed-position records with Mid, amounts go through
 * TabMoney, and TabRow joins the pieces. Columns are matched by position alone, so a heading, its
 * rows and the leading tabs of its totals line have to change together. The commission rows share
 * a front part from RepComInvoicePart, to which the row functions add their own columns and then
 * the four amounts.
 */
#include "tab_rows.h"

#include "core/dates.h"
#include "core/formats.h"
#include "core/run_state.h"
#include "records/layout.h"

namespace salesreports {
namespace {

using records::Mid;

// Takes its list by value, so the caller's front part stays unchanged and can serve the next row
// of the same document.
std::vector<std::string> With(std::vector<std::string> fields, std::initializer_list<std::string> more) {
    fields.insert(fields.end(), more);
    return fields;
}

// The order is that of the headings "Nett ex", "GST", "Total" and "Commission".
std::vector<std::string> AmountFields(const LineAmounts& a) {
    return {TabMoney(a.nett, 9), TabMoney(a.gst, 9), TabMoney(a.total, 9), TabMoney(a.commission, 8)};
}

std::vector<std::string> Joined(std::vector<std::string> fields, const std::vector<std::string>& more) {
    fields.insert(fields.end(), more.begin(), more.end());
    return fields;
}

} // namespace

// Pads on the left up to width but never cuts: a 5-character amount at width 9 gets 4 blanks, and
// a 12-character one stays at 12, so the width is a minimum.
std::string TabMoney(double amount, int width) {
    // Wide enough for any amount, so nothing is cut.
    std::string text = core::Trim(core::FormatMoney(amount, 40));
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    return text;
}

// Puts tabs between fields and none at the end. An empty field still keeps its tab, which holds
// the later columns in place, and an empty list gives an empty string.
std::string TabRow(const std::vector<std::string>& fields) {
    std::string row;
    for (size_t i = 0; i < fields.size(); ++i)
        row += (i == 0 ? "" : "\t") + fields[i];
    return row;
}

// Gives the first 11 columns of a commission row, from the document number to "Dept". The rate
// comes in as a percentage and is shown as a fraction, so 5 appears as 0.05.
std::vector<std::string> RepComInvoicePart(std::string_view shown, std::string_view customer, double rate) {
    return {" " + Mid(shown, 2, 8),
            core::DateToShortDisplay(Mid(shown, 16, 8)),
            core::PadRight(Mid(customer, 8, 10), 10),
            core::Trim(Mid(customer, 18, 32)),
            core::PadRight(Mid(customer, 125, 10), 10),
            Mid(shown, 169, 2),
            core::DateToDisplay(Mid(shown, 171, 8)),
            Mid(shown, 36, 3),
            core::GeneralNumber(rate / 100),
            Mid(shown, 39, 30),
            Mid(shown, 81, 6)};
}

// GstRate is a fraction and commissionRate a percentage. With a GstRate of 0.1, a nett of 200
// gives a total of 220 and GST of 20; at a commission rate of 5 the commission is 10. It is worked
// out on the nett amount, before GST.
LineAmounts AmountsOf(double nett, double commissionRate, bool earnsCommission) {
    LineAmounts a;
    a.nett = nett;
    a.total = nett + nett * core::GstRate;
    a.gst = a.total - nett;
    a.commission = earnsCommission ? nett * commissionRate / 100 : 0;
    return a;
}

// Compares in upper case and anywhere in the text, so "Freight to depot" earns nothing. A
// description without any of the three phrases, even an empty one, earns commission.
bool ServiceEarnsCommission(std::string_view description) {
    const std::string upper = core::UpperCase(description);
    for (const char* word : {"FREIGHT", "DELIVERY", "HANDLING FEE"})
        if (upper.find(word) != std::string::npos) return false;
    return true;
}

// Adds code, description, an empty "Services" column and quantity to the 11 front columns; the
// four amounts make 19, as in RepComQHeading.
std::string RepComQuoteProductRow(const std::vector<std::string>& part, std::string_view line,
                                  std::string_view product, const LineAmounts& amounts) {
    return TabRow(Joined(With(part, {Mid(line, 10, 9), core::PadRight(Mid(product, 15, 32), 32), "",
                                     core::PadRight(Mid(line, 19, 6), 6)}),
                         AmountFields(amounts)));
}

// An invoice row is the quote row plus product group, delivery and dispatch date, 22 columns as in
// RepComHeading. A change to the quote row therefore changes this one too.
std::string RepComProductRow(const std::vector<std::string>& part, std::string_view line,
                             std::string_view product, const LineAmounts& amounts, std::string_view delivery,
                             std::string_view dispatchDate) {
    return RepComQuoteProductRow(part, line, product, amounts) + "\t" +
           TabRow({core::PadRight(Mid(product, 2, 4), 4), std::string(delivery),
                   core::DateToDisplay(dispatchDate)});
}

// A service has no product code or product description, so two empty fields stand there and its
// text falls under "Services". The row ends after the commission, without the three product
// columns.
std::string RepComServiceRow(const std::vector<std::string>& part, std::string_view line,
                             const LineAmounts& amounts) {
    return TabRow(Joined(With(part, {"", "", Mid(line, 11, 55), Mid(line, 66, 3)}), AmountFields(amounts)));
}

// A task fills the code and description columns as a product does and leaves "Services" empty, but
// takes its fields from other positions.
std::string RepComTaskRow(const std::vector<std::string>& part, std::string_view task,
                          const LineAmounts& amounts) {
    return TabRow(Joined(With(part, {Mid(task, 12, 9), Mid(task, 21, 32), "", Mid(task, 57, 4)}),
                         AmountFields(amounts)));
}

std::string RepComHeading() {
    return TabRow({"Inv Num",      "Date",     "SearchKey",
                   "Customer",     "PostCode", "User",
                   "Date",         "RCd",      "ReCo",
                   "Reference",    "Dept",     "Pcode",
                   "Descroption",  "Services", "Qty",
                   "Nett ex",      "GST",      "Total",
                   "Commission",   "Prod Grp", "Delivery Instructions",
                   "Dispatch Date"});
}

std::string RepComQHeading() {
    return TabRow({"Quote #", "Date", "SearchKey", "Customer", "PostCode", "User", "Date", "RCd", "ReCo",
                   "Reference", "Dept", "Pcode", "Descroption", "Services", "Qty", "Nett ex", "GST", "Total",
                   "Commission"});
}

// Fifteen tabs skip the columns up to "Qty", so the first total lands under "Nett ex". Elements 7
// to 10 of the array hold nett, GST, total and commission; trimming takes the padding off again.
std::string RepComTotalsRow(const std::array<double, 11>& t) {
    return std::string(15, '\t') + TabRow({core::Trim(TabMoney(t[7], 9)), core::Trim(TabMoney(t[8], 9)),
                                           core::Trim(TabMoney(t[9], 9)), core::Trim(TabMoney(t[10], 9))});
}

// The alternative form puts four money columns where the standard one has order number, reference
// and job number, making 11 columns instead of 10. PeriodRow must be given the same flag.
std::string PeriodHeading(bool alternative) {
    if (alternative)
        return TabRow({"Inv Num", "Date", "Customer", "Tp", "Gross Ex", "Disc't Ex", "Cost Ex", "Margin",
                       "Nett ex", "GST", "Total"});
    return TabRow({"Inv Num", "Date", "Customer", "Tp", "Order No.", "Reference", "Job Num", "Nett ex", "GST",
                   "Total  "});
}

// The stored nett is after discount, so the gross is nett plus discount and the margin is nett
// less cost. With nett 90, discount 10 and cost 60, the alternative columns show 100, 10, 60 and
// 30.
std::string PeriodRow(bool alternative, std::string_view shown, std::string_view customer,
                      std::string_view typeCode, const core::StoredDocumentTotals& stored) {
    const double nett = stored.nett, gst = stored.gst;
    const double cost = stored.cost, discount = stored.discount;
    std::vector<std::string> fields = {Mid(shown, 2, 8), core::DateToShortDisplay(Mid(shown, 16, 8)),
                                       core::PadRight(Mid(customer, 18, 32), 32), std::string(typeCode)};
    if (alternative)
        fields.insert(fields.end(), {TabMoney(nett + discount, 9), TabMoney(discount, 9), TabMoney(cost, 9),
                                     TabMoney(nett - cost, 9)});
    else
        fields.insert(fields.end(),
                      {Mid(shown, 71, 10) + Mid(shown, 181, 3), Mid(shown, 39, 20), Mid(shown, 135, 8)});
    fields.insert(fields.end(), {TabMoney(nett, 9), TabMoney(gst, 9), TabMoney(nett + gst, 11)});
    return TabRow(fields);
}

// Both forms end with a ruled line, but only the alternative one adds totals. Its four tabs lead
// to "Gross Ex". Elements 1 to 5 are nett, GST, total, discount and cost, combined as in
// PeriodRow.
std::vector<std::string> PeriodEndLines(bool alternative, const std::array<double, 11>& t) {
    std::vector<std::string> lines = {std::string(135, '_')};
    if (alternative)
        lines.push_back(
            std::string(4, '\t') +
            TabRow({TabMoney(t[4] + t[1], 9), TabMoney(t[4], 9), TabMoney(t[5], 9), TabMoney(t[1] - t[5], 9),
                    TabMoney(t[1], 9), TabMoney(t[2], 9), TabMoney(t[3], 11)}));
    return lines;
}

std::string QuoteCalYrHeading() {
    return TabRow({"Quo Num", "Date", "Customer", "Tp", "Order No.", "Reference", "Job Num", "Nett ex", "GST",
                   "Total  "});
}

// Has the columns of the standard period row, with 30 characters of reference instead of 20 and
// nett and GST padded to 10.
std::string QuoteCalYrRow(std::string_view shown, std::string_view customer, std::string_view type,
                          const core::StoredDocumentTotals& stored) {
    const double nett = stored.nett, gst = stored.gst;
    return TabRow({Mid(shown, 2, 8), core::DateToShortDisplay(Mid(shown, 16, 8)),
                   core::PadRight(Mid(customer, 18, 32), 32), std::string(type),
                   Mid(shown, 71, 10) + Mid(shown, 181, 3), Mid(shown, 39, 30), Mid(shown, 135, 8),
                   TabMoney(nett, 10), TabMoney(gst, 10), TabMoney(nett + gst, 11)});
}

// Seven tabs bring the totals under "Nett ex", "GST" and "Total", from elements 1 to 3. The line
// closes with one more tab, unlike the rows above it.
std::vector<std::string> QuoteCalYrEndLines(const std::array<double, 11>& t) {
    return {std::string(135, '_'), std::string(7, '\t') +
                                       TabRow({TabMoney(t[1], 10), TabMoney(t[2], 10), TabMoney(t[3], 10)}) +
                                       "\t"};
}

} // namespace salesreports
