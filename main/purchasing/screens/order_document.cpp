/*
 * Prints one purchase order on the shared printer, or opens it on the preview screen. Printing
 * works out the totals once, then passes the copies routine a closure that draws heading, lines
 * and totals in that order. The three steps share nothing but the printer and the global page
 * state.
 */
#include "order_document.h"

#include <string>

#include "core/report/report_state.h"
#include "core/report/screens/document_copies.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "order_drawing.h"
#include "platform/print/printer.h"
#include "records/sorder.h"

namespace purchasing {

// The page number drawn is the CurrentPage standing at the call; PrintOrderLines raises it at each
// page break.
void PrintOrderHeader(std::string_view order) {
    OrderDrawer(print::ThePrinter()).Top(order, core::CurrentPage);
}

void PrintOrderLines(std::string_view order) {
    OrderDrawer(print::ThePrinter()).Body(order);
}

void PrintOrderTotals(const OrderTotal& totals) {
    OrderDrawer(print::ThePrinter()).Totals(totals);
}

bool PrintOrder(std::string_view order, int showDialog) {
    const std::string record(order);
    const OrderTotal totals = OrderTotals(record);
    const core::CopiesOutcome outcome = core::PrintDocumentCopies(
        showDialog,
        [&] {
            PrintOrderHeader(record);
            PrintOrderLines(record);
            PrintOrderTotals(totals);
        },
        "Order " + records::Sorder.get(record, "ORDERNUM"));
    return outcome != core::CopiesOutcome::Cancelled;
}

void PreviewOrder(std::string_view order) {
    core::CurrentPage = 1;
    core::PickedText = std::string(order);
    core::OpenScreen("OrdCanvas");
}

} // namespace purchasing
