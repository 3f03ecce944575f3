// Import option 3 (current stock) over a file of 10,000 lines against 10,000 products, one line in
// ten with a code that is not there (to NotFound.txt); and option 7 in Add mode over 200,000 lines
// that each add 1 to the same open order line, as a shop's big order file does. Reports the table
// layer's system calls per line ("calls", the update lock's open, lock and close, the journal and
// the import file's reads included) and, for the order lines, how much the run's memory grew at
// its peak.
#include <benchmark/benchmark.h>

#include <algorithm>

#include <fstream>
#include <string>

#include "bench/bench_folder.h"
#include "core/run_state.h"
#include "import/import_run.h"
#include "platform/table/file_io.h"
#include "platform/table/table.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/sorder.h"
#include "records/sordprod.h"
#include "records/supplier.h"

namespace {

using bench::Digits;

// Each benchmark builds its own folder once, on first use: the tables, a tab-separated import file
// with a heading line, and then the globals the import works with. The timed loop hands the file's
// path to RunImport and takes the table layer's call counts around it, so the figures leave out
// the set-up. The tables are not put back between passes, so a later pass works on what the one
// before left. Both folders set the same globals, so the stock passes have to be over before the
// order folder is built.
constexpr long kProducts = 10000;

// The import program's state on the folder, as its start sets it up.
void StartImportProgram(const std::string& prefix) {
    core::RunningProgram = core::ProgramKind::Import;
    core::DataFolder = prefix;
    // The two settings below are made on this handle, so they can only follow its creation.
    core::CodeBaseHandle = table::code4initVB();
    table::code4autoOpen(core::CodeBaseHandle, 0);
    table::code4safety(core::CodeBaseHandle, 0);
}
// Equal to kProducts, so that the stepping in StockFolder reaches each product number exactly
// once; a larger count would name some products twice.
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
        StartImportProgram(prefix);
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
        // The counts run on for the whole process, so a pass is measured as the difference between
        // two readings, which keeps the building of the folder out.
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
    // Dividing by passes times lines makes the figures independent of how many passes the library
    // chooses.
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

constexpr long kOrderLines = 200000;


// Kilobytes of a line of /proc/self/status ("VmRSS", "VmHWM").
long StatusKb(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    // The colon is part of the match, so a longer name with the same beginning is not taken. For
    // "VmRSS:   2048 kB" the text after the colon is converted, leading blanks are skipped and
    // reading stops at the unit, giving 2048.
    while (std::getline(status, line))
        if (line.rfind(name + ":", 0) == 0) return std::stol(line.substr(name.size() + 1));
    // Reached when the file cannot be read or has no such line.
    return 0;
}

// Holds one supplier, one order and one order line, tied together by the codes 000001, 00000042
// and P, so that all 200,000 file lines land on the same record. The other 999 products only give
// the product table some size.
class OrderFolder {
  public:
    OrderFolder() : folder_("import_order_bench") {
        const std::string prefix = folder_.prefix();
        bench::MakeTable(prefix, records::Supplier, 1, [](long) {
            std::string s = records::Supplier.blankRecord();
            records::Supplier.set(s, "CODE", "000001");
            records::Supplier.set(s, "ONORDER", bench::Money(0, 10));
            return s;
        });
        bench::MakeTable(prefix, records::Sorder, 1, [](long) {
            std::string o = records::Sorder.blankRecord();
            records::Sorder.set(o, "ORDERNUM", "00000042");
            records::Sorder.set(o, "SUPPCODE", "000001");
            return o;
        });
        bench::MakeTable(prefix, records::SordProd, 1, [](long) {
            std::string l = records::SordProd.blankRecord();
            records::SordProd.set(l, "ORDNUM", "00000042");
            records::SordProd.set(l, "PRODCODE", "P");
            records::SordProd.set(l, "QTY", bench::Money(26, 8));
            return l;
        });
        bench::MakeTable(prefix, records::Product, 1000, [](long n) {
            std::string p = records::Product.blankRecord();
            records::Product.set(p, "CODE", n == 1 ? std::string("P") : "P" + Digits(n, 6));
            records::Product.set(p, "UNITCOST", bench::Money(2, 8));
            // Product P has 26 on order, the quantity of the one open order line, so the two
            // records agree before the import starts.
            records::Product.set(p, "ONORDER", bench::Money(n == 1 ? 26 : 0, 8));
            return p;
        });
        std::string file = "Order\tCode\tQty\r\n";
        for (long n = 1; n <= kOrderLines; ++n)
            file += "00000042\tP\t1\r\n";
        path_ = prefix + "PURCHORD.TXT";
        bench::WriteFile(path_, file);
        StartImportProgram(prefix);
    }
    ~OrderFolder() { table::code4initUndo(core::CodeBaseHandle); }
    const std::string& path() const { return path_; }

  private:
    bench::TempFolder folder_;
    std::string path_;
};

void BM_ImportOrderLinesAdd(benchmark::State& state) {
    static OrderFolder folder;
    bench::CallCount calls;
    long grownKb = 0;
    for (auto _ : state) {
        {
            // On Linux, writing 5 here sets the peak VmHWM back to the present resident size;
            // without it the peak could still be the one reached while the folder was built. The
            // inner block closes the stream, so the write has been made before memory is read.
            std::ofstream resetPeak("/proc/self/clear_refs");
            resetPeak << "5";
        }
        const long before = StatusKb("VmRSS");
        calls.start();
        const auto outcome = data_import::RunImport(7, folder.path(), data_import::OrderMode::Add);
        calls.stop();
        // Growth is the peak during the run less the resident size just before it; the largest
        // pass is kept.
        grownKb = std::max(grownKb, StatusKb("VmHWM") - before);
        // Every line has to be applied, since the per-line figures divide by kOrderLines.
        if (outcome.kind != data_import::RunOutcome::Complete || outcome.applied != kOrderLines)
            state.SkipWithError("run did not complete");
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["lines"] = kOrderLines;
    state.counters["calls"] = calls.per(iterations, kOrderLines);
    state.counters["pwrite"] = calls.per(&table::IoCallCounts::pwrite, iterations, kOrderLines);
    state.counters["fsync"] = calls.per(&table::IoCallCounts::fsync, iterations, kOrderLines);
    state.counters["peak_growth_MB"] = static_cast<double>(grownKb) / 1024;
}
// One pass only, because each run adds another 200,000 to the same order line.
BENCHMARK(BM_ImportOrderLinesAdd)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
