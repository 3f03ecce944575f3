// The customer report over 50,000 customers: the whole walk with a code, name and balance column,
// and with the activity test, which seeks every customer's code and date in four transaction
// tables (about one customer in three has a transaction after the date).
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "bench/bench_folder.h"
#include "core/report/report_files.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "main/customers/customer_report.h"
#include "platform/table/table.h"
#include "records/adjust.h"
#include "records/custadd.h"
#include "records/customer.h"
#include "records/delivery_instructions.h"
#include "records/invoice.h"
#include "records/quote.h"
#include "records/receipt.h"
#include "records/reps.h"

namespace {

using bench::Digits;
using bench::Money;

// The first call of Folder() builds one data folder and opens the report's tables. Both benchmarks
// then run on it, so the build stays outside their timed loops. Choice turns a start date into the
// report's settings, and each timed pass creates the report file, has WriteCustomerReport fill it
// and closes it. The report finds its tables through the globals in core that the constructor
// sets, not through its arguments, so Folder() has to run before any report.
constexpr long kCustomers = 50000;
constexpr long kTransactions = 20000; // per transaction table

// A data folder of customers, reps and transactions dated over 2023 and 2024, removed at the end.
class ReportFolder {
  public:
    ReportFolder() : folder_("custreport_bench") {
        const std::string prefix = folder_.prefix();
        // The seed is fixed and the one generator runs on from the customers into the
        // transactions, so a change to the draws for a customer also changes every transaction
        // made after them.
        std::mt19937_64 rng(5);
        bench::MakeTable(prefix, records::Customer, kCustomers, [&](long n) {
            const records::Layout& c = records::Customer;
            std::string r = c.blankRecord();
            c.set(r, "CODE", Digits(n, 6));
            c.set(r, "SEARCHKEY", "KEY" + Digits(static_cast<long>(rng() % 1000000), 6));
            c.set(r, "NAME", "Customer number " + std::to_string(n));
            c.set(r, "ADDR4", std::to_string(3000 + rng() % 900));
            // Two blanks and a digit from 1 to 5, the same form as the codes of the five reps made
            // below, so every customer's rep exists.
            c.set(r, "REPCODE", "  " + std::to_string(rng() % 5 + 1));
            c.set(r, "CURRENT", Money(static_cast<double>(rng() % 500000) / 100));
            c.set(r, "LAYOUT", "*");
            return r;
        });
        bench::MakeTable(prefix, records::Reps, 5, [](long n) {
            std::string r = records::Reps.blankRecord();
            records::Reps.set(r, "CODE", "  " + std::to_string(n));
            records::Reps.set(r, "NAME", "Rep " + std::to_string(n));
            return r;
        });
        bench::MakeTable(prefix, records::CustAdd, {});
        bench::MakeTable(prefix, records::Cdeliv, {});
        const records::Layout* transactions[] = {&records::Adjust, &records::Invoice, &records::Quote,
                                                 &records::Receipt};
        for (const records::Layout* layout : transactions) {
            bench::MakeTable(prefix, *layout, kTransactions, [&](long) {
                std::string r = layout->blankRecord();
                // The remainder runs from 0 to 49,999, so adding 1 gives 000001 to 050000, each
                // the code of a customer made above.
                layout->set(r, "CUSTCODE", Digits(static_cast<long>(rng() % kCustomers) + 1, 6));
                // Days stop at 28 so that every month gives a real date. About a quarter of the
                // 80,000 transactions fall in July to December 2024: some 20,000 over 50,000
                // customers, or 0.4 each, which by chance leaves about 33 % of customers with at
                // least one.
                layout->set(r, "DATE", std::to_string(2023 + rng() % 2) + Digits(static_cast<long>(rng() % 12) + 1, 2) +
                                           Digits(static_cast<long>(rng() % 28) + 1, 2));
                return r;
            });
        }

        core::DataFolder = prefix;
        core::UserId = "BE";
        core::CodeBaseHandle = table::code4initVB();
        customers::OpenCustomerReportTables();
    }
    ~ReportFolder() {
        // The tables are closed while their handle still exists. folder_ is destroyed only after
        // this body, so the files are removed last.
        core::CloseAllTables();
        table::code4initUndo(core::CodeBaseHandle);
    }

  private:
    bench::TempFolder folder_;
};

ReportFolder& Folder() {
    static ReportFolder folder;
    return folder;
}

customers::CustomerReportChoice Choice(const char* activeFrom) {
    customers::CustomerReportChoice c;
    c.types = customers::CustomerTypeList();
    c.reps = customers::RepList();
    c.addressTypes = customers::AddressTypeList();
    for (auto* list : {&c.types, &c.reps, &c.addressTypes})
        list->selected[0] = true;
    // These are positions in kCustomerReportFields, so a field moved in that table changes the
    // columns measured here.
    for (int i : {0, 2, 31})
        c.descriptors.emplace_back(customers::kCustomerReportFields[static_cast<size_t>(i)]);
    c.heading = "CustList";
    c.activeFrom = activeFrom;
    return c;
}

// Report 3 written for every customer, or only the active ones.
void BM_CustomerReport(benchmark::State& state, const char* activeFrom) {
    Folder();
    const customers::CustomerReportChoice choice = Choice(activeFrom);
    long listed = 0;
    for (auto _ : state) {
        core::ReportWriter out;
        out.Create(core::ReportFileName(customers::kCustomerReportNumber));
        listed = customers::WriteCustomerReport(choice, out, {});
        out.Close();
    }
    state.counters["listed"] = static_cast<double>(listed);
}
BENCHMARK_CAPTURE(BM_CustomerReport, Everyone, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CustomerReport, ActiveFromJuly2024, "01-07-2024")->Unit(benchmark::kMillisecond);

} // namespace
