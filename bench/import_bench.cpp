// Import option 3 (current stock) over a file of 10,000 lines against 10,000 products, one line in
// ten with a code that is not there (to NotFound.txt). Each line takes the update lock, seeks its
// product and rewrites it. Reports the table layer's system calls per line ("calls", the lock's
// open, lock and close included); the import file is read in 64 KB blocks and each NotFound line
// is one write.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_folder.h"
#include "core/run_state.h"
#include "import/import_run.h"
#include "platform/table/file_io.h"
#include "platform/table/table.h"
#include "records/prodmore.h"
#include "records/product.h"

namespace {

using bench::Digits;

constexpr long kProducts = 10000;
constexpr long kLines = 10000;

class StockFolder {
  public:
    StockFolder() : folder_("import_bench") {
        const std::string prefix = folder_.prefix();
        bench::MakeTable(prefix, records::Product, kProducts, [](long n) {
            std::string p = records::Product.blankRecord();
            records::Product.set(p, "CODE", "P" + Digits(n, 6));
            records::Product.set(p, "DESCRIPTIN", "Product " + std::to_string(n));
            records::Product.set(p, "CURSTOCK", bench::Money(1, 8));
            return p;
        });
        bench::MakeTable(prefix, records::Prodmore, {});
        std::string file = "Code\tStock\r\n";
        for (long n = 1; n <= kLines; ++n) {
            // Spread over the table; every tenth code is unknown.
            const long product = (n * 7919) % kProducts + 1;
            file += (n % 10 == 0 ? "X" : "P") + Digits(product, 6) + "\t" + std::to_string(n % 500) + ".5\r\n";
        }
        path_ = prefix + "CURSTOCK.TXT";
        bench::WriteFile(path_, file);
        core::RunningProgram = core::ProgramKind::Import;
        core::DataFolder = prefix;
        core::CodeBaseHandle = table::code4initVB();
        table::code4autoOpen(core::CodeBaseHandle, 0);
        table::code4safety(core::CodeBaseHandle, 0);
    }
    ~StockFolder() { table::code4initUndo(core::CodeBaseHandle); }
    const std::string& path() const { return path_; }

  private:
    bench::TempFolder folder_;
    std::string path_;
};

void BM_ImportCurrentStock(benchmark::State& state) {
    static StockFolder folder;
    table::IoCallCounts calls;
    for (auto _ : state) {
        const table::IoCallCounts before = table::IoCalls();
        const auto outcome = data_import::RunImport(3, folder.path(), data_import::OrderMode::Replace);
        const table::IoCallCounts run = table::IoCalls() - before;
        calls.open += run.open;
        calls.close += run.close;
        calls.lock += run.lock;
        calls.pread += run.pread;
        calls.pwrite += run.pwrite;
        calls.fstat += run.fstat;
        if (outcome.kind != data_import::RunOutcome::Complete) state.SkipWithError("run did not complete");
    }
    const double lines = static_cast<double>(state.iterations() * kLines);
    state.counters["lines"] = kLines;
    state.counters["calls"] = static_cast<double>(calls.Total()) / lines;
    state.counters["open+close"] = static_cast<double>(calls.open + calls.close) / lines;
    state.counters["lock"] = static_cast<double>(calls.lock) / lines;
    state.counters["pread"] = static_cast<double>(calls.pread) / lines;
    state.counters["pwrite"] = static_cast<double>(calls.pwrite) / lines;
    state.counters["fstat"] = static_cast<double>(calls.fstat) / lines;
}
BENCHMARK(BM_ImportCurrentStock)->Unit(benchmark::kMillisecond);

} // namespace

