// The sales analysis's AutoReport (both passes, with their TAB files) over 3,000 products and
// 20,000 invoices of the financial year to 15 March 2024, 3 product lines each: the run walks
// every invoice of a pass for every product.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_folder.h"
#include "core/dates.h"
#include "core/gst_rates.h"
#include "core/numbered_files.h"
#include "core/report/report_files.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "main/ledger/sales_analysis.h"
#include "main/ledger/screens/ledger_report_runs.h"
#include "platform/table/table.h"
#include "records/customer.h"
#include "records/invoice.h"
#include "records/invprod.h"
#include "records/prodgrp.h"
#include "records/product.h"
#include "records/reps.h"

namespace {

using bench::Digits;
using bench::Money;

// Record codes and the links between tables are computed from these counts, so they can change
// together as long as each number fits its width: 5 digits for products, 8 for invoices, 6 for
// customers.
constexpr long kProducts = 3000;
constexpr long kInvoices = 20000;
constexpr long kCustomers = 500;
constexpr long kLinesPerInvoice = 3;
// 1 July 2023 to 15 March 2024.
constexpr long kDays = 259;

// The screen's selection as AutoReport leaves it; nothing shown.
struct Selection : ledger::SalesAnalysisSelection {
    // Indexes are not checked: boxes take 0 to 5 and checks 0 to 14. What a setter stores stays
    // for later reads, across iterations too.
    std::string boxes[6];
    int checks[15] = {};
    std::string customerLabel = ">All customers", productLabel = ">All Products";
    std::string Box(int index) const override { return boxes[index]; }
    void SetBox(int index, const std::string& text) override { boxes[index] = text; }
    int Check(int index) const override { return checks[index]; }
    void SetCheck(int index, int value) override { checks[index] = value; }
    std::string CustomerLabel() const override { return customerLabel; }
    std::string ProductLabel() const override { return productLabel; }
    void SetLabels(const std::string& customer, const std::string& product) override {
        customerLabel = customer;
        productLabel = product;
    }
    // The getters from here on give fixed answers and the setters do nothing, so a run cannot
    // change these choices and its time holds no drawing or focus work.
    int GroupIndex() const override { return 0; }
    std::string GroupEntry() const override { return "0000 All Product Groups"; }
    int RepIndex() const override { return 0; }
    std::string RepEntry() const override { return "No Rep Specified"; }
    void SetGroupAndRepIndex(int, int) override {}
    int TypeCount() const override { return 1; }
    bool TypeSelected(int) const override { return true; }
    void SelectAllTypes() override {}
    bool InvoiceList() const override { return false; }
    bool ProductCodeOrder() const override { return true; }
    void SetStandardInCodeOrder() override {}
    void Progress(const std::string&) override {}
    void FocusDisplay() override {}
};

class SalesFolder {
  public:
    SalesFolder() : folder_("salesanalysis_bench") {
        const std::string prefix = folder_.prefix();
        bench::MakeTable(prefix, records::Customer, kCustomers, [](long n) {
            std::string r = records::Customer.blankRecord();
            records::Customer.set(r, "CODE", Digits(n, 6));
            records::Customer.set(r, "SEARCHKEY", "KEY" + Digits(n, 6));
            records::Customer.set(r, "CUSTTYPE", "01");
            return r;
        });
        bench::MakeTable(prefix, records::Product, kProducts, [](long n) {
            std::string r = records::Product.blankRecord();
            records::Product.set(r, "GROUP", "   1");
            records::Product.set(r, "CODE", "PRD-" + Digits(n, 5));
            records::Product.set(r, "DESCRIPTIN", "Moulding " + std::to_string(n));
            records::Product.set(r, "UNITCOST", Money(4, 8));
            return r;
        });
        bench::MakeTable(prefix, records::Invoice, kInvoices, [](long n) {
            const records::Layout& i = records::Invoice;
            std::string r = i.blankRecord();
            i.set(r, "INVNUM", Digits(n, 8));
            for (const char* flag : {"TRADE", "INVTYPE2", "UNFINISHED", "TAXCODE"})
                i.set(r, flag, "0");
            // Multiplying before dividing spreads the invoices in date order, about 77 a day: n =
            // 1 gives day 0, n = 20000 gives 19999 * 259 / 20000 = 258, the last day.
            i.set(r, "DATE", core::AddDays("20230701", static_cast<int>((n - 1) * kDays / kInvoices)));
            // Each customer gets 40 invoices: n = 1 goes to 000002, n = 499 to 000500, and n = 500
            // wraps to 000001.
            i.set(r, "CUSTCODE", Digits(n % kCustomers + 1, 6));
            i.set(r, "DISCOUNT", n % 10 == 0 ? "10%" : "");
            return r;
        });
        bench::MakeTable(prefix, records::Invprod, kInvoices * kLinesPerInvoice, [](long n) {
            std::string r = records::Invprod.blankRecord();
            records::Invprod.set(r, "INVNUM", Digits((n - 1) / kLinesPerInvoice + 1, 8));
            records::Invprod.set(r, "PRODCODE", "PRD-" + Digits((n * 7919) % kProducts + 1, 5));
            records::Invprod.set(r, "QTY", "   2");
            records::Invprod.set(r, "PRICE", Money(10, 8));
            return r;
        });
        // Both tables stay empty, so the products' group 1 has no group record.
        bench::MakeTable(prefix, records::ProdGrp, std::vector<std::string>{});
        bench::MakeTable(prefix, records::Reps, std::vector<std::string>{});
        // The trailing blanks fill the record to the 20 characters gst.dat is opened with below.
        bench::WriteFile(prefix + "gst.dat", "10  20000701        ");

        core::DataFolder = prefix;
        core::UserId = "BM";
        // This is the date of the last invoices, so it has to move with kDays and the start date.
        core::Today = "20240315";
        core::CodeBaseHandle = table::code4initVB();
        core::OpenDataFile("gst.dat", core::kGstRateFile, 20);
        ledger::OpenSalesAnalysisTables();
    }
    // Files are closed while the handle still exists; folder_ is destroyed only after this body.
    ~SalesFolder() {
        core::CloseAllFiles();
        table::code4initUndo(core::CodeBaseHandle);
    }

  private:
    bench::TempFolder folder_;
};

void BM_SalesAnalysisAutoReport(benchmark::State& state) {
    // Static, so the tables are built once, outside the timed loop, and kept until the program
    // exits.
    static SalesFolder folder;
    Selection selection;
    selection.checks[14] = 1;
    for (auto _ : state) {
        ledger::AutoReportSalesAnalysis(selection);
        benchmark::DoNotOptimize(core::Busy);
    }
    state.counters["products_x_invoices"] = static_cast<double>(kProducts) * kInvoices;
}
// The count is fixed at one because the library would otherwise choose it, and a single run is
// already long.
BENCHMARK(BM_SalesAnalysisAutoReport)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
