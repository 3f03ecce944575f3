/*
 * Works out a stored document's totals from fixed-position text fields of its header record.
 * StoredInvoiceTotals reads the amounts, turns the two discounts into money against their bases,
 * and passes the results to DocumentNett. The GST amount is taken from the record, not worked out
 * again with DocumentGst.
 */
#include "stored_invoice_totals.h"

#include "core/formats.h"

namespace core {
namespace {

constexpr int kPriceLevel = 11;
constexpr int kTaxCode = 14;
constexpr int kDate = 16;
constexpr int kDateWidth = 8;
constexpr int kDiscount = 95;
constexpr int kCostTotal = 103;
constexpr int kProductTotal = 111;
constexpr int kServiceTotal = 119;
constexpr int kGst = 127;
constexpr int kJobDiscount = 143;
constexpr int kJobCost = 151;
constexpr int kJobTotal = 159;
constexpr int kAmountWidth = 8;
constexpr int kDiscountBaseWidth = 7;

// The characters of a field; fewer (or none) where the record is short.
std::string_view FieldText(std::string_view record, int position, int width) {
    // Positions count from 1: the date at 16 with width 8 covers offsets 15 to 22.
    const size_t from = static_cast<size_t>(position - 1);
    // substr throws when the start lies past the end, so a short record yields an empty text here.
    if (from >= record.size()) return {};
    return record.substr(from, static_cast<size_t>(width));
}

} // namespace

double DocumentNett(double products, double services, double discount, double jobPrice, double jobDiscount) {
    return RoundCents(services + products - discount + jobPrice - jobDiscount);
}

double DocumentGst(double nett, double rate) {
    return RoundCents(nett * rate);
}

StoredDocumentTotals StoredInvoiceTotals(std::string_view record, int discountBasePosition) {
    StoredDocumentTotals totals;
    totals.taxIndex = ParseInt(FieldText(record, kTaxCode, 1));
    totals.date = std::string(FieldText(record, kDate, kDateWidth));
    totals.priceLevel = ParseInt(FieldText(record, kPriceLevel, 1));

    const double products = FieldVal8(record, kProductTotal);
    const double services = FieldVal8(record, kServiceTotal);
    const std::string_view baseText = FieldText(record, discountBasePosition, kDiscountBaseWidth);
    double base = NumericValue(baseText);
    // A record saved before the field was filled holds blanks there; a written "0.00" is a real 0.
    if (base == 0 && baseText.find('.') == std::string_view::npos) base = services + products;
    // With products 80, services 20 and a blank base field, the base is 100, so a 10 percent
    // discount comes to 10.
    const double discount = AmountOrPercent(FieldText(record, kDiscount, kAmountWidth), base);

    const double jobPrice = FieldVal8(record, kJobTotal);
    const double jobDiscount = AmountOrPercent(FieldText(record, kJobDiscount, kAmountWidth), jobPrice);

    // Only the finished sum is rounded: 80 + 20 - 10 + 50 - 5 gives 135.00.
    totals.nett = DocumentNett(products, services, discount, jobPrice, jobDiscount);
    totals.gst = FieldVal8(record, kGst);
    totals.cost = FieldVal8(record, kCostTotal) + FieldVal8(record, kJobCost);
    totals.discount = discount + jobDiscount;
    return totals;
}

} // namespace core
