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
    // The set-up has the folder alone: the table held deny-write needs no update.
    table::code4accessMode(core::CodeBaseHandle, 1);
    table::Data4* d = table::d4open(core::CodeBaseHandle, prefix + "Product");
    table::code4accessMode(core::CodeBaseHandle, 0);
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

// The calls of the timed part: all of them and a few kinds, an iteration's.
void CountCalls(benchmark::State& state, const bench::CallCount& calls) {
    const double n = static_cast<double>(state.iterations());
    state.counters["calls"] = calls.per(n, 1);
    state.counters["lock"] = calls.per(&table::IoCallCounts::lock, n, 1);
    state.counters["pread"] = calls.per(&table::IoCallCounts::pread, n, 1);
    state.counters["pwrite"] = calls.per(&table::IoCallCounts::pwrite, n, 1);
    state.counters["open+close"] =
        calls.per(&table::IoCallCounts::open, n, 1) + calls.per(&table::IoCallCounts::close, n, 1);
    state.counters["stat+unlink"] =
        calls.per(&table::IoCallCounts::stat, n, 1) + calls.per(&table::IoCallCounts::unlink, n, 1);
}

void BM_DeleteUnusedProductsAndGroups(benchmark::State& state) {
    bench::CallCount calls;
    long products = 0, deleted = 0, groups = 0;
    bench::OnScaleFolderCopies(
        state, "deletions_bench", kToday, calls,
        [&](const std::string& prefix) {
            if (state.range(0) == 1) {
                products = NoStock(prefix);
            } else {
                table::Data4* d = table::d4open(core::CodeBaseHandle, prefix + "Product");
                products = d ? table::d4recCount(d) : 0;
                if (d) table::d4close(d);
            }
        },
        [&] {
            deleted = supervisor::DeleteUnusedProducts({});
            groups = supervisor::DeleteUnusedGroups();
        });
    const double n = static_cast<double>(state.iterations());
    state.counters["products"] = static_cast<double>(products);
    state.counters["deleted"] = static_cast<double>(deleted);
    state.counters["groupsDeleted"] = static_cast<double>(groups);
    CountCalls(state, calls);
    state.counters["calls/product"] = calls.per(n, static_cast<double>(products));
}
BENCHMARK(BM_DeleteUnusedProductsAndGroups)->ArgName("noStock")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_DeleteCustomersWithoutTransactions(benchmark::State& state) {
    bench::CallCount calls;
    long customers = 0, deleted = 0;
    bench::OnScaleFolderCopies(
        state, "deletions_bench_customers", kToday, calls,
        [&](const std::string& prefix) {
            table::Data4* d = table::d4open(core::CodeBaseHandle, prefix + "customer");
            customers = d ? table::d4recCount(d) : 0;
            if (d) table::d4close(d);
        },
        [&] { deleted = supervisor::DeleteCustomersWithoutTransactions({}); });
    const double n = static_cast<double>(state.iterations());
    state.counters["customers"] = static_cast<double>(customers);
    state.counters["deleted"] = static_cast<double>(deleted);
    CountCalls(state, calls);
    state.counters["calls/customer"] = calls.per(n, static_cast<double>(customers));
}
BENCHMARK(BM_DeleteCustomersWithoutTransactions)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

