/*
 * Adds up, counts, prints and previews one purchase order, given as its Sorder record. PrintOrder
 * hands a callback to the copies routine, and the callback draws header, lines and totals in that
 * order through OrderDrawer. PreviewOrder instead leaves the record in shared state and opens a
 * canvas screen. The totals are left in core::StoredTotals, and the lines come from the order
 * print set's slots, which must be open beforehand.
 */
#include "order_document.h"

#include <string>

#include "core/formats.h"
#include "core/report/screens/document_copies.h"
#include "core/report/document_pages.h"
#include "core/report/report_state.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "order_drawing.h"
#include "platform/print/printer.h"
#include "platform/table/table.h"
#include "records/sorder.h"
#include "records/sordprod.h"
#include "records/sordserv.h"

namespace purchasing {
namespace {

// Adds the lines of `slot` holding the order's number: q x g to the GST, q x p + q x g to the total.
void AddLines(int slot, const std::string& number, const records::Layout& layout, bool serviceQuantity,
              double& total) {
    table::Data4* d = core::Slot(slot);
    if (d == nullptr) return;
    for (int rc = table::d4seek(d, number); core::Positioned(rc); rc = table::d4skip(d, 1)) {
        const std::string line = core::GetRecord(slot);
        // The tag keeps an order's lines together, so the first line with another number ends the
        // walk.
        if (line.substr(1, 8) != number) return;
        const double q = serviceQuantity ? core::NumericValue(layout.get(line, "QTY"))
                                         : core::FieldVal8(line, layout.field("QTY").position);
        const double p = core::FieldVal8(line, layout.field("PRICE").position);
        const double g = core::FieldVal8(line, layout.field("GSTEACH").position);
        core::StoredTotals[1] += q * g;
        total += q * p + q * g;
    }
}

} // namespace

// Leaves the total inc GST in StoredTotals[0] and the GST in [1]; [2] and [3] stay 0. The clearing
// matters because AddLines adds onto [1], which would otherwise still hold the previous order's
// GST. One line of 3 at 10.00 with 1.00 GST each gives 33 and 3.
void OrderTotals(std::string_view order) {
    for (size_t i = 0; i < 4; ++i)
        core::StoredTotals[i] = 0;
    const std::string number = records::Sorder.get(order, "ORDERNUM");
    double products = 0;
    double services = 0;
    AddLines(kOrderProductLineSlot, number, records::SordProd, false, products);
    AddLines(kOrderServiceLineSlot, number, records::SordServ, true, services);
    core::StoredTotals[0] = products + services;
}

int OrderPages(std::string_view order) {
    const OrderLineCount count = CountOrderLines(order);
    return core::OrderPageCount(count.products, count.services, core::ReadDocumentLayout().productsPerPage);
}

void PrintOrderHeader(std::string_view order) {
    OrderDrawer(print::ThePrinter()).Top(order, core::CurrentPage);
}

void PrintOrderLines(std::string_view order) {
    OrderDrawer(print::ThePrinter()).Body(order);
}

void PrintOrderTotals() {
    OrderDrawer(print::ThePrinter()).Totals();
}

bool PrintOrder(std::string_view order, int showDialog) {
    const std::string record(order);
    const core::CopiesOutcome outcome = core::PrintDocumentCopies(
        showDialog,
        [&] {
            PrintOrderHeader(record);
            PrintOrderLines(record);
            PrintOrderTotals();
        },
        "Order " + records::Sorder.get(record, "ORDERNUM"));
    // Only a cancel answers false; every other outcome lets a run over several orders go on.
    return outcome != core::CopiesOutcome::Cancelled;
}

void PreviewOrder(std::string_view order) {
    // Page and record are set before the screen opens; whatever PickedText held is lost.
    core::CurrentPage = 1;
    core::PickedText = std::string(order);
    core::OpenScreen("OrdCanvas");
}

} // namespace purchasing
