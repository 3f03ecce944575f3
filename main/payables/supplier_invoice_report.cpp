/*
 * Prints an invoice listing by walking the invoice table once and adding up what it writes.
 * BeginSupplierInvoiceReport must have returned an empty message before WriteSupplierInvoiceReport
 * runs, since the lines go through Write into the report file it opened. The walk hands one
 * Lookups object and separate Sums to the line helpers, which print and add in the same pass, so
 * the product and service totals cover just the invoices whose lines were printed.
 */
#include "supplier_invoice_report.h"

#include "core/dates.h"
#include "core/formats.h"
#include "core/lines_by_owner.h"
#include "core/purge_cut_offs.h"
#include "core/report/report_files.h"
#include "core/run_state.h"
#include "core/sought_records.h"
#include "core/table_access.h"
#include "payables_slots.h"
#include "platform/table/table.h"
#include "records/product.h"
#include "records/sinvoice.h"
#include "records/sinvprod.h"
#include "records/sinvserv.h"
#include "records/supplier.h"

namespace payables {
namespace {

using namespace invoice_report_slots;

void Write(const std::string& line) {
    core::ReportOutput().PrintLine(line);
}

std::string Money(double amount, int width = 11) {
    return core::FormatMoney(amount, width);
}

struct Sums {
    double ex = 0, gst = 0;
};

// What a run reads besides its invoices: their product and service lines (each invoice's along
// the INVNUM tags), read once in record order when it covers many invoices
// (core/lines_by_owner.h), and the products and suppliers they name, each sought once.
struct Lookups {
    core::LinesByOwner productLines{kInvoiceProducts, 2, 8};
    core::LinesByOwner serviceLines{kInvoiceServices, 2, 8};
    core::SoughtRecords products{kInvoiceReportProducts, core::ProductCodeKey};
    core::SoughtRecords suppliers{kSupplierSlot};
};

// Whether a product line of invoice `number` has `product`; the first such line adds to
// `quantity` and `sums`.
bool HasProduct(Lookups& lookups, const std::string& number, const std::string& product, double& quantity,
                Sums& sums) {
    bool found = false;
    lookups.productLines.ForEach(number, [&](const std::string& r) {
        // The whole field is compared, so `product` must come blank-filled as productBox is: AB1
        // is sought as AB1 and six blanks. Returning true goes on to the next line.
        if (records::SinvProd.get(r, "PRODCODE") != product) return true;
        const double qty = core::FieldVal8(r, 19);
        // Price and GST are per unit: quantity 3 at 10.00 with GST 1.00 adds 3 to the quantity,
        // 30.00 to ex and 3.00 to gst.
        quantity += qty;
        sums.ex += qty * core::FieldVal8(r, 27);
        sums.gst += qty * core::FieldVal8(r, 35);
        found = true;
        return false;
    });
    return found;
}

// The heading waits for the first line found, so an invoice without product lines prints neither
// the heading nor the closing blank line.
void WriteProductLines(Lookups& lookups, const std::string& number, Sums& sums) {
    bool written = false;
    lookups.productLines.ForEach(number, [&](const std::string& r) {
        const records::Layout& p = records::SinvProd;
        const std::string code = p.get(r, "PRODCODE");
        bool known = false;
        const std::string& product = lookups.products.Find(code, &known);
        // An unknown code gets 30 blanks, the width the description is cut to, so the columns
        // after it stay in place.
        const std::string description =
            known ? records::Product.get(product, "DESCRIPTIN").substr(0, 30) : std::string(30, ' ');
        if (!written)
            Write(std::string(22, ' ') + "  Qty    Product" + std::string(23, ' ') + "Prod Code  Price Ex     GST EA");
        written = true;
        Write(std::string(20, ' ') + p.get(r, "QTY") + " " + description + "  " + code + "    " + p.get(r, "PRICE") +
              "   " + p.get(r, "GSTEACH"));
        const double qty = core::FieldVal8(r, 19);
        sums.ex += qty * core::FieldVal8(r, 27);
        sums.gst += qty * core::FieldVal8(r, 35);
        return true;
    });
    if (written) Write("");
}

// Works as WriteProductLines does, but the description comes from the line itself and no other
// table is read.
void WriteServiceLines(Lookups& lookups, const std::string& number, Sums& sums) {
    bool written = false;
    lookups.serviceLines.ForEach(number, [&](const std::string& r) {
        const records::Layout& s = records::SinvServ;
        const std::string description = s.get(r, "DESCRIPTN");
        if (!written)
            Write(std::string(22, ' ') + "  Qty    Description" + std::string(19, ' ') +
                  "  GL Code  Price Ex     GST EA  Description cont.         ");
        written = true;
        // The description is split in two: characters 0 to 27 stand under Description, 28 to 54 at
        // the end of the line. substr throws when its start lies past the end, so the field must
        // come back at least 28 characters long.
        Write(std::string(24, ' ') + s.get(r, "QTY") + " " + description.substr(0, 28) + ".." + std::string(7, ' ') +
              s.get(r, "GLCODE") + "    " + s.get(r, "PRICE") + "   " + s.get(r, "GSTEACH") + " ..." +
              description.substr(28, 27) + "   ");
        const double qty = core::NumericValue(s.get(r, "QTY"));
        sums.ex += qty * core::FieldVal8(r, 73);
        sums.gst += qty * core::FieldVal8(r, 81);
        return true;
    });
    if (written) Write("");
}

// Money pads on the left to its width; Trim takes that off so that each amount follows its dollar
// sign directly.
std::string TotalLine(const char* what, const Sums& sums) {
    return std::string("# 5") + what + " Total (ex) $" + core::Trim(Money(sums.ex)) + "   GST $" +
           core::Trim(Money(sums.gst)) + "   Total $" + core::Trim(Money(sums.ex + sums.gst));
}

} // namespace

std::string BeginSupplierInvoiceReport(const SupplierInvoiceReportChoice& choice) {
    std::string message;
    if (core::OpenReportFile(kSupplierInvoiceReport) != 0) message = core::ReportFileRefusal();
    // This check comes second, so with a blank date its message replaces a refusal from opening
    // the file. Only blank dates are caught here.
    if (core::Trim(choice.dateFrom).empty() || core::Trim(choice.dateTo).empty())
        message = "You must specify a Valid Date!";
    return message;
}

void WriteSupplierInvoiceReport(const SupplierInvoiceReportChoice& ch,
                                const std::function<void(const std::string&)>& progress) {
    const records::Layout& inv = records::Sinvoice;
    // The period is compared as text below, which relies on the keys sorting in date order.
    core::PeriodFrom = core::DateToKey(ch.dateFrom);
    core::PeriodTo = core::DateToKey(ch.dateTo);
    // Lookups finds suppliers and products by code, so both slots must be on their code tags
    // before the first Find.
    core::SelectTag(kSupplierSlot, kSupplierCodeTag);
    core::SelectTag(kInvoiceReportProducts, kProductCodeTag);
    // Padded to 9 characters because HasProduct compares it with the whole PRODCODE field.
    const std::string productBox = core::PadRight(ch.product, 9);
    const bool productFilter = !core::Trim(ch.product).empty();
    Sums grand, products, services, filtered;
    double filteredQuantity = 0;

    Write(" 7131  2 8 11 8 21 8 3030 6210 7310 8410 9432128 1");
    Write("Supplier Invoice Report from " + ch.dateFrom + " to " + ch.dateTo + ".");
    Write(std::string("# 1  Invoices: ") + (ch.finished ? "Finished" : "") + "  " +
          (ch.unfinished ? "Unfinished" : "") + "  " + (productFilter ? " with ProdCode " + productBox : "") +
          (ch.pendingOnly ? " with Pending Products Only" : ""));
    Write(" Date     Inv Num   Order #        Supplier" + std::string(19, ' ') +
          "Amount Ex    G.S.T.  Amount Inc  Details" + std::string(25, ' ') + "S");
    for (const std::string& line :
         core::PurgedPeriodLines({core::PurgedDocuments::SupplierInvoices}, core::PeriodFrom))
        Write(line);

    // One supplier: its invoices along SUPPCODE (finished, then unfinished, each by date), the
    // period's picked out. All suppliers: the period along DATE.
    const bool oneSupplier = !ch.supplier.empty();
    const std::string supplierCode = oneSupplier ? records::Supplier.get(ch.supplier, "CODE") : std::string();
    table::Data4* invoices = core::Slot(kInvoiceReportInvoices);
    // Made once outside the loop, so a supplier or product already sought for one invoice is at
    // hand for the next.
    Lookups lookups;
    core::SelectTag(kInvoiceReportInvoices, oneSupplier ? kInvoiceSupplierTag : kInvoiceDateTag);
    // r4after counts as a hit: when no invoice is dated on the first day of the period, the seek
    // stands on the next later one. Reaching the end of the table gives another code and ends the
    // loop.
    for (int rc = table::d4seek(invoices, oneSupplier ? supplierCode : core::PeriodFrom);
         rc == table::r4success || rc == table::r4after; rc = table::d4skip(invoices, 1)) {
        const std::string r = core::GetRecord(kInvoiceReportInvoices);
        const std::string date = inv.get(r, "DATE");
        if (oneSupplier) {
            if (inv.get(r, "SUPPCODE") != supplierCode) break;
            // A date past the period must not end this walk: a finished invoice dated after it may
            // be followed by an unfinished one inside it. Along DATE, in the other branch, the
            // first later date does end it.
            if (date < core::PeriodFrom || date > core::PeriodTo) continue;
        } else if (date > core::PeriodTo) {
            break;
        }
        const std::string number = inv.get(r, "INVNUM");
        // Called ahead of the filters, so invoices that are then left out are reported as well.
        progress(number);
        const int unfinished = core::ParseInt(inv.get(r, "UNFINISHED"));
        if (ch.pendingOnly && inv.get(r, "PENDING") != "P") continue;
        // With both boxes unticked, invoices marked 0 and 1 are all skipped and the totals stay at
        // zero unless some other mark occurs.
        if (!ch.unfinished && unfinished == 1) continue;
        if (!ch.finished && unfinished == 0) continue;
        // This filter has to stay last: HasProduct adds to the filtered sums as it searches, so an
        // invoice dropped after it would still be counted.
        if (productFilter && !HasProduct(lookups, number, productBox, filteredQuantity, filtered)) continue;

        bool known = false;
        const std::string& supplier = lookups.suppliers.Find(inv.get(r, "SUPPCODE"), &known);
        const std::string name = known ? records::Supplier.get(supplier, "NAME") : std::string(30, ' ');
        // These amounts are the invoice's own, while the product and service totals are worked out
        // as quantity times price from the lines, so the two need not agree.
        const double ex = core::FieldVal8(r, 32), gst = core::FieldVal8(r, 40);
        grand.ex += ex;
        grand.gst += gst;
        Write(" " + core::DateToShortDisplay(date) + " " + number + "  " + inv.get(r, "ORDNUM") + " " + name + " " +
              Money(ex) + Money(gst) + Money(ex + gst) + " " + inv.get(r, "DETAIL") + inv.get(r, "PENDING") + " " +
              (unfinished == 1 ? "U" : ""));
        if (ch.showProducts) WriteProductLines(lookups, number, products);
        if (ch.showServices) WriteServiceLines(lookups, number, services);
    }

    Write("# 1" + std::string(135, '_'));
    // Written even when no invoice passed, then showing zeros.
    Write(std::string(60, ' ') + Money(grand.ex) + Money(grand.gst) + Money(grand.ex + grand.gst));
    if (ch.showProducts) Write(TotalLine("Product", products));
    if (ch.showServices) Write(TotalLine("Service", services));
    if (productFilter)
        Write("# 5" + productBox + " total " + core::FormatMoney(filteredQuantity, 8) + "  Amount ex GST $" +
              core::FormatMoney(filtered.ex, 10) + "  GST  $" + core::FormatMoney(filtered.gst, 8));
}

} // namespace payables
