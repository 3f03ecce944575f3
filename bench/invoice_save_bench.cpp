// The re-save of a finished invoice through SaveInvoice: almost all of it runs under the update lock
// (the stored version given back, lines deleted and written again, stock, customer and ledger
// effects applied, the rollback journal kept); the checks before it are a few lookups. One of 500
// product lines of 50 products, and one of five lines with its job, as a desk saves most days.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "main/sales/invoice_save.h"
#include "main/sales/invoice_slots.h"
#include "platform/table/journal.h"
#include "platform/table/table.h"
#include "records/customer.h"
#include "records/genled.h"
#include "records/invoice.h"
#include "records/job.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/task.h"

namespace {

using bench::Digits;

// Both benchmarks first save a new invoice outside the timed loop, read the number it was given
// from the returned header, and then save the same entry under that number again and again. The
// invoice is replaced each time, not added, so the tables stay about the same size however many
// passes run. They share one folder, and the tables, dates and settings that SaveInvoice works
// with are globals set up by its constructor. A save that does not end as Saved stops the
// benchmark with the message from the result.
constexpr int kProducts = 50;
// Ten times the number of products, so the same product and stock records are needed by many lines
// of one invoice.
constexpr size_t kProductLines = 500;
// Lies between the first open date, 1 July 2026, and the day set as today, 14 December 2026.
// Moving it or those dates apart could make the save be refused.
constexpr const char* kDocumentDate = "20261201";

// A data folder with every table, gst.dat at 10 %, the invoice counter, a customer, the products
// with their prodmore records and the ledger accounts an invoice posts to; removed at the end.
class InvoiceFolder {
  public:
    InvoiceFolder() : folder_("invoice_bench") {
        const std::string prefix = folder_.prefix();
        std::vector<std::string> products, prodmore, genled;
        for (int i = 1; i <= kProducts; ++i) {
            std::string p = records::Product.blankRecord();
            records::Product.set(p, "CODE", "PRD-" + Digits(i, 3));
            records::Product.set(p, "DESCRIPTIN", "Product " + std::to_string(i));
            records::Product.set(p, "UNITCOST", core::FormatMoney(5, 8));
            records::Product.set(p, "CURSTOCK", core::FormatMoney(100000, 8));
            products.push_back(p);
            std::string m = records::Prodmore.blankRecord();
            // Same code as the product made in this pass, so each product has its prodmore record.
            records::Prodmore.set(m, "CODE", "PRD-" + Digits(i, 3));
            prodmore.push_back(m);
        }
        for (const char* code : {"4010", "2140", "6510", "3120", "2160", "4910"}) {
            std::string g = records::Genled.blankRecord();
            records::Genled.set(g, "CODE", code);
            genled.push_back(g);
        }
        std::string customer = records::Customer.blankRecord();
        records::Customer.set(customer, "CODE", "000001");
        records::Customer.set(customer, "SEARCHKEY", "BENCH");
        records::Customer.set(customer, "LAYOUT", "*");
        // The job of the five-line invoice: on a worksheet, one task priced without formulas.
        std::string job = records::Job.blankRecord();
        records::Job.set(job, "JOBNUM", "00000501");
        // The job belongs to the same customer that the invoice entry names, and its number is
        // also the one the task record and the benchmark use.
        records::Job.set(job, "CUSTCODE", "000001");
        records::Job.set(job, "WKSHTNUM", "00000009");
        std::string task = records::Task.blankRecord();
        // The task's figures agree with the 10 % rate in gst.dat: GST of 5 on a price of 50.
        for (const auto& [field, value] : std::vector<std::pair<const char*, std::string>>{
                 {"JOBNUM", "00000501"}, {"TASKNUM", "01"}, {"DESCRIPTN", "Framed print"}, {"QTY", "   1"},
                 {"COSTEACH", core::FormatMoney(20, 8)}, {"PRICEEX", core::FormatMoney(50, 8)},
                 {"GSTEACH", core::FormatMoney(5, 8)}, {"C20FLAG", "-"}, {"C21FLAG", "-"}})
            records::Task.set(task, field, value);
        // The tables not listed here are created too, as the save needs more of them than the six
        // that get records.
        bench::MakeAllTables(prefix, {{&records::Product, products},
                                      {&records::Prodmore, prodmore},
                                      {&records::Customer, {customer}},
                                      {&records::Genled, genled},
                                      {&records::Job, {job}},
                                      {&records::Task, {task}}});
        // Four characters of rate, eight of date and eight blanks make the 20 characters with
        // which the file is opened below.
        bench::WriteFile(prefix + "gst.dat", std::string("10  ") + "20000701" + std::string(8, ' '));
        std::string counters(80, '\0');
        counters[0] = 20;
        bench::WriteFile(prefix + "number.dat", counters);
        core::DataFolder = prefix;
        core::UserId = "bn";
        core::UserLevel = 1;
        core::Today = "20261214";
        core::EarliestOpenDate = "20260701";
        core::FinYearStart = "20260701";
        core::PrevFinYearStart = "20250701";
        // Months are counted as year times 12 plus month, giving 24324 here and 24319 for the
        // first open month. They repeat Today and EarliestOpenDate in another form, so all four
        // have to be changed together.
        core::TodayMonthIndex = 2026 * 12 + 12;
        core::FirstOpenMonth = 2026 * 12 + 7;
        core::ConfigRecord1 = std::string(256, ' ');
        core::ConfigRecord2 = std::string(256, ' ');
        // The tables are opened last, once the folder, user, dates and settings are in place.
        core::CodeBaseHandle = table::code4initVB();
        core::OpenDataFile("gst", core::kGstRateFile, 20);
        sales::invoice_slots::OpenInvoiceTables();
    }
    ~InvoiceFolder() {
        // Files are closed first, while the handle is valid; the directory is removed when folder_
        // is destroyed after this body.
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

void BM_InvoiceReSave(benchmark::State& state) {
    Folder();
    sales::DocumentFigures figures;
    figures.date = kDocumentDate;
    figures.productLines = bench::ProductLinesOf(kProductLines, kProducts);
    sales::InvoiceEntry entry;
    // All zeros marks an invoice without a number yet; the save gives it one, which is read from
    // the header below.
    entry.number = "00000000";
    entry.customerCode = "000001";
    entry.deposit = "0.00";
    sales::InvoiceSaveResult first = sales::SaveInvoice(entry, figures);
    if (first.outcome != sales::InvoiceSaveResult::Saved) {
        state.SkipWithError(first.message.c_str());
        return;
    }
    const std::string number = records::Invoice.get(first.header, "INVNUM");
    for (auto _ : state) {
        // With the stored number the save takes the path for an existing invoice: its earlier
        // effects are given back before the same lines are applied again.
        entry.number = number;
        const sales::InvoiceSaveResult r = sales::SaveInvoice(entry, figures);
        if (r.outcome != sales::InvoiceSaveResult::Saved) {
            state.SkipWithError(r.message.c_str());
            // The library does not end a ranged loop after SkipWithError, so the function has to
            // leave it itself.
            return;
        }
    }
    state.counters["lines"] = static_cast<double>(kProductLines);
}
BENCHMARK(BM_InvoiceReSave)->Unit(benchmark::kMillisecond);

void BM_InvoiceFiveLinesWithJob(benchmark::State& state) {
    Folder();
    sales::DocumentFigures figures;
    figures.date = kDocumentDate;
    figures.productLines = bench::ProductLinesOf(5, kProducts);
    figures.jobNumber = "00000501";
    sales::InvoiceEntry entry;
    entry.number = "00000000";
    entry.customerCode = "000001";
    entry.deposit = "0.00";
    // The invoice that takes the job, once for every repetition.
    static std::string number;
    // The library may call this function several times while it settles the number of passes. The
    // static keeps the number between calls, so the job is put on one invoice only; after a failed
    // first save it stays empty and the next call tries again.
    if (number.empty()) {
        sales::InvoiceSaveResult first = sales::SaveInvoice(entry, figures);
        if (first.outcome != sales::InvoiceSaveResult::Saved) {
            state.SkipWithError(first.message.c_str());
            return;
        }
        number = records::Invoice.get(first.header, "INVNUM");
    }
    bench::CallCount calls;
    for (auto _ : state) {
        entry.number = number;
        // The stored invoice already carries this job, so the entry says it was loaded with it.
        // The first save leaves this unset because no invoice had the job then.
        entry.loadedJobNumber = figures.jobNumber;
        // Counting covers SaveInvoice alone, not the preparation of the entry.
        calls.start();
        const sales::InvoiceSaveResult r = sales::SaveInvoice(entry, figures);
        calls.stop();
        if (r.outcome != sales::InvoiceSaveResult::Saved) {
            state.SkipWithError(r.message.c_str());
            return;
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["calls"] = calls.per(n, 1);
    state.counters["writes"] = calls.per(&table::IoCallCounts::pwrite, n, 1);
    state.counters["syncs"] = calls.per(&table::IoCallCounts::fsync, n, 1);
    // Unlike the three averages above, this is the journal size of the last save only.
    state.counters["journal_bytes"] = static_cast<double>(table::LastJournalBytes());
}
BENCHMARK(BM_InvoiceFiveLinesWithJob)->Unit(benchmark::kMillisecond);

} // namespace
