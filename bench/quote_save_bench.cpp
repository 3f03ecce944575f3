// The re-save of a quote of 500 product lines of 50 products and 100 service lines: the time the
// update lock is held while the stored lines are given back and deleted and the lines, their
// commitments and the header are written again.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "main/sales/document_lines.h"
#include "main/sales/quote_save.h"
#include "main/sales/quote_slots.h"
#include "platform/table/table.h"
#include "records/customer.h"
#include "records/prodmore.h"
#include "records/product.h"

namespace {

using bench::Digits;

constexpr int kProducts = 50;
constexpr size_t kProductLines = 500;
constexpr size_t kServiceLines = 100;

// A data folder with every table of the quote editor, a customer and the products with their
// prodmore records, removed at the end of the run.
class QuoteFolder {
  public:
    QuoteFolder() : folder_("quote_bench") {
        const std::string prefix = folder_.prefix();
        std::vector<std::string> products, prodmore;
        for (int i = 1; i <= kProducts; ++i) {
            std::string p = records::Product.blankRecord();
            records::Product.set(p, "CODE", "PRD-" + Digits(i, 3));
            records::Product.set(p, "DESCRIPTIN", "Product " + std::to_string(i));
            products.push_back(p);
            std::string m = records::Prodmore.blankRecord();
            records::Prodmore.set(m, "CODE", "PRD-" + Digits(i, 3));
            records::Prodmore.set(m, "QBACKORD", "    0.00");
            prodmore.push_back(m);
        }
        std::string customer = records::Customer.blankRecord();
        records::Customer.set(customer, "CODE", "000001");
        records::Customer.set(customer, "SEARCHKEY", "BENCH");
        bench::MakeAllTables(prefix, {{&records::Product, products},
                                      {&records::Prodmore, prodmore},
                                      {&records::Customer, {customer}}});
        core::DataFolder = prefix;
        core::UserId = "bn";
        core::UserLevel = 1;
        core::Today = "20261214";
        core::CodeBaseHandle = table::code4initVB();
        sales::quote_slots::OpenQuoteTables();
    }
    ~QuoteFolder() {
        core::CloseAllFiles();
        table::code4initUndo(core::CodeBaseHandle);
    }

  private:
    bench::TempFolder folder_;
};

void BM_QuoteReSave(benchmark::State& state) {
    static QuoteFolder folder;
    sales::DocumentFigures figures;
    figures.date = "20261201";
    figures.productLines = bench::ProductLinesOf(kProductLines, kProducts);
    for (size_t i = 0; i < kServiceLines; ++i)
        figures.serviceLines.push_back(core::PadRight("Service " + std::to_string(i), 55) +
                                       "   1    10.00    10.00");
    sales::QuoteEntry entry;
    entry.number = "00000000";
    entry.customerCode = "000001";
    sales::QuoteSave first = sales::CheckQuoteSave(entry, figures);
    sales::StoreQuote(entry, first);
    entry.number = first.number;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<std::string> stored = sales::StoredQuoteLines(entry.number);
        entry.loadedHeader = stored[0];
        entry.loadedLines.assign(stored.begin() + 1, stored.end());
        sales::QuoteSave save = sales::CheckQuoteSave(entry, figures);
        state.ResumeTiming();
        sales::StoreQuote(entry, save);
    }
    state.counters["lines"] = static_cast<double>(kProductLines + kServiceLines);
}
BENCHMARK(BM_QuoteReSave)->Unit(benchmark::kMillisecond);

} // namespace
