// The housekeeping purge of one year: the customer side over 5,000 customers with 100,000 invoices
// (two product lines, a service line and a delivery line each), 20,000 invoiced jobs of two tasks,
// 5,000 quotes (one in four naming a job), 40,000 receipts and 5,000 adjustments over two years,
// everything up to 31-12-2025 removed and each balance carried forward; the supplier side over 500
// suppliers likewise, with nine orders in ten completed and received. Each run starts from a
// fresh copy of the data folder, made outside the timing. BM_PurgeScale purges the scale data folder
// (bench/bench_folder.h) up to 30-06-2024, about the first half of its five years, both sides.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/account_records.h"
#include "bench/bench_folder.h"
#include "platform/table/file_io.h"
#include "records/adjust.h"
#include "records/customer.h"
#include "records/expense.h"
#include "records/invdeliv.h"
#include "records/invoice.h"
#include "records/invprod.h"
#include "records/invserv.h"
#include "records/job.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/quote.h"
#include "records/receipt.h"
#include "records/sadjust.h"
#include "records/sinvoice.h"
#include "records/sinvprod.h"
#include "records/sinvserv.h"
#include "records/sorder.h"
#include "records/sordprod.h"
#include "records/sordserv.h"
#include "records/spayment.h"
#include "records/supplier.h"
#include "records/task.h"
#include "supervisor/purge.h"

namespace {

using bench::Digits;
using bench::Money;
using bench::ScatteredOwner;

constexpr long kCustomers = 5000;
constexpr long kInvoices = 100000;
constexpr long kJobs = 20000;
constexpr long kQuotes = 5000;
constexpr long kReceipts = 40000;
constexpr long kAdjustments = 5000;
constexpr long kProducts = 500;
constexpr long kSuppliers = 500;
constexpr long kSupplierInvoices = 20000;
constexpr long kSupplierPayments = 5000;
constexpr long kExpenses = 3000;
constexpr long kSupplierAdjustments = 1000;
constexpr long kOrders = 3000;
// The last day of the first year: 365 of the 710 days DateOf spreads over fall on or before it, so
// the dated tables hold records to remove as well as records to keep.
constexpr const char* kCutOff = "20251231";

// Record n of `count`, dated from 1 January 2025 to 11 December 2026.
std::string DateOf(long n, long count) {
    return bench::SpreadDate("20250101", 710, n, count);
}

// Also makes the products PRD-001 to PRD-500, which the supplier invoice and order lines name too.
// Both sides are therefore made whichever one is purged.
void MakeCustomerSide(const std::string& prefix) {
    bench::MakeTable(prefix, records::Customer, kCustomers, bench::CustomerRecord);
    bench::MakeTable(prefix, records::Product, kProducts, [](long n) {
        return bench::Record(records::Product, [&](std::string& r) {
            records::Product.set(r, "CODE", "PRD-" + Digits(n, 3));
            records::Product.set(r, "GROUP", "   1");
        });
    });
    bench::MakeTable(prefix, records::Prodmore, kProducts, [](long n) {
        return bench::Record(records::Prodmore, [&](std::string& r) { records::Prodmore.set(r, "CODE", "PRD-" + Digits(n, 3)); });
    });
    bench::MakeTable(prefix, records::Invoice, kInvoices, [](long n) {
        return bench::InvoiceRecord(n, ScatteredOwner(n, kCustomers), DateOf(n, kInvoices));
    });
    bench::MakeTable(prefix, records::Invprod, 2 * kInvoices, [](long n) {
        return bench::Record(records::Invprod, [&](std::string& r) {
            records::Invprod.set(r, "INVNUM", Digits((n + 1) / 2, 8));
            records::Invprod.set(r, "PRODCODE", "PRD-" + Digits(n % kProducts + 1, 3));
            records::Invprod.set(r, "QTY", "   2");
            records::Invprod.set(r, "PRICE", Money(10, 8));
        });
    });
    bench::MakeTable(prefix, records::Invserv, kInvoices, [](long n) {
        return bench::Record(records::Invserv, [&](std::string& r) {
            records::Invserv.set(r, "INVNUM", Digits(n, 8));
            records::Invserv.set(r, "DESCRIPTN", "Freight to the door");
            records::Invserv.set(r, "QTY", "  1");
            records::Invserv.set(r, "PRICE", Money(15, 8));
        });
    });
    bench::MakeTable(prefix, records::Invdeliv, kInvoices, [](long n) {
        return bench::Record(records::Invdeliv, [&](std::string& r) {
            records::Invdeliv.set(r, "INVNUM", Digits(n, 8));
            records::Invdeliv.set(r, "FLAG", "0");
        });
    });
    bench::MakeTable(prefix, records::Job, kJobs, [](long n) {
        const auto& j = records::Job;
        return bench::Record(j, [&](std::string& r) {
            j.set(r, "JOBNUM", Digits(n, 8));
            j.set(r, "JOBTYPE", "0");
            j.set(r, "DATE", DateOf(n, kJobs));
            j.set(r, "CUSTCODE", ScatteredOwner(n, kCustomers));
            // Jobs 10 to 19 share worksheet 2; the first worksheet has nine jobs, as n starts at
            // 1.
            j.set(r, "WKSHTNUM", Digits(n / 10 + 1, 8));
            // The invoice of about the job's date.
            j.set(r, "INVOICENUM", Digits(n * (kInvoices / kJobs), 8));
        });
    });
    bench::MakeTable(prefix, records::Quote, kQuotes, [](long n) {
        const auto& q = records::Quote;
        return bench::Record(q, [&](std::string& r) {
            q.set(r, "INVNUM", Digits(n, 8));
            q.set(r, "INVTYPE2", "4");
            q.set(r, "UNFINISHED", "0");
            q.set(r, "DATE", DateOf(n, kQuotes));
            q.set(r, "CUSTCODE", ScatteredOwner(n, kCustomers));
            // Quote and job share a number but not a date: quote 4,000 stands four fifths of the
            // way through its table, job 4,000 one fifth through its own. So there are quotes
            // dated after the cut-off that name a job dated before it.
            if (n % 4 == 0) q.set(r, "JOBNUM", Digits(n, 8));
        });
    });
    bench::MakeTable(prefix, records::Task, 2 * kJobs, [](long n) {
        return bench::Record(records::Task, [&](std::string& r) {
            records::Task.set(r, "JOBNUM", Digits((n + 1) / 2, 8));
            // Numbers the tasks 1 and 2 within a job, in step with the division above: records 5
            // and 6 are tasks 01 and 02 of job 3.
            records::Task.set(r, "TASKNUM", Digits((n - 1) % 2 + 1, 2));
            records::Task.set(r, "PRODCODE", "PRD-" + Digits(n % kProducts + 1, 3));
        });
    });
    bench::MakeTable(prefix, records::Receipt, kReceipts, [](long n) {
        return bench::ReceiptRecord(n, ScatteredOwner(n, kCustomers), DateOf(n, kReceipts));
    });
    bench::MakeTable(prefix, records::Adjust, kAdjustments, [](long n) {
        return bench::AdjustmentRecord(n, ScatteredOwner(n, kCustomers), DateOf(n, kAdjustments), "0");
    });
}

void MakeSupplierSide(const std::string& prefix) {
    bench::MakeTable(prefix, records::Supplier, kSuppliers, bench::SupplierRecord);
    bench::MakeTable(prefix, records::Sinvoice, kSupplierInvoices, [](long n) {
        return bench::SupplierInvoiceRecord(n, ScatteredOwner(n, kSuppliers), DateOf(n, kSupplierInvoices));
    });
    bench::MakeTable(prefix, records::SinvProd, 2 * kSupplierInvoices, [](long n) {
        return bench::Record(records::SinvProd, [&](std::string& r) {
            records::SinvProd.set(r, "INVNUM", "S" + Digits((n + 1) / 2, 7));
            records::SinvProd.set(r, "PRODCODE", "PRD-" + Digits(n % kProducts + 1, 3));
            records::SinvProd.set(r, "QTY", Money(5, 8));
            records::SinvProd.set(r, "PRICE", Money(20, 8));
        });
    });
    bench::MakeTable(prefix, records::SinvServ, kSupplierInvoices / 2, [](long n) {
        return bench::Record(records::SinvServ, [&](std::string& r) {
            // Gives a service line to the even invoices: record 1 names S0000002 and record 10,000
            // names S0020000, the last. The halved record count and the doubling here belong
            // together.
            records::SinvServ.set(r, "INVNUM", "S" + Digits(2 * n, 7));
            records::SinvServ.set(r, "GLCODE", "6100");
            records::SinvServ.set(r, "QTY", "   1");
            records::SinvServ.set(r, "PRICE", Money(50, 8));
        });
    });
    bench::MakeTable(prefix, records::Spayment, kSupplierPayments, [](long n) {
        return bench::SupplierPaymentRecord(n, ScatteredOwner(n, kSuppliers), DateOf(n, kSupplierPayments));
    });
    bench::MakeTable(prefix, records::Expense, kExpenses, [](long n) {
        return bench::ExpenseRecord(n, ScatteredOwner(n, kSuppliers), DateOf(n, kExpenses), "6100");
    });
    bench::MakeTable(prefix, records::Sadjust, kSupplierAdjustments, [](long n) {
        return bench::SupplierAdjustmentRecord(n, ScatteredOwner(n, kSuppliers), DateOf(n, kSupplierAdjustments), "0",
                                               "6200");
    });
    bench::MakeTable(prefix, records::Sorder, kOrders, [](long n) {
        const auto& o = records::Sorder;
        return bench::Record(o, [&](std::string& r) {
            o.set(r, "ORDERNUM", Digits(n, 8));
            o.set(r, "SUPPCODE", ScatteredOwner(n, kSuppliers));
            o.set(r, "DATE", DateOf(n, kOrders));
            // Orders 10, 20 and so on get no FINDATE, 300 of the 3,000. The others get their own
            // order date.
            if (n % 10 != 0) o.set(r, "FINDATE", DateOf(n, kOrders));
        });
    });
    bench::MakeTable(prefix, records::SordProd, 3 * kOrders, [](long n) {
        return bench::Record(records::SordProd, [&](std::string& r) {
            records::SordProd.set(r, "ORDNUM", Digits((n + 2) / 3, 8));
            records::SordProd.set(r, "PRODCODE", "PRD-" + Digits(n % kProducts + 1, 3));
            records::SordProd.set(r, "QTY", Money(4, 8));
            if ((n + 2) / 3 % 10 != 0) records::SordProd.set(r, "DELIVDATE", DateOf((n + 2) / 3, kOrders));
        });
    });
    bench::MakeTable(prefix, records::SordServ, kOrders, [](long n) {
        return bench::Record(records::SordServ, [&](std::string& r) {
            records::SordServ.set(r, "ORDNUM", Digits(n, 8));
            records::SordServ.set(r, "GLCODE", "6100");
            if (n % 10 != 0) records::SordServ.set(r, "DELIVDATE", DateOf(n, kOrders));
        });
    });
}

// Keeps two folders: one with the tables as made, which the purge does not touch, and one that the
// session points to and the purge changes. Made writes to the first but returns the prefix of the
// second, so the work folder has none of these tables until Reset copies them in. Reset must
// therefore run before each purge, the first included.
class PurgeFolders {
  public:
    PurgeFolders()
        : pristine_("purge_bench_pristine"), work_("purge_bench_work"),
          session_(Made(pristine_.prefix(), work_.prefix()), core::ProgramKind::Supervisor, "20261214") {}
    // The work folder as the fixture made it.
    void Reset() {
        // Emptied first because copy_file fails when the target exists, and because a purge may
        // leave files that the first folder does not have. The copy below takes plain files and
        // does not go into subfolders.
        for (const auto& entry : std::filesystem::directory_iterator(work_.path()))
            std::filesystem::remove_all(entry.path());
        for (const auto& entry : std::filesystem::directory_iterator(pristine_.path()))
            std::filesystem::copy_file(entry.path(), work_.path() / entry.path().filename());
    }

  private:
    // Makes the tables in `pristine`; the runs work in `work`.
    static const std::string& Made(const std::string& pristine, const std::string& work) {
        MakeCustomerSide(pristine);
        MakeSupplierSide(pristine);
        bench::WriteFile(pristine + "gst.dat", "10  20000701        ");
        // Built from a count and a character, because a plain literal of zero bytes would be cut
        // off at the first one.
        bench::WriteFile(pristine + "number.dat", std::string(80, '\0'));
        return work;
    }

    // Both folders must be declared ahead of session_, whose initialiser uses their prefixes. The
    // session is then also destroyed before them.
    bench::TempFolder pristine_, work_;
    bench::DataSession session_;
};

PurgeFolders& Folders() {
    static PurgeFolders folders;
    return folders;
}

// range(0): 1 the customer side, 2 the supplier side, 3 both.
void BM_Purge(benchmark::State& state) {
    PurgeFolders& folders = Folders();
    supervisor::PurgeChoice choice;
    choice.cutOff = kCutOff;
    // The argument is read as two bits: 1 sets customers, 2 sets suppliers and 3 sets both.
    choice.customers = (state.range(0) & 1) != 0;
    choice.suppliers = (state.range(0) & 2) != 0;
    bench::CallCount calls;
    for (auto _ : state) {
        // A purge removes what it is meant to measure, so a second one on the same files would
        // find little to do. The copying is kept out of the time by the pause and out of the call
        // counts by starting them afterwards.
        state.PauseTiming();
        folders.Reset();
        state.ResumeTiming();
        calls.start();
        // A result that is not empty means the purge was refused. The run is then reported as an
        // error; otherwise a purge that did no work would show up as a very fast one.
        if (!supervisor::PurgeBefore(choice, {}).empty()) state.SkipWithError("refused");
        calls.stop();
    }
    const double n = static_cast<double>(state.iterations());
    // 5,000 customers, 500 suppliers, or 5,500 for both. It is the divisor of the per-owner
    // counters, so an argument with neither bit set must not be registered.
    const double accounts = (choice.customers ? kCustomers : 0) + (choice.suppliers ? kSuppliers : 0);
    state.counters["owners"] = accounts;
    state.counters["calls"] = calls.per(n, 1);
    state.counters["calls/owner"] = calls.per(n, accounts);
    state.counters["lock/owner"] = calls.per(&table::IoCallCounts::lock, n, accounts);
    state.counters["pread/owner"] = calls.per(&table::IoCallCounts::pread, n, accounts);
    state.counters["pwrite"] = calls.per(&table::IoCallCounts::pwrite, n, 1);
    state.counters["open+close"] =
        calls.per(&table::IoCallCounts::open, n, 1) + calls.per(&table::IoCallCounts::close, n, 1);
    state.counters["fsync"] = calls.per(&table::IoCallCounts::fsync, n, 1);
}
// One iteration is fixed because each needs its own copy of the folder; left free, the library
// would repeat the purge until it had enough time measured.
BENCHMARK(BM_Purge)->ArgName("side")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

// range(0) as BM_Purge's, on a copy of the scale folder made outside the timing.
void BM_PurgeScale(benchmark::State& state) {
    supervisor::PurgeChoice choice;
    choice.cutOff = "20240630";
    choice.customers = (state.range(0) & 1) != 0;
    choice.suppliers = (state.range(0) & 2) != 0;
    bench::CallCount calls;
    // There is no timing loop here and calls is not started or stopped: the helper is given the
    // state, the counts and the work to run. The first lambda, which gets a string, has nothing to
    // do; the second is the purge itself. The counters below are read once the helper has
    // returned.
    bench::OnScaleFolderCopies(
        state, "purge_bench_scale", "20261215", calls, [](const std::string&) {},
        [&] {
            if (!supervisor::PurgeBefore(choice, {}).empty()) state.SkipWithError("refused");
        });
    const double n = static_cast<double>(state.iterations());
    // Given per purge and not per owner, since the number of owners in the scale folder is not
    // known here.
    state.counters["calls"] = calls.per(n, 1);
    state.counters["lock"] = calls.per(&table::IoCallCounts::lock, n, 1);
    state.counters["pread"] = calls.per(&table::IoCallCounts::pread, n, 1);
    state.counters["pwrite"] = calls.per(&table::IoCallCounts::pwrite, n, 1);
    state.counters["open+close"] =
        calls.per(&table::IoCallCounts::open, n, 1) + calls.per(&table::IoCallCounts::close, n, 1);
    state.counters["fsync"] = calls.per(&table::IoCallCounts::fsync, n, 1);
}
// Argument 3 sets both bits, so customers and suppliers are purged in one run. UseRealTime bases
// the result on elapsed time, which includes waiting for the disk; processor time would leave that
// out.
BENCHMARK(BM_PurgeScale)->ArgName("side")->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

