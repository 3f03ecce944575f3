// The ledger rebuild of the Readjust screen over 300 accounts: 100,000 invoices, 50,000 supplier
// invoices of two product lines and one service line, and the receipts, adjustments, expenses,
// supplier adjustments, payments and postings of three financial years.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/account_records.h"
#include "bench/bench_folder.h"
#include "platform/table/file_io.h"
#include "records/adjust.h"
#include "records/expense.h"
#include "records/genled.h"
#include "records/invoice.h"
#include "records/posting.h"
#include "records/receipt.h"
#include "records/sadjust.h"
#include "records/sinvoice.h"
#include "records/sinvprod.h"
#include "records/sinvserv.h"
#include "records/spayment.h"
#include "supervisor/ledger_rebuild.h"

namespace {

using bench::Digits;
using bench::Money;
using bench::ScatteredOwner;

constexpr long kAccounts = 300;
constexpr long kCustomers = 5000;
constexpr long kSuppliers = 500;
constexpr long kInvoices = 100000;
constexpr long kSupplierInvoices = 50000;
constexpr long kReceipts = 30000;
constexpr long kAdjustments = 5000;
constexpr long kExpenses = 5000;
constexpr long kSupplierAdjustments = 2000;
constexpr long kSupplierPayments = 10000;
constexpr long kPostings = 5000;
// Later than the last date DateOf gives, so no record lies in the future. The session and the
// rebuild must both be given this same day.
constexpr const char* kToday = "20261214";

// Record n of `count`, dated from 1 January 2024 to 10 December 2026: the three year blocks.
std::string DateOf(long n, long count) {
    return bench::SpreadDate("20240101", 1075, n, count);
}

// The accounts the run writes to by name, and more up to 300, in code order.
const std::vector<std::string>& AccountCodes() {
    static const std::vector<std::string> codes = [] {
        std::vector<std::string> c = {"1010", "1020", "2110", "2140", "2160", "3110", "3120",
                                      "4010", "4910", "5010", "5020", "6100", "6200", "6510"};
        // Fills the list up to 300 from the steps 1000, 1030, 1060 and so on, skipping the four
        // named codes that fall on a step: 2110, 2140, 5020 and 6100. Without the test those would
        // be listed twice and get two ledger records each. The last code added is 9670.
        for (long n = 0; c.size() < static_cast<size_t>(kAccounts); ++n)
            if (const std::string code = std::to_string(1000 + 30 * n); std::find(c.begin(), c.end(), code) == c.end())
                c.push_back(code);
        // Every code has four digits, so text order is also numeric order. The step that reaches
        // 10000 would break that.
        std::sort(c.begin(), c.end());
        return c;
    }();
    return codes;
}

// An expense, service line or adjustment account: one of ten.
std::string ExpenseAccount(long n) {
    // Gives 6100 to 6370 in steps of 30; record 12 gets 6160. All ten fall on the steps
    // AccountCodes fills in, so each has a ledger record. A different start or step on either side
    // could lose the match.
    return std::to_string(6100 + 30 * (n % 10));
}

// Every tenth adjustment an opening balance, the others with GST.
std::string AdjustmentType(long n) {
    return n % 10 == 0 ? "1" : "0";
}

// Builds the tables and holds a session on them. Made is called inside the initialiser of session_
// and hands back the prefix it was given, so every table and gst.dat are on disk before the
// session is constructed.
class LedgerFolder {
  public:
    LedgerFolder()
        : folder_("ledgerrebuild_bench"), session_(Made(folder_.prefix()), core::ProgramKind::Supervisor, kToday) {}

  private:
    static const std::string& Made(const std::string& prefix) {
        bench::MakeTable(prefix, records::Genled, kAccounts, [](long n) {
            // Records count from 1 and the vector from 0. As the vector is sorted, the ledger
            // records are made in code order.
            const std::string& code = AccountCodes()[static_cast<size_t>(n - 1)];
            return bench::Record(records::Genled, [&](std::string& r) {
                records::Genled.set(r, "CODE", code);
                records::Genled.set(r, "NAME", "Account " + code);
            });
        });
        bench::MakeTable(prefix, records::Invoice, kInvoices, [](long n) {
            return bench::InvoiceRecord(n, ScatteredOwner(n, kCustomers), DateOf(n, kInvoices));
        });
        bench::MakeTable(prefix, records::Sinvoice, kSupplierInvoices, [](long n) {
            return bench::SupplierInvoiceRecord(n, ScatteredOwner(n, kSuppliers), DateOf(n, kSupplierInvoices));
        });
        bench::MakeTable(prefix, records::SinvProd, 2 * kSupplierInvoices, [](long n) {
            return bench::Record(records::SinvProd, [&](std::string& r) {
                records::SinvProd.set(r, "INVNUM", "S" + Digits((n + 1) / 2, 7));
                records::SinvProd.set(r, "PRODCODE", "PRD-" + Digits(n % 500 + 1, 3));
                records::SinvProd.set(r, "QTY", Money(5, 8));
                records::SinvProd.set(r, "PRICE", Money(20, 8));
            });
        });
        bench::MakeTable(prefix, records::SinvServ, kSupplierInvoices, [](long n) {
            return bench::Record(records::SinvServ, [&](std::string& r) {
                records::SinvServ.set(r, "INVNUM", "S" + Digits(n, 7));
                records::SinvServ.set(r, "GLCODE", ExpenseAccount(n));
                records::SinvServ.set(r, "DESCRIPTN", "Freight");
                records::SinvServ.set(r, "QTY", "   1");
                records::SinvServ.set(r, "PRICE", Money(50, 8));
            });
        });
        bench::MakeTable(prefix, records::Receipt, kReceipts, [](long n) {
            return bench::ReceiptRecord(n, ScatteredOwner(n, kCustomers), DateOf(n, kReceipts));
        });
        bench::MakeTable(prefix, records::Adjust, kAdjustments, [](long n) {
            return bench::AdjustmentRecord(n, ScatteredOwner(n, kCustomers), DateOf(n, kAdjustments), AdjustmentType(n));
        });
        bench::MakeTable(prefix, records::Expense, kExpenses, [](long n) {
            return bench::ExpenseRecord(n, ScatteredOwner(n, kSuppliers), DateOf(n, kExpenses), ExpenseAccount(n));
        });
        // Type and account both follow n % 10, so every supplier adjustment of type 1 names
        // account 6100 and the others share the nine from 6130 to 6370.
        bench::MakeTable(prefix, records::Sadjust, kSupplierAdjustments, [](long n) {
            return bench::SupplierAdjustmentRecord(n, ScatteredOwner(n, kSuppliers), DateOf(n, kSupplierAdjustments),
                                                   AdjustmentType(n), ExpenseAccount(n));
        });
        bench::MakeTable(prefix, records::Spayment, kSupplierPayments, [](long n) {
            return bench::SupplierPaymentRecord(n, ScatteredOwner(n, kSuppliers), DateOf(n, kSupplierPayments));
        });
        bench::MakeTable(prefix, records::Posting, kPostings, [](long n) {
            const auto& p = records::Posting;
            return bench::Record(p, [&](std::string& r) {
                p.set(r, "DATE", DateOf(n, kPostings));
                p.set(r, "ADDTAKE", n % 2 ? "T" : "F");
                // 7 and 13 have no factor in common with 300, so any 300 postings in a row name
                // every account once in CODE1 and once in CODE2. With 700 accounts, the 7 would
                // reach just 100 of them.
                p.set(r, "CODE1", AccountCodes()[static_cast<size_t>((n * 7) % kAccounts)]);
                p.set(r, "CODE2", AccountCodes()[static_cast<size_t>((n * 13) % kAccounts)]);
                p.set(r, "AMOUNT", Money(75));
                p.set(r, "DETAILS", "Journal");
            });
        });
        bench::WriteFile(prefix + "gst.dat", "10  20000701        ");
        return prefix;
    }

    // Must stay declared ahead of session_, which is built from its prefix. Destruction runs the
    // other way, so the session ends before the folder is removed.
    bench::TempFolder folder_;
    bench::DataSession session_;
};

void BM_LedgerRebuild(benchmark::State& state) {
    // Static because the library may call this function several times to settle the iteration
    // count; the tables are built once, outside the timed loop. The iterations share them, so each
    // later rebuild starts from the ledger the one before left.
    static LedgerFolder folder;
    bench::CallCount calls;
    for (auto _ : state) {
        calls.start();
        supervisor::RebuildLedger(kToday, {});
        calls.stop();
    }
    const double n = static_cast<double>(state.iterations());
    // Every source record the run reads, lines included; adjustments, supplier adjustments and
    // postings twice.
    const double records = kInvoices + 4.0 * kSupplierInvoices + kReceipts + 2.0 * kAdjustments + kExpenses +
                           2.0 * kSupplierAdjustments + kSupplierPayments + 2.0 * kPostings;
    state.counters["calls"] = calls.per(n, 1);
    state.counters["calls/record"] = calls.per(n, records);
    state.counters["lock"] = calls.per(&table::IoCallCounts::lock, n, 1);
    state.counters["pread"] = calls.per(&table::IoCallCounts::pread, n, 1);
    state.counters["pwrite"] = calls.per(&table::IoCallCounts::pwrite, n, 1);
}
BENCHMARK(BM_LedgerRebuild)->Unit(benchmark::kMillisecond);

} // namespace

