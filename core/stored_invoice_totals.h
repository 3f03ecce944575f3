#pragma once
// The totals of a stored invoice worked out from its header record alone, from the amounts its
// save wrote there: the balance and ledger runs and the document routines read a saved invoice's
// value here and nowhere else.
#include <string>
#include <string_view>

namespace core {

// Where the record keeps its discountable total (7 characters): the invoice layout's place, and
// the quote layout's.
inline constexpr int kInvoiceDiscountBasePosition = 250;
inline constexpr int kQuoteDiscountBasePosition = 229;

struct StoredDocumentTotals {
    double nett = 0;     // products + services - discount + job price - job discount, ex GST, to the cent
    double gst = 0;      // the GST amount as stored
    double cost = 0;     // cost of the product lines + the job's cost
    double discount = 0; // discount + job discount
    int priceLevel = 0;  // 1 trade prices, 0 wholesale
    int taxIndex = 0;    // the tax code: 0 taxable, any other GST-free
    std::string date;    // the document date as stored (yyyymmdd)
};

// A document's nett total ex GST (products + services - discount + job price - job discount),
// rounded to the cent: the one figure stored, printed, aged into the balance and posted to the
// ledger, whether it is worked out from the editor's lines or from the stored header.
double DocumentNett(double products, double services, double discount, double jobPrice, double jobDiscount);
// The GST on a document's nett total at `rate`, rounded to the cent.
double DocumentGst(double nett, double rate);

// The totals of `record` (a record text, position 1 the deletion flag). A percentage discount is
// taken of the discountable total at `discountBasePosition`, or of products + services when that
// field is blank; the job discount of the job price. Fields that hold no number count 0; the nett
// total is rounded to the cent (DocumentNett), the discounts are not. No GST rate is looked up:
// the document's tax code and date are handed back.
StoredDocumentTotals StoredInvoiceTotals(std::string_view record,
                                         int discountBasePosition = kInvoiceDiscountBasePosition);

} // namespace core
