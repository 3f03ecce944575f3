// The save of a supplier invoice of 500 product lines against an order of the same 500 lines,
// through SaveSupplierInvoice: a stored invoice saved again with its order re-established, so that
// under the update lock the 500 received order lines are opened again and received anew, with
// the stock, costs, supplier and ledger effects; the checks before the lock are a few lookups.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "main/purchasing/invoice_save.h"
#include "main/purchasing/order_lines.h"
#include "platform/table/table.h"
#include "records/genled.h"
#include "records/product.h"
#include "records/sorder.h"
#include "records/sordprod.h"
#include "records/supplier.h"

namespace {

using bench::Digits;

// 500 lines over 50 products put each product on ten lines, so a save meets the same product
// record again and again.
constexpr int kProducts = 50;
constexpr int kLines = 500;

// A data folder with every table, a supplier, the products, an order of 500 lines (ten of each
// product) and the ledger accounts a supplier invoice posts to; removed at the end.
class SupplierInvoiceFolder {
  public:
    SupplierInvoiceFolder() : folder_("supplier_invoice_bench") {
        const std::string prefix = folder_.prefix();
        std::vector<std::string> products, lines, genled;
        for (int i = 1; i <= kProducts; ++i) {
            std::string p = records::Product.blankRecord();
            records::Product.set(p, "CODE", "PRD-" + Digits(i, 3));
            records::Product.set(p, "UNITCOST", core::FormatMoney(5, 8));
            records::Product.set(p, "CURSTOCK", core::FormatMoney(100, 8));
            // Ten on order is the sum of the product's ten order lines of quantity 1; it has to
            // follow if the number of lines or products changes.
            records::Product.set(p, "ONORDER", core::FormatMoney(10, 8));
            products.push_back(p);
        }
        for (int n = 0; n < kLines; ++n) {
            std::string l = records::SordProd.blankRecord();
            records::SordProd.set(l, "ORDNUM", "00000001");
            records::SordProd.set(l, "PRODCODE", "PRD-" + Digits(n % kProducts + 1, 3));
            records::SordProd.set(l, "QTY", core::FormatMoney(1, 8));
            records::SordProd.set(l, "PRICE", core::FormatMoney(5, 8));
            records::SordProd.set(l, "GSTEACH", core::Format4Dec(0.5, 8));
            lines.push_back(l);
        }
        for (const char* code : {"2160", "3110", "3120", "4910", "5020"}) {
            std::string g = records::Genled.blankRecord();
            records::Genled.set(g, "CODE", code);
            genled.push_back(g);
        }
        std::string supplier = records::Supplier.blankRecord();
        records::Supplier.set(supplier, "CODE", "000001");
        records::Supplier.set(supplier, "SEARCHKEY", "BENCH");
        // The supplier's amount on order agrees with the lines: 500 lines at 5 plus 0.50 GST are
        // 2,750.
        records::Supplier.set(supplier, "ONORDER", core::FormatMoney(2750, 10));
        std::string order = records::Sorder.blankRecord();
        records::Sorder.set(order, "ORDERNUM", "00000001");
        records::Sorder.set(order, "SUPPCODE", "000001");
        // Each layout is paired with the records to put in its table; the order and the supplier
        // have one record each, tied by the supplier code 000001.
        bench::MakeAllTables(prefix, {{&records::Product, products},
                                      {&records::SordProd, lines},
                                      {&records::Sorder, {order}},
                                      {&records::Supplier, {supplier}},
                                      {&records::Genled, genled}});
        core::DataFolder = prefix;
        core::UserId = "bn";
        core::UserLevel = 1;
        // Today is fixed instead of taken from the clock, so a run does not depend on the day it
        // is made. The invoice date used below, 20261201, lies after the earliest open date and
        // the start of the financial year and before this day.
        core::Today = "20261214";
        core::EarliestOpenDate = "20260701";
        core::FinYearStart = "20260701";
        core::PrevFinYearStart = "20250701";
        core::CodeBaseHandle = table::code4initVB();
        // Comes last because the tables are opened with the data folder and handle set just above.
        purchasing::OpenSupplierInvoiceTables();
    }
    // The files are closed while the handle still exists, and the folder member goes after both.
    ~SupplierInvoiceFolder() {
        core::CloseAllFiles();
        table::code4initUndo(core::CodeBaseHandle);
    }

  private:
    bench::TempFolder folder_;
};

void BM_SupplierInvoiceReSaveAgainstOrder(benchmark::State& state) {
    // Static, so the data is built once even when the library calls this function several times to
    // settle its iteration count.
    static SupplierInvoiceFolder folder;
    purchasing::SupplierInvoiceEntry entry;
    // The number is padded with blanks to eight characters.
    entry.numberBox = "BENCH1  ";
    entry.supplierCode = "000001";
    entry.documentDate = "20261201";
    entry.selectedOrder = "00000001";
    entry.takenProductCount = kLines;
    // The same rule for the product code and the same quantity, price and GST as in the stored
    // order lines, so that line n of the invoice matches line n of the order.
    for (int n = 0; n < kLines; ++n)
        entry.productLines.push_back(
            purchasing::BuildOrderProductLine("PRD-" + Digits(n % kProducts + 1, 3), "", 1, 5, 0.5));
    // The totals are worked out from the lines themselves, so they stay in step when kLines or the
    // prices are changed.
    const purchasing::LineTotals t = purchasing::TotalsOfLines(entry.productLines, {});
    entry.totalEx = core::FormatMoney(t.Ex(), 8);
    entry.totalInc = core::FormatMoney(t.Inc(), 8);
    core::Answers reestablish;
    // Every question the save asks is answered yes at once, so that no prompt holds up the run.
    reestablish.ask = [](const std::string&, int) { return core::vbYes; };
    // This save is untimed and puts the invoice in place; the loop then measures saving it again.
    // If it fails there is nothing to measure, and the run is reported as an error with the save's
    // own message.
    const purchasing::SupplierInvoiceResult first = purchasing::SaveSupplierInvoice(entry, reestablish);
    if (!first.done) {
        state.SkipWithError(first.message.c_str());
        return;
    }
    // The order is named for the first save only; the timed saves leave it blank and rely on the
    // yes answer.
    entry.selectedOrder.clear();
    for (auto _ : state) {
        const purchasing::SupplierInvoiceResult r = purchasing::SaveSupplierInvoice(entry, reestablish);
        // A refused save would return early and look fast, so its result is checked inside the
        // loop.
        if (!r.done) {
            state.SkipWithError(r.message.c_str());
            return;
        }
    }
    state.counters["lines"] = static_cast<double>(kLines);
}
BENCHMARK(BM_SupplierInvoiceReSaveAgainstOrder)->Unit(benchmark::kMillisecond);

} // namespace
