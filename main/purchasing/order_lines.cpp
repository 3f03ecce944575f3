/*
 * Converts order lines between three forms: typed figures, the fixed-column text shown on the
 * screen, and the stored line records. The Build functions and the record readers share
 * OrderAmounts, so the amount columns agree whichever way a line was made. The record writers and
 * the total readers then cut those same columns by position, so a changed width has to be changed
 * in all of them.
 */
#include "order_lines.h"

#include "core/formats.h"
#include "core/money_rules.h"
#include "records/layout.h"
#include "records/sordprod.h"
#include "records/sordserv.h"

namespace purchasing {
namespace {

using records::Mid;

// These are the widest values that fit in eight characters: "-9999.99" and "99999.99" here,
// "-99.9999" and "999.9999" for the GST.
constexpr double kLowestAmount = -9999.99;
constexpr double kHighestAmount = 99999.99;
constexpr double kLowestGst = -99.9999;
constexpr double kHighestGst = 999.9999;

// Rounds before comparing, since the rounded figure is what gets written: 99999.996 becomes
// 100000.00 and no longer fits.
bool FitsAmount(double value) {
    const double cents = core::RoundCents(value);
    return cents >= kLowestAmount && cents <= kHighestAmount;
}

} // namespace

std::string OrderAmounts(double q, double p, double g) {
    return core::FormatMoney(p, 9) + core::FormatMoney(q * p, 9) + core::FormatMoney(q * g + q * p, 9) +
           core::Format4Dec(g, 9);
}

std::string BuildOrderProductLine(std::string_view code, std::string_view description, double q, double p,
                                  double g) {
    return core::PadRight(code, 9) + " " + core::PadRight(description, 32) + " " + core::FormatMoney(q, 8) +
           OrderAmounts(q, p, g);
}

std::string OrderProductLine(std::string_view record, std::string_view description) {
    const records::Layout& r = records::SordProd;
    return BuildOrderProductLine(r.get(record, "PRODCODE"), description, core::NumericValue(r.get(record, "QTY")),
                                 core::NumericValue(r.get(record, "PRICE")),
                                 core::NumericValue(r.get(record, "GSTEACH")));
}

// Price and GST are cut from the last eight characters of their nine-wide columns. A price of
// "100000.00" would lose its leading 1 here, which is what OrderLineFits guards against. The 18
// trailing blanks leave the line open.
std::string OrderProductRecord(std::string_view line, std::string_view orderNumber) {
    return " " + core::PadRight(orderNumber, 8) + Mid(line, 1, 9) + Mid(line, 44, 8) + Mid(line, 53, 8) +
           Mid(line, 80, 8) + std::string(18, ' ');
}

std::string BuildOrderServiceLine(std::string_view description, std::string_view quantityEntry,
                                  std::string_view account, double p, double g) {
    // The quantity shown and the amounts both use this whole number, so they cannot disagree.
    const int q = core::ParseInt(quantityEntry);
    return core::PadRight(description, 55) + " " + core::RightAlignNum(std::to_string(q), 4) + " " +
           core::PadRight(account, 4) + OrderAmounts(q, p, g);
}

std::string OrderServiceLine(std::string_view record) {
    const records::Layout& r = records::SordServ;
    const double q = core::NumericValue(r.get(record, "QTY"));
    return r.get(record, "DESCRIPTN") + " " + r.get(record, "QTY") + " " + r.get(record, "GLCODE") +
           OrderAmounts(q, core::NumericValue(r.get(record, "PRICE")), core::NumericValue(r.get(record, "GSTEACH"))) +
           r.get(record, "ITEM");
}

// ITEM is written from the list index, so index 7 is stored as "0007"; an ITEM carried in columns
// 102-105 of a loaded line is ignored.
std::string OrderServiceRecord(std::string_view line, std::string_view orderNumber, int index) {
    return " " + core::PadRight(orderNumber, 8) + core::PadRight(Mid(line, 1, 55), 55) + Mid(line, 57, 4) +
           Mid(line, 62, 4) + Mid(line, 67, 8) + Mid(line, 94, 8) + std::string(16, ' ') +
           core::ZeroPad(std::to_string(index), 4);
}

double ProductLineTotalEx(std::string_view line) {
    return core::FieldVal8(line, 62);
}
double ProductLineTotalInc(std::string_view line) {
    return core::FieldVal8(line, 71);
}
double ServiceLineTotalEx(std::string_view line) {
    return core::FieldVal8(line, 76);
}
double ServiceLineTotalInc(std::string_view line) {
    return core::FieldVal8(line, 85);
}

// The products are checked as well as the factors: 200 at 600.00 passes each on its own, but the
// total of 120000.00 does not fit.
bool OrderLineFits(double q, double p, double g) {
    const double gst = core::Round4Dec(g);
    return FitsAmount(q) && FitsAmount(p) && FitsAmount(q * p) && FitsAmount(q * g + q * p) && gst >= kLowestGst &&
           gst <= kHighestGst;
}

// Sums the totals as written in the lines, already in cents: three lines of 0.333 give 0.99, not
// 1.00. The first empty line ends its list, and lines after it are not counted.
LineTotals TotalsOfLines(const std::vector<std::string>& productLines, const std::vector<std::string>& serviceLines) {
    LineTotals t;
    for (const std::string& line : productLines) {
        if (line.empty()) break;
        t.productsEx += ProductLineTotalEx(line);
        t.productsInc += ProductLineTotalInc(line);
    }
    for (const std::string& line : serviceLines) {
        if (line.empty()) break;
        t.servicesEx += ServiceLineTotalEx(line);
        t.servicesInc += ServiceLineTotalInc(line);
    }
    return t;
}

} // namespace purchasing
