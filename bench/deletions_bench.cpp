// The supervisor's deletion of unused products and groups over a copy of the scale data folder
// (5,000 products in 200 groups against five years of invoices, quotes, orders and jobs): the
// tests of use of every product and group, the deletions and the packs. With "noStock" 1 every
// product's stock is put to 0 first, so that every product goes through every test of use.
#include <benchmark/benchmark.h>

#include "bench/bench_folder.h"
#include "platform/table/file_io.h"
#include "platform/table/table.h"
#include "records/product.h"
#include "supervisor/deletions.h"

namespace {

// The last day of the scale folder's five years.
constexpr const char* kToday = "20261215";

// Puts the stock of every product of the folder to 0; how many products it holds.
long NoStock(const std::string& prefix) {
    table::Data4* d = table::d4open(core::CodeBaseHandle, prefix + "Product");
    if (!d) return 0;
    const auto& stock = records::Product.field("CURSTOCK");
    long products = 0;
    for (int result = table::d4top(d); result == 0; result = table::d4skip(d, 1)) {
        ++products;
        std::string record = table::d4recordLow(d);
        records::Put(record, stock.position, "    0.00");
        table::d4recordLow(d) = record;
        table::d4writeVB(d, table::d4recNoLow(d));
    }
    table::d4close(d);
    return products;
}

void BM_DeleteUnusedProductsAndGroups(benchmark::State& state) {
    const std::string scale = bench::ScaleFolder();
    bench::CallCount calls;
    long products = 0, deleted = 0, groups = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::TempFolder copy("deletions_bench");
        bench::CopyFolder(scale, copy.path());
        {
            bench::DataSession session(copy.prefix(), core::ProgramKind::Supervisor, kToday);
            if (state.range(0) == 1) {
                products = NoStock(copy.prefix());
            } else {
                table::Data4* d = table::d4open(core::CodeBaseHandle, copy.prefix() + "Product");
                products = d ? table::d4recCount(d) : 0;
                if (d) table::d4close(d);
            }
            state.ResumeTiming();
            calls.start();
            deleted = supervisor::DeleteUnusedProducts({});
            groups = supervisor::DeleteUnusedGroups();
            calls.stop();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["products"] = static_cast<double>(products);
    state.counters["deleted"] = static_cast<double>(deleted);
    state.counters["groupsDeleted"] = static_cast<double>(groups);
    state.counters["calls"] = calls.per(n, 1);
    state.counters["calls/product"] = calls.per(n, static_cast<double>(products));
    state.counters["lock"] = calls.per(&table::IoCallCounts::lock, n, 1);
    state.counters["pread"] = calls.per(&table::IoCallCounts::pread, n, 1);
}
BENCHMARK(BM_DeleteUnusedProductsAndGroups)->ArgName("noStock")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

