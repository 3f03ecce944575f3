// The customer search over a table of 50,000 customers: the walk along the code tag with the
// match of every whole record, alone and with the found lines going into the screen's list.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "bench/bench_folder.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "main/customers/screens/CustSrch.h"
#include "platform/table/table.h"
#include "records/customer.h"

namespace {

constexpr long kCustomers = 50000;

const char* const kSuburbs[] = {"KEW",     "FITZROY", "CARLTON",  "RICHMOND",
                                "MALVERN", "GEELONG", "BALLARAT", "ALTONA"};
const char* const kWords[] = {"Framing", "Gallery", "Prints", "Art Supplies",
                              "Studio",  "Photo",   "Design", "Crafts"};

std::string Letters(std::mt19937_64& rng, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s.push_back(static_cast<char>('A' + rng() % 26));
    return s;
}

// A data folder holding `customer` of kCustomers records with its catalogue tags, removed at
// the end of the run.
class CustomerFolder {
  public:
    CustomerFolder() : folder_("custsearch_bench") {
        const std::string prefix = folder_.prefix();
        std::mt19937_64 rng(7);
        const records::Layout& c = records::Customer;
        bench::MakeTable(prefix, c, kCustomers, [&](long n) {
            std::string record = c.blankRecord();
            const std::string name = Letters(rng, 6) + " " + kWords[rng() % 8];
            c.set(record, "CODE", std::to_string(1000000 + n).substr(1));
            c.set(record, "SEARCHKEY", Letters(rng, 8));
            c.set(record, "NAME", name);
            c.set(record, "ADDR1", std::to_string(rng() % 300 + 1) + " " + Letters(rng, 7) + " Street");
            c.set(record, "ADDR3", kSuburbs[rng() % 8]);
            c.set(record, "ADDR4", std::to_string(3000 + rng() % 900));
            c.set(record, "PHONE1", "03 9" + std::to_string(100000 + rng() % 900000));
            c.set(record, "LAYOUT", "*");
            c.set(record, "CURRENT", bench::Money(static_cast<double>(rng() % 500000) / 100));
            return record;
        });

        core::DataFolder = prefix;
        core::CodeBaseHandle = table::code4initVB();
        core::OpenTable("customer", 1, "CODE", 1);
    }
    ~CustomerFolder() { table::code4initUndo(core::CodeBaseHandle); }

  private:
    bench::TempFolder folder_;
};

CustomerFolder& Folder() {
    static CustomerFolder folder;
    return folder;
}

// One word found in about one customer in eight, and no match at all.
void BM_SearchWalk(benchmark::State& state, const char* text) {
    Folder();
    long found = 0;
    for (auto _ : state) {
        found = 0;
        customers::SearchCustomers(text, "", [&](const std::string&) { ++found; });
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(BM_SearchWalk, Gallery, "gallery")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchWalk, NoMatch, "no such text")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchWalk, Everyone, "")->Unit(benchmark::kMillisecond);

// The walk alone, reading no record: what the table layer costs.
void BM_TagWalkOnly(benchmark::State& state) {
    Folder();
    for (auto _ : state) {
        table::Data4* d = core::DataHandles[1];
        long n = 0;
        for (int rc = table::d4seek(d, "000001"); rc == 0 || rc == 2; rc = table::d4skip(d, 1))
            ++n;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_TagWalkOnly)->Unit(benchmark::kMillisecond);

// "&Search" on the screen: the list cleared, the walk, every found line added to List2.
void BM_SearchScreen(benchmark::State& state, const char* text) {
    Folder();
    core::CustSrchCaller = 1;
    customers::CustSrch form;
    form.Load();
    form.Text1(0).SetText(text);
    for (auto _ : state)
        form.Command2.SetValue(true);
    state.counters["found"] = form.List2.ListCount();
    form.Unload();
}
BENCHMARK_CAPTURE(BM_SearchScreen, Gallery, "gallery")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchScreen, Everyone, "")->Unit(benchmark::kMillisecond);

} // namespace
