// All-supplier statements over 2,000 suppliers with 50 items each (adjustments, invoices,
// payments and expenses): per supplier one seek per table for the period, one merged pass, and the
// brought-forward scan from the start of the supplier's items.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "bench/bench_folder.h"
#include "core/report/report_files.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "main/payables/supplier_statements.h"
#include "platform/table/table.h"
#include "records/expense.h"
#include "records/sadjust.h"
#include "records/sinvoice.h"
#include "records/spayment.h"
#include "records/supplier.h"

namespace {

using bench::Digits;
using bench::Money;

// At 50 items each this makes 100,000 items: 10,000 adjustments, 40,000 invoices, 30,000 payments
// and 20,000 expenses.
constexpr long kSuppliers = 2000;
// Items a supplier: 5 adjustments, 20 invoices, 15 payments, 10 expenses.
constexpr long kAdjustments = 5, kInvoices = 20, kPayments = 15, kExpenses = 10;

// The result is yyyymmdd text. Keeping the day within 1 to 28 avoids dates such as 30 February
// without a table of month lengths.
std::string Date(std::mt19937_64& rng) {
    return "2024" + Digits(static_cast<long>(rng() % 12) + 1, 2) + Digits(static_cast<long>(rng() % 28) + 1, 2);
}

// Owns the folder and the opened tables for the length of the benchmark. It works through the
// global run state in core, so only one such object can be in use at a time.
class SupplierStatementsFolder {
  public:
    SupplierStatementsFolder() : folder_("supplier_statements_bench") {
        const std::string prefix = folder_.prefix();
        // A fixed seed repeats the same data from run to run. The tables draw from it one after
        // another, so their order here is part of what fixes the data.
        std::mt19937_64 rng(22);
        // Takes an upper limit in cents, itself not reached: amount(50000) gives 0.00 to 499.99.
        // The generator is held by reference, so each call moves the shared sequence on.
        auto amount = [&rng](long cents) { return static_cast<double>(rng() % static_cast<unsigned long>(cents)) / 100; };
        bench::MakeTable(prefix, records::Supplier, kSuppliers, [&](long n) {
            std::string r = records::Supplier.blankRecord();
            records::Supplier.set(r, "CODE", Digits(n, 6));
            records::Supplier.set(r, "SEARCHKEY", "KEY" + Digits(n, 6));
            records::Supplier.set(r, "NAME", "Supplier number " + std::to_string(n));
            records::Supplier.set(r, "CURRENT", Money(amount(50000)));
            return r;
        });
        // Turns a record number, counted from 1, into its supplier's code. With 20 invoices each,
        // records 1 to 20 give 000001, record 21 gives 000002 and record 40,000 gives 002000, the
        // last supplier made above.
        auto supplierOf = [](long n, long each) { return Digits((n - 1) / each + 1, 6); };
        bench::MakeTable(prefix, records::Sadjust, kSuppliers * kAdjustments, [&](long n) {
            std::string r = records::Sadjust.blankRecord();
            records::Sadjust.set(r, "SUPPCODE", supplierOf(n, kAdjustments));
            records::Sadjust.set(r, "DATE", Date(rng));
            // Subtracting 50 shifts the range to -50.00 up to 149.99, so some adjustments are
            // negative.
            records::Sadjust.set(r, "TOTAL", Money(amount(20000) - 50));
            records::Sadjust.set(r, "NUMBER", Digits(n, 8));
            return r;
        });
        bench::MakeTable(prefix, records::Sinvoice, kSuppliers * kInvoices, [&](long n) {
            std::string r = records::Sinvoice.blankRecord();
            records::Sinvoice.set(r, "SUPPCODE", supplierOf(n, kInvoices));
            // A letter and seven digits fill eight characters. Invoices start with S and expenses
            // with E, so a number from one table does not recur in the other.
            records::Sinvoice.set(r, "INVNUM", "S" + Digits(n, 7));
            records::Sinvoice.set(r, "DATE", Date(rng));
            records::Sinvoice.set(r, "TOTALEX", Money(amount(50000), 8));
            // The GST is drawn on its own, from 0.00 to 49.99, and is not a fixed share of
            // TOTALEX.
            records::Sinvoice.set(r, "GST", Money(amount(5000), 8));
            records::Sinvoice.set(r, "UNFINISHED", "0");
            return r;
        });
        bench::MakeTable(prefix, records::Spayment, kSuppliers * kPayments, [&](long n) {
            std::string r = records::Spayment.blankRecord();
            records::Spayment.set(r, "DATE", Date(rng));
            // In the payments the supplier's code is kept in CODE, where the other item tables use
            // SUPPCODE.
            records::Spayment.set(r, "CODE", supplierOf(n, kPayments));
            records::Spayment.set(r, "CHEQNUM", Digits(n, 8));
            records::Spayment.set(r, "AMOUNT", Money(amount(30000)));
            return r;
        });
        bench::MakeTable(prefix, records::Expense, kSuppliers * kExpenses, [&](long n) {
            std::string r = records::Expense.blankRecord();
            records::Expense.set(r, "SUPPCODE", supplierOf(n, kExpenses));
            records::Expense.set(r, "INVNUM", "E" + Digits(n, 7));
            records::Expense.set(r, "DATE", Date(rng));
            records::Expense.set(r, "GLCODE", "6160");
            records::Expense.set(r, "TOTAL", Money(amount(10000)));
            return r;
        });

        // The folder and the handle come first because the opens that follow pass neither of them.
        core::DataFolder = prefix;
        core::UserId = "BE";
        core::CodeBaseHandle = table::code4initVB();
        core::OpenTable("supplier", 1, "CODE", 1);
        core::TakeTag(1, "SEARCHKEY", 21);
        core::OpenTable("Sadjust", 3, "CODE", 3);
        core::OpenTable("Sinvoice", 4, "CODE", 4);
        core::OpenTable("Spayment", 5, "CODE", 5);
        core::OpenTable("Expense", 6, "CODE", 6);
    }
    // Tables first, then the handle they were opened with; the folder is released last, as a
    // member.
    ~SupplierStatementsFolder() {
        core::CloseAllTables();
        table::code4initUndo(core::CodeBaseHandle);
    }

  private:
    bench::TempFolder folder_;
};

// Report 22 for every supplier over the second half of 2024.
void BM_SupplierStatements(benchmark::State& state) {
    // Made on the first call and reused when the library calls again with another iteration count;
    // being ahead of the loop, it is not timed.
    static SupplierStatementsFolder folder;
    payables::SupplierStatementChoice choice;
    // Half of the year's dates fall before this day, which gives the brought-forward scan items to
    // add up for the suppliers.
    choice.dateFrom = "01-07-2024";
    choice.dateTo = "31-12-2024";
    for (auto _ : state) {
        // The report is opened and closed within each pass, so file handling is part of the figure
        // and each pass starts a new report.
        core::OpenReportFile(payables::kSupplierStatementReport);
        payables::WriteSupplierStatements(choice, [](const std::string&) {});
        core::ReportOutput().Close();
    }
    state.counters["suppliers"] = static_cast<double>(kSuppliers);
}
BENCHMARK(BM_SupplierStatements)->Unit(benchmark::kMillisecond);

} // namespace
