// The invoice report over 100,000 stored invoices of 3 lines each (2 product lines, 1 service
// line), a date range over the first 25,000, 50,000 or all of them, in the standard layout without
// and with "Show Detail".
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "core/dates.h"
#include "core/gst_rates.h"
#include "core/numbered_files.h"
#include "core/report/report_files.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "main/salesreports/invoice_report.h"
#include "platform/table/file_io.h"
#include "platform/table/table.h"
#include "records/customer.h"
#include "records/invdeliv.h"
#include "records/invoice.h"
#include "records/invprod.h"
#include "records/invserv.h"
#include "records/product.h"
#include "records/task.h"

namespace {

using bench::Digits;
using bench::Money;

// The folder always holds all 100,000 invoices, and a run's argument changes only the end of the
// date range, so the timings show the cost of a longer range in tables of constant size. Folder()
// builds the data and opens the tables once for both benchmarks, which differ only in the detail
// flag they give RunReport. Each pass opens the report file, runs the report and closes the file;
// all three steps are timed, but system calls are counted for the report alone. The report works
// on the tables and the GST file that the constructor opened under fixed numbers.
constexpr long kInvoices = 100000;
constexpr long kCustomers = 1000;
constexpr long kProducts = 500;
// The run arguments must be multiples of this, or the date range would cover fewer invoices than
// the figures are divided by.
constexpr long kPerDay = 100;

// The yyyymmdd date of day `day` from 1 January 2023.
std::string DayDate(long day) {
    return core::AddDays("20230101", static_cast<int>(day));
}

class InvoiceFolder {
  public:
    InvoiceFolder() : folder_("invoicereport_bench") {
        const std::string prefix = folder_.prefix();
        bench::MakeTable(prefix, records::Customer, kCustomers, [](long n) {
            std::string r = records::Customer.blankRecord();
            records::Customer.set(r, "CODE", Digits(n, 6));
            records::Customer.set(r, "SEARCHKEY", "KEY" + Digits(n, 6));
            records::Customer.set(r, "NAME", "Customer number " + std::to_string(n));
            records::Customer.set(r, "CUSTTYPE", "01");
            return r;
        });
        bench::MakeTable(prefix, records::Product, kProducts, [](long n) {
            std::string r = records::Product.blankRecord();
            records::Product.set(r, "CODE", "PRD-" + Digits(n, 3));
            records::Product.set(r, "DESCRIPTIN", "Moulding " + std::to_string(n));
            records::Product.set(r, "GROUP", "   1");
            return r;
        });
        bench::MakeTable(prefix, records::Invoice, kInvoices, [](long n) {
            const records::Layout& i = records::Invoice;
            std::string r = i.blankRecord();
            i.set(r, "INVNUM", Digits(n, 8));
            for (const char* flag : {"TRADE", "INVTYPE2", "UNFINISHED", "TAXCODE"})
                i.set(r, flag, "0");
            // Invoices 1 to 100 fall on 1 January 2023 and 101 to 200 on the next day. The last
            // hundred get day 999, which is 26 September 2025.
            i.set(r, "DATE", DayDate((n - 1) / kPerDay));
            // Invoice 1 goes to customer 2 and invoice 1000 to customer 1, so each customer has
            // 100 invoices.
            i.set(r, "CUSTCODE", Digits(n % kCustomers + 1, 6));
            i.set(r, "REFERENCE", "Framing order " + std::to_string(n));
            // The totals agree with the lines made below: two product lines of 2 at 10.00 give 40,
            // the service line gives 15, and 5.50 is 10 % of the 55 together.
            i.set(r, "PRODTOTAL", Money(40, 8));
            i.set(r, "SERVTOTAL", Money(15, 8));
            i.set(r, "GST", Money(5.5, 8));
            i.set(r, "COSTTOTAL", Money(22, 8));
            return r;
        });
        bench::MakeTable(prefix, records::Invprod, kInvoices * 2, [](long n) {
            std::string r = records::Invprod.blankRecord();
            records::Invprod.set(r, "INVNUM", Digits((n + 1) / 2, 8));
            records::Invprod.set(r, "PRODCODE", "PRD-" + Digits(n % kProducts + 1, 3));
            records::Invprod.set(r, "QTY", "   2");
            records::Invprod.set(r, "PRICE", Money(10, 8));
            return r;
        });
        bench::MakeTable(prefix, records::Invserv, kInvoices, [](long n) {
            std::string r = records::Invserv.blankRecord();
            records::Invserv.set(r, "INVNUM", Digits(n, 8));
            records::Invserv.set(r, "DESCRIPTN", "Freight to the door");
            records::Invserv.set(r, "QTY", "  1");
            records::Invserv.set(r, "PRICE", Money(15, 8));
            return r;
        });
        bench::MakeTable(prefix, records::Task, std::vector<std::string>{});
        bench::MakeTable(prefix, records::Invdeliv, std::vector<std::string>{});
        // The text is exactly 20 characters, the record length given to OpenDataFile below: the
        // rate in 4, the date in 8 and 8 blanks.
        bench::WriteFile(prefix + "gst.dat", "10  20000701        ");

        // The folder and the handle must be in place before the first file or table is opened.
        core::DataFolder = prefix;
        core::UserId = "BM";
        core::ReportNumber = 1;
        core::DocumentKind = 0;
        core::CodeBaseHandle = table::code4initVB();
        core::OpenDataFile("gst.dat", core::kGstRateFile, 20);
        // The slots the invoice report screen opens for a run.
        core::OpenTable("customer", 1, "CODE", 1);
        // A second tag is taken on a table that is already open, so this has to follow its
        // OpenTable. Its number is the table's slot plus 20, as with 24 for slot 4.
        core::TakeTag(1, "SEARCHKEY", 21);
        core::OpenTable("invoice", 4, "INVNUM", 4);
        core::TakeTag(4, "DATE", 24);
        core::OpenTable("product", 2, "CODE", 2);
        core::OpenTable("invprod", 5, "INVNUM", 5);
        core::OpenTable("invserv", 6, "INVNUM", 6);
        core::OpenTable("Task", 7, "JOBNUM", 7);
        core::OpenTable("invdeliv", 3, "INVNUM", 3);
    }
    ~InvoiceFolder() {
        // Files are closed before the handle is given up, and folder_ removes the directory after
        // this body has ended.
        core::CloseAllFiles();
        table::code4initUndo(core::CodeBaseHandle);
    }

  private:
    bench::TempFolder folder_;
};

InvoiceFolder& Folder() {
    static InvoiceFolder folder;
    return folder;
}

void RunReport(benchmark::State& state, bool detail) {
    Folder();
    const long invoices = state.range(0);
    salesreports::InvoiceReportCriteria c;
    c.dateFrom = core::DateToDisplay(DayDate(0));
    // Both ends of the range count. For 25,000 invoices the last day is 25,000 / 100 - 1 = 249, so
    // days 0 to 249 hold 250 times 100 invoices.
    c.dateTo = core::DateToDisplay(DayDate(invoices / kPerDay - 1));
    c.showDetail = detail;
    // Answers 1 for the options numbered 1, 5 and 8 and 0 for every other index.
    c.check = [](int index) { return index == 1 || index == 5 || index == 8 ? 1 : 0; };
    salesreports::InvoiceReportTotals totals;
    table::IoCallCounts calls;
    for (auto _ : state) {
        core::OpenReportFile(1);
        // Read after the report file is opened, and again before it is closed, so neither step
        // adds to the counts.
        const table::IoCallCounts before = table::IoCalls();
        totals = salesreports::RunInvoiceReport(c, core::ReportOutput(), nullptr, {});
        const table::IoCallCounts run = table::IoCalls() - before;
        core::ReportOutput().Close();
        calls.lock += run.lock;
        calls.pread += run.pread;
        calls.pwrite += run.pwrite;
        calls.open += run.open; calls.close += run.close; calls.fstat += run.fstat; calls.mmap += run.mmap + run.munmap;
    }
    // This is the report's own count from the last pass. It should equal the run's argument, by
    // which the figures below are divided.
    state.counters["invoices"] = static_cast<double>(totals.invoiceCount);
    const double per = static_cast<double>(state.iterations()) * static_cast<double>(invoices);
    state.counters["lock/inv"] = static_cast<double>(calls.lock) / per;
    state.counters["pread/inv"] = static_cast<double>(calls.pread) / per;
    state.counters["pwrite/inv"] = static_cast<double>(calls.pwrite) / per;
    state.counters["open/inv"] = static_cast<double>(calls.open) / per;
    state.counters["close/inv"] = static_cast<double>(calls.close) / per;
    state.counters["fstat/inv"] = static_cast<double>(calls.fstat) / per;
    state.counters["mmap/inv"] = static_cast<double>(calls.mmap) / per;
    // Gives the library the size of this run, from which Complexity() fits a growth curve over the
    // three arguments.
    state.SetComplexityN(invoices);
}

void BM_InvoiceReport(benchmark::State& state) {
    RunReport(state, false);
}
void BM_InvoiceReportWithDetail(benchmark::State& state) {
    RunReport(state, true);
}

BENCHMARK(BM_InvoiceReport)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_InvoiceReportWithDetail)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace

