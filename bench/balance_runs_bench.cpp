// The balance runs of the Readjust screen: every customer's buckets aged again from 200,000
// invoices (with 50,000 receipts and 5,000 adjustments) over 5,000 customers, the last-month
// buckets too; and every supplier's from 50,000 supplier invoices, payments, adjustments and
// expenses over 500 suppliers. Each account is worked under the update lock.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/account_records.h"
#include "bench/bench_folder.h"
#include "core/table_access.h"
#include "platform/table/file_io.h"
#include "records/adjust.h"
#include "records/customer.h"
#include "records/expense.h"
#include "records/invoice.h"
#include "records/receipt.h"
#include "records/sadjust.h"
#include "records/sinvoice.h"
#include "records/spayment.h"
#include "records/supplier.h"
#include "supervisor/balance_runs.h"

namespace {

// Each transaction count is a whole multiple of its account count, so ScatteredOwner loads the
// accounts evenly: 40 invoices, 10 receipts and 1 adjustment a customer. Measure divides by the
// same constants, so a changed size carries through to the rates.
constexpr long kCustomers = 5000;
constexpr long kInvoices = 200000;
constexpr long kReceipts = 50000;
constexpr long kAdjustments = 5000;
// Each supplier gets 100 invoices, 20 payments, 4 adjustments and 10 expenses.
constexpr long kSuppliers = 500;
constexpr long kSupplierInvoices = 50000;
constexpr long kSupplierPayments = 10000;
constexpr long kSupplierAdjustments = 2000;
constexpr long kExpenses = 5000;
// Three days after the last generated date, so no transaction lies in the session's future.
constexpr const char* kToday = "20261214";

// Record n of `count`, dated from 1 January 2025 to 11 December 2026.
std::string DateOf(long n, long count) {
    return bench::SpreadDate("20250101", 710, n, count);
}

// A filled data folder and the session on it. folder_ makes the directory, Made fills it while
// session_'s arguments are worked out, and only then does the session start and the constructor
// open its two tables.
class BalanceFolder {
  public:
    BalanceFolder() : folder_("balanceruns_bench"), session_(Made(folder_.prefix()), core::ProgramKind::Supervisor, kToday) {
        // The slots the screen keeps open for its life.
        core::OpenTable("customer", 1, "CODE", 1);
        core::OpenTable("Supplier", 2, "CODE", 2);
    }

  private:
    // Returns its own argument so that the tables can be made inside session_'s initialiser. The
    // reference is to the temporary from folder_.prefix(), which lives only until that initialiser
    // ends.
    static const std::string& Made(const std::string& prefix) {
        using bench::ScatteredOwner;
        bench::MakeTable(prefix, records::Customer, kCustomers, bench::CustomerRecord);
        // A customer's invoices lie 5,000 numbers apart, a multiple of 20 and of 50, so all 40
        // carry the same marks: invoices 20, 5,020, 10,020 and so on belong to customer 003381 and
        // are all of type 2.
        bench::MakeTable(prefix, records::Invoice, kInvoices, [](long n) {
            return bench::InvoiceRecord(n, ScatteredOwner(n, kCustomers), DateOf(n, kInvoices));
        });
        bench::MakeTable(prefix, records::Receipt, kReceipts, [](long n) {
            return bench::ReceiptRecord(n, ScatteredOwner(n, kCustomers), DateOf(n, kReceipts));
        });
        bench::MakeTable(prefix, records::Adjust, kAdjustments, [](long n) {
            return bench::AdjustmentRecord(n, ScatteredOwner(n, kCustomers), DateOf(n, kAdjustments), "0");
        });
        bench::MakeTable(prefix, records::Supplier, kSuppliers, bench::SupplierRecord);
        bench::MakeTable(prefix, records::Sinvoice, kSupplierInvoices, [](long n) {
            return bench::SupplierInvoiceRecord(n, ScatteredOwner(n, kSuppliers), DateOf(n, kSupplierInvoices));
        });
        // Owners repeat every 500 numbers and periods every 4, so one supplier's payments all name
        // the same period, while the four periods are spread over the suppliers.
        bench::MakeTable(prefix, records::Spayment, kSupplierPayments, [](long n) {
            return bench::SupplierPaymentRecord(n, ScatteredOwner(n, kSuppliers), DateOf(n, kSupplierPayments));
        });
        bench::MakeTable(prefix, records::Sadjust, kSupplierAdjustments, [](long n) {
            return bench::SupplierAdjustmentRecord(n, ScatteredOwner(n, kSuppliers), DateOf(n, kSupplierAdjustments),
                                                   "0", "6200");
        });
        bench::MakeTable(prefix, records::Expense, kExpenses, [](long n) {
            return bench::ExpenseRecord(n, ScatteredOwner(n, kSuppliers), DateOf(n, kExpenses), "6100");
        });
        bench::WriteFile(prefix + "gst.dat", "10  20000701        ");
        return prefix;
    }

    // Must stay ahead of session_: members are destroyed in reverse order, so the session closes
    // its files before the folder is removed.
    bench::TempFolder folder_;
    bench::DataSession session_;
};

// Runs `run` per iteration and reports the table layer's system calls per account and per
// transaction record read.
template <class Run> void Measure(benchmark::State& state, long accounts, long transactions, Run run) {
    // Static, as the library may call a benchmark several times while it settles the iteration
    // count. Both arguments of BM_CustomerBalances pass the same lambda type and so share one
    // folder.
    static BalanceFolder folder;
    run(); // the first run rewrites every total; the timed ones find them right
    bench::CallCount calls;
    long listed = 0;
    for (auto _ : state) {
        calls.start();
        listed = run();
        calls.stop();
    }
    const double n = static_cast<double>(state.iterations());
    const double a = static_cast<double>(accounts);
    state.counters["accounts"] = a;
    state.counters["listed"] = static_cast<double>(listed);
    state.counters["calls/account"] = calls.per(n, a);
    // The same total on another base: a customer has 255,000 / 5,000 = 51 transactions and a
    // supplier 67,000 / 500 = 134, so this is that fraction of calls/account.
    state.counters["calls/transaction"] = calls.per(n, static_cast<double>(transactions));
    state.counters["lock/account"] = calls.per(&table::IoCallCounts::lock, n, a);
    state.counters["pread/account"] = calls.per(&table::IoCallCounts::pread, n, a);
    state.counters["pwrite/account"] = calls.per(&table::IoCallCounts::pwrite, n, a);
    state.counters["open+close/account"] =
        calls.per(&table::IoCallCounts::open, n, a) + calls.per(&table::IoCallCounts::close, n, a);
}

// An empty `failure` means the run went through. SkipWithError marks the benchmark as failed but
// does not leave the function, so `listed` is returned either way.
long Listed(benchmark::State& state, const std::string& failure, long listed) {
    if (!failure.empty()) state.SkipWithError("no check list");
    return listed;
}

void BM_CustomerBalances(benchmark::State& state) {
    const bool lastMonth = state.range(0) != 0;
    Measure(state, kCustomers, kInvoices + kReceipts + kAdjustments, [&] {
        long listed = 0;
        supervisor::BalanceRunHooks hooks;
        hooks.checkLine = [&](const std::string&) { ++listed; };
        return Listed(state, supervisor::RecomputeCustomerBalances("", lastMonth, hooks), listed);
    });
}
BENCHMARK(BM_CustomerBalances)->ArgName("lastMonth")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_SupplierBalances(benchmark::State& state) {
    Measure(state, kSuppliers, kSupplierInvoices + kSupplierPayments + kSupplierAdjustments + kExpenses, [&] {
        long listed = 0;
        supervisor::BalanceRunHooks hooks;
        hooks.checkLine = [&](const std::string&) { ++listed; };
        return Listed(state, supervisor::RecomputeSupplierBalances(hooks), listed);
    });
}
BENCHMARK(BM_SupplierBalances)->Unit(benchmark::kMillisecond);

} // namespace

