// All-customer statements over 5,000 customers with 20 transactions each (adjustments, invoices
// and receipts): per customer one seek per transaction table and one merged pass, plus the
// brought-forward scan from the start of each customer's records.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "bench/bench_folder.h"
#include "core/report/report_files.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "main/receivables/statements_run.h"
#include "platform/table/table.h"
#include "records/adjust.h"
#include "records/custadd.h"
#include "records/customer.h"
#include "records/invoice.h"
#include "records/receipt.h"
#include "records/reps.h"

namespace {

using bench::Digits;
using bench::Money;

// With the 20 transactions each, the folder holds 20,000 adjustments, 40,000 invoices and 40,000
// receipts. The count is a multiplier for the tables below and also the figure reported as a
// counter.
constexpr long kCustomers = 5000;
constexpr long kPerCustomer = 20; // transactions: 4 adjustments, 8 invoices, 8 receipts

// Gives a date as yyyymmdd text, the form the records store, such as 20240307. The day stops at 28
// so that it exists in every month, February included.
std::string Date(std::mt19937_64& rng) {
    return "2024" + Digits(static_cast<long>(rng() % 12) + 1, 2) + Digits(static_cast<long>(rng() % 28) + 1, 2);
}

class StatementsFolder {
  public:
    StatementsFolder() : folder_("statements_bench") {
        const std::string prefix = folder_.prefix();
        // The seed is fixed so that repeated runs of one build work on the same data. One
        // generator feeds the tables in turn, so adding a draw or moving a table changes the
        // values of those made after it.
        std::mt19937_64 rng(11);
        bench::MakeTable(prefix, records::Customer, kCustomers, [&](long n) {
            const records::Layout& c = records::Customer;
            std::string r = c.blankRecord();
            c.set(r, "CODE", Digits(n, 6));
            c.set(r, "SEARCHKEY", "KEY" + Digits(n, 6));
            c.set(r, "NAME", "Customer number " + std::to_string(n));
            c.set(r, "HEADOFFICE", "000000");
            c.set(r, "CURRENT", Money(static_cast<double>(rng() % 50000) / 100));
            return r;
        });
        // These two tables hold no records, but they are opened by name further down and so must
        // exist.
        bench::MakeTable(prefix, records::Reps, {});
        bench::MakeTable(prefix, records::CustAdd, {});
        // 20 / 5 gives 4 adjustments, and 20 * 2 / 5 gives 8 invoices, a number the receipts
        // share.
        const long adjustments = kPerCustomer / 5, invoices = kPerCustomer * 2 / 5;
        bench::MakeTable(prefix, records::Adjust, kCustomers * adjustments, [&](long n) {
            std::string r = records::Adjust.blankRecord();
            // Counting n from 1, records 1 to 4 go to customer 000001, record 5 starts 000002 and
            // record 20,000 ends 005000, so a customer's records lie next to each other.
            records::Adjust.set(r, "CUSTCODE", Digits((n - 1) / adjustments + 1, 6));
            records::Adjust.set(r, "DATE", Date(rng));
            // The amounts run from -50.00 to 149.99, so that adjustments of both signs occur.
            records::Adjust.set(r, "TOTAL", Money(static_cast<double>(rng() % 20000) / 100 - 50));
            records::Adjust.set(r, "NUMBER", Digits(n, 8));
            return r;
        });
        bench::MakeTable(prefix, records::Invoice, kCustomers * invoices, [&](long n) {
            std::string r = records::Invoice.blankRecord();
            records::Invoice.set(r, "INVNUM", Digits(n, 8));
            records::Invoice.set(r, "INVTYPE2", "0");
            records::Invoice.set(r, "UNFINISHED", "0");
            records::Invoice.set(r, "DATE", Date(rng));
            records::Invoice.set(r, "CUSTCODE", Digits((n - 1) / invoices + 1, 6));
            records::Invoice.set(r, "PRODTOTAL", Money(static_cast<double>(rng() % 50000) / 100, 8));
            return r;
        });
        bench::MakeTable(prefix, records::Receipt, kCustomers * invoices, [&](long n) {
            std::string r = records::Receipt.blankRecord();
            records::Receipt.set(r, "RECEIPTNUM", Digits(n, 8));
            records::Receipt.set(r, "DATE", Date(rng));
            records::Receipt.set(r, "CUSTCODE", Digits((n - 1) / invoices + 1, 6));
            // The older ageing fields get an explicit zero, which leaves the whole receipt in
            // PAIDCUR.
            for (const char* paid : {"PAID90", "PAID60", "PAID30"})
                records::Receipt.set(r, paid, Money(0, 8));
            records::Receipt.set(r, "PAIDCUR", Money(static_cast<double>(rng() % 30000) / 100, 8));
            return r;
        });

        // The opens below name only a table, so the data folder and the handle have to be set
        // before them.
        core::DataFolder = prefix;
        core::UserId = "BE";
        core::CodeBaseHandle = table::code4initVB();
        core::OpenTable("customer", 1, "CODE", 1);
        core::TakeTag(1, "SEARCHKEY", 21);
        core::OpenTable("CustAdd", 12, "CODE", 12);
        core::OpenTable("reps", 2, "CODE", 2);
        core::OpenTable("Adjust", 3, "CODE", 3);
        core::OpenTable("invoice", 4, "CODE", 4);
        core::OpenTable("receipt", 5, "CODE", 5);
    }
    // The tables are closed before the handle is given up, and folder_ is destroyed only after
    // this body has run.
    ~StatementsFolder() {
        core::CloseAllTables();
        table::code4initUndo(core::CodeBaseHandle);
    }

  private:
    bench::TempFolder folder_;
};

// Built at the first call and kept until the program ends, so the listing and the statements run
// over the same tables and the building is paid once.
StatementsFolder& Folder() {
    static StatementsFolder folder;
    return folder;
}

// Report 9 for every customer over the second half of 2024, listing or statements.
void BM_Statements(benchmark::State& state, bool statement) {
    // Called before the loop so that making the tables stays out of the timing.
    Folder();
    receivables::StatementChoice choice;
    // The choice takes its dates as dd-mm-yyyy, unlike the yyyymmdd of the records.
    choice.dateFrom = "01-07-2024";
    choice.dateTo = "31-12-2024";
    choice.statement = statement;
    choice.remittance = statement;
    choice.ageAnalysis = statement;
    for (auto _ : state) {
        // Opening and closing the report file belong to the timed work. Each pass closes its
        // report so that the next can open it afresh.
        core::OpenReportFile(receivables::kStatementReportNumber);
        receivables::WriteStatements(choice, [](const std::string&) {});
        core::ReportOutput().Close();
    }
    state.counters["customers"] = static_cast<double>(kCustomers);
}
BENCHMARK_CAPTURE(BM_Statements, Listing, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Statements, Statements, true)->Unit(benchmark::kMillisecond);

} // namespace
