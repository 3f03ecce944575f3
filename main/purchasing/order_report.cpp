/*
 * Runs through the supplier orders of a date or number range and either writes them as report
 * lines or shows each one as a document. RunOrderReport sets the period, seeks the first order,
 * and walks the chosen tag until PastRange; Included then filters by completion and supplier.
 * Report mode goes through ListOrder, print mode through ShowOrder and the caller's callbacks. The
 * line builders take names from core::RecordBuffer, so the matching record has to be found just
 * before each is called.
 */
#include "order_report.h"

#include "core/dates.h"
#include "core/formats.h"
#include "core/lines_by_owner.h"
#include "core/report/report_files.h"
#include "core/report/report_state.h"
#include "core/run_state.h"
#include "core/sought_records.h"
#include "core/table_access.h"
#include "order_figures.h"
#include "platform/table/table.h"
#include "records/genled.h"
#include "records/product.h"
#include "records/sorder.h"
#include "records/sordprod.h"
#include "records/sordserv.h"
#include "records/supplier.h"

namespace purchasing {
namespace {

constexpr const char* kLayoutLine = " 8110  2 8 1110 2230 5310 6410 75 8 8410 95 8";

std::string Blanks(int n) {
    return std::string(static_cast<size_t>(n), ' ');
}

void Write(const std::string& line) {
    core::ReportOutput().PrintLine(line);
}

void WriteHeader(const OrderReportChoice& c) {
    Write(kLayoutLine);
    Write(c.numberRange ? "Order Report from " + std::string(" Order # ") + c.numberFrom + " to " + c.numberTo + "."
                        : "Order Report from " + c.dateFrom + " to " + c.dateTo + ".");
    Write(std::string("# 1  Orders: ") + (c.incomplete ? "Incomplete :" : "") + "  " +
          (c.completed ? "Completed :" : "") + "  ");
    Write(" Ord Num  Date       Supplier/Product" + Blanks(15) +
          "Due Date   Completed  Quantity Delivered  Invoice# ");
}

// The order's line: number, date, the supplier in RecordBuffer, due and completion dates.
std::string OrderLine(const std::string& order) {
    const auto& o = records::Sorder;
    return " " + o.get(order, "ORDERNUM") + " " + core::DateToDisplay(o.get(order, "DATE")) + " " +
           records::Supplier.get(core::RecordBuffer, "NAME") + " " + core::DateToDisplay(o.get(order, "DUEDATE")) +
           " " + core::DateToDisplay(o.get(order, "FINDATE"));
}

// A line's received date and supplier invoice, from column 84.
std::string Received(const records::Layout& layout, const std::string& line) {
    return core::DateToDisplay(layout.get(line, "DELIVDATE")) + " " + layout.get(line, "INVNUM");
}

std::string ProductLine(const std::string& line, double quantity) {
    const auto& p = records::SordProd;
    // The parts before the quantity are 10 + 9 + 2 + 30 + 23 = 74 characters wide; the quantity
    // and a blank bring it to 83, so Received begins in column 84.
    return Blanks(10) + p.get(line, "PRODCODE") + Blanks(2) +
           records::Product.get(core::RecordBuffer, "DESCRIPTIN").substr(0, 30) + Blanks(23) +
           core::FormatMoney(quantity, 8) + " " + Received(p, line);
}

std::string ServiceLine(const std::string& line) {
    const auto& s = records::SordServ;
    // Comes to the same 74 characters with the shorter account, 10 + 4 + 7 + 30 + 23, and the
    // four-character quantity plus 5 blanks again ends at 83.
    return Blanks(10) + s.get(line, "GLCODE") + Blanks(7) + records::Genled.get(core::RecordBuffer, "NAME").substr(0, 30) +
           Blanks(23) + s.get(line, "QTY") + Blanks(5) + Received(s, line);
}

// What a listing reads besides its orders: their product and service lines, read once in record
// order when it covers many orders (core/lines_by_owner.h), and the products, suppliers and ledger
// accounts they name, each sought once.
struct Lookups {
    // Columns 2 to 9 of a line record hold the order number that the lines are grouped by.
    core::LinesByOwner productLines{kOrderProductLineSlot, 2, 8};
    core::LinesByOwner serviceLines{kOrderServiceLineSlot, 2, 8};
    core::SoughtRecords products{kOrderProductSlot, core::ProductCodeKey};
    core::SoughtRecords suppliers{kOrderSupplierSlot};
    core::SoughtRecords ledgers{kOrderLedgerSlot};
};

// Positions Sorder on the first order of the range; false when there is none.
bool SeekFirst(const OrderReportChoice& c) {
    // The tag chosen here also sets the order in which the main loop skips. That loop tests only
    // the upper end of the range, so the lower end rests on this seek. A blank starting number
    // begins at the top of the table.
    table::Data4* d = core::Slot(kOrderSlot);
    if (c.numberRange) {
        core::SelectTag(kOrderSlot, kOrderNumberTagSlot);
        return c.numberFrom.empty() ? table::d4top(d) == table::r4success
                                    : core::Positioned(table::d4seek(d, c.numberFrom));
    }
    core::SelectTag(kOrderSlot, kOrderDateTagSlot);
    return core::Positioned(table::d4seek(d, core::PeriodFrom));
}

// Compares as text, which works because both sides have a fixed width: "00000099" sorts before
// "00000100", while "99" would sort after "100". An empty numberTo lies below every order number
// and ends the run at the first order.
bool PastRange(const OrderReportChoice& c, const std::string& order) {
    return c.numberRange ? records::Sorder.get(order, "ORDERNUM") > c.numberTo
                         : records::Sorder.get(order, "DATE") > core::PeriodTo;
}

// A blank FINDATE marks an order as incomplete. With neither kind chosen nothing is included.
bool Included(const OrderReportChoice& c, const std::string& order) {
    const bool incomplete = core::Trim(records::Sorder.get(order, "FINDATE")).empty();
    if (!(incomplete ? c.incomplete : c.completed)) return false;
    return c.supplier.empty() || records::Sorder.get(order, "SUPPCODE") == c.supplier.substr(1, 6);
}

// Writes the order, its chosen product lines and its services; true when it was listed.
bool ListOrder(const OrderReportChoice& c, const std::string& order, double& quantityTotal,
               Lookups& lookups) {
    const std::string number = records::Sorder.get(order, "ORDERNUM");
    // Built before any line is looked up, because it reads the supplier from RecordBuffer and the
    // product and ledger finds below replace that record.
    const std::string orderLine = OrderLine(order);
    // The order line is held back until a product line passes the filter, so an order without the
    // chosen product leaves no trace in the report and is not counted.
    bool pending = true;
    auto writeOrderLine = [&] {
        if (!pending) return;
        Write(orderLine);
        pending = false;
    };
    if (c.showProducts) {
        lookups.productLines.ForEach(number, [&](const std::string& line) {
            if (!c.allProducts && records::SordProd.get(line, "PRODCODE") != c.productCode) return;
            lookups.products.Find(records::SordProd.get(line, "PRODCODE"));
            const double quantity = core::FieldVal8(line, records::SordProd.field("QTY").position);
            quantityTotal += quantity;
            writeOrderLine();
            Write(ProductLine(line, quantity));
        });
    } else {
        writeOrderLine();
    }
    // With all products chosen, an order that has no product lines is still listed.
    if (c.allProducts) writeOrderLine();
    if (pending) return false;
    if (c.showServices) {
        lookups.serviceLines.ForEach(number, [&](const std::string& line) {
            lookups.ledgers.Find(records::SordServ.get(line, "GLCODE"));
            Write(ServiceLine(line));
            Write("#12" + records::SordServ.get(line, "DESCRIPTN"));
        });
    }
    return true;
}

// Previews or prints the order; false when the run is to stop.
bool ShowOrder(const OrderReportChoice& c, const OrderDocumentShow& show, const std::string& order,
               int& firstOrder) {
    core::PageCount = OrderPages(order);
    if (c.toScreen) {
        show.preview(order);
        return !core::PrintRunEnded;
    }
    // firstOrder is passed as showDialog: 1 for the first order and 0 afterwards, so the print
    // dialog is asked for once per run.
    const bool goOn = show.print(order, firstOrder);
    firstOrder = 0;
    // The document printer ends its own Busy; the run is still going.
    core::Busy = 1;
    return goOn;
}

} // namespace

int RunOrderReport(const OrderReportChoice& choice, const std::function<void(const std::string&)>& progress,
                   const OrderDocumentShow& show) {
    OrderReportChoice c = choice;
    if (!c.showProducts) c.allProducts = true;
    if (!c.numberRange) {
        // SeekFirst and PastRange read these shared keys, so they must be set before the loop
        // starts.
        core::PeriodFrom = core::DateToKey(c.dateFrom);
        core::PeriodTo = core::DateToKey(c.dateTo);
    }
    core::SelectTag(kOrderSupplierSlot, 1);
    const std::string supplierCopy = c.supplier;
    core::MasterRecord = c.supplier;
    if (!c.printOrders) WriteHeader(c);
    // A mark left from an earlier run would stop this one after its first preview.
    core::PrintRunEnded = false;

    int listed = 0;
    double quantityTotal = 0;
    int firstOrder = 1;
    table::Data4* orders = core::Slot(kOrderSlot);
    Lookups lookups;
    for (bool more = SeekFirst(c); more; more = table::d4skip(orders, 1) == table::r4success) {
        const std::string order = core::GetRecord(kOrderSlot);
        if (PastRange(c, order)) break;
        // Reports every order read within the range, including those the filter then skips.
        progress(records::Sorder.get(order, "ORDERNUM"));
        if (!Included(c, order)) continue;
        if (!c.printOrders) {
            lookups.suppliers.Find(records::Sorder.get(order, "SUPPCODE"));
            if (ListOrder(c, order, quantityTotal, lookups)) ++listed;
            continue;
        }
        core::FindRecord(records::Sorder.get(order, "SUPPCODE"), kOrderSupplierSlot);
        // Showing the document can move Sorder, so the position is kept and restored; otherwise
        // the next skip would continue from the wrong order.
        const long recordNo = table::d4recNoLow(orders);
        const bool goOn = ShowOrder(c, show, order, firstOrder);
        // Counted before the stop is tested, so the order at which the user ends the run is
        // included in the result.
        ++listed;
        // Puts the supplier filter back in case showing the document replaced it.
        core::MasterRecord = supplierCopy;
        if (!goOn || table::d4go(orders, recordNo) != table::r4success) break;
    }
    core::PrintRunEnded = false;
    if (!c.printOrders) {
        Write("# 1" + std::string(135, '_'));
        // Written only when one product was chosen, since a sum over different products would mean
        // little. The 74 blanks place it under the quantity column.
        if (!choice.allProducts && choice.showProducts) Write(Blanks(74) + core::FormatMoney(quantityTotal, 8));
        Write("# 1 " + std::to_string(listed) + " Orders.");
    }
    return listed;
}

} // namespace purchasing
