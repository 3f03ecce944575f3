/*
 * Works out the line counts, totals and page count of one order from its stored lines, returning
 * them by value. Each figure takes the order number from the Sorder record and walks the product
 * and service slots with ForEachOrderLine. A slot with no table contributes nothing, so its counts
 * and sums stay 0.
 */
#include "order_figures.h"

#include "core/formats.h"
#include "core/report/document_layout.h"
#include "core/report/document_pages.h"
#include "records/layout.h"
#include "records/sorder.h"
#include "records/sordprod.h"
#include "records/sordserv.h"

namespace purchasing {
namespace {

// Adds the lines of `slot` holding the order's number: q x g to the GST, q x p + q x g to the total.
void AddLines(int slot, const std::string& number, const records::Layout& layout, bool serviceQuantity,
              double& total, double& gst) {
    ForEachOrderLine(slot, number, [&](const std::string& line) {
        // A service's QTY is only four characters with the account right behind it, so its value
        // is taken from the field's own text and not read at a position.
        const double q = serviceQuantity ? core::NumericValue(layout.get(line, "QTY"))
                                         : core::FieldVal8(line, layout.field("QTY").position);
        const double p = core::FieldVal8(line, layout.field("PRICE").position);
        const double g = core::FieldVal8(line, layout.field("GSTEACH").position);
        gst += q * g;
        total += q * p + q * g;
        return true;
    });
}

} // namespace

OrderLineCount CountOrderLines(std::string_view order) {
    OrderLineCount count;
    const std::string number = records::Sorder.get(order, "ORDERNUM");
    ForEachOrderLine(kOrderProductLineSlot, number, [&](const std::string&) {
        ++count.products;
        return true;
    });
    ForEachOrderLine(kOrderServiceLineSlot, number, [&](const std::string&) {
        ++count.services;
        return true;
    });
    return count;
}

OrderTotal OrderTotals(std::string_view order) {
    OrderTotal totals;
    const std::string number = records::Sorder.get(order, "ORDERNUM");
    double products = 0;
    double services = 0;
    // Both calls add to the same gst, while products and services are summed apart and joined
    // afterwards. Two products at 5.00 plus 0.50 GST give a total of 11 and a GST of 1.
    AddLines(kOrderProductLineSlot, number, records::SordProd, false, products, totals.gst);
    AddLines(kOrderServiceLineSlot, number, records::SordServ, true, services, totals.gst);
    totals.total = products + services;
    return totals;
}

int OrderPages(std::string_view order) {
    const OrderLineCount count = CountOrderLines(order);
    return core::OrderPageCount(count.products, count.services, core::ReadDocumentLayout().productsPerPage);
}

} // namespace purchasing
