// The product status rebuild of the Readjust screen: 5,000 products counted against 20,000
// documents (10,000 quotes and 10,000 invoices of three product lines) in a 365-day window, with
// as many documents again from the year before it; and the stock on order from 2,000 purchase
// orders of five lines.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_folder.h"
#include "core/dates.h"
#include "core/formats.h"
#include "core/table_access.h"
#include "platform/table/file_io.h"
#include "platform/table/table.h"
#include "records/invoice.h"
#include "records/invprod.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/quote.h"
#include "records/sorder.h"
#include "records/sordprod.h"
#include "supervisor/product_status.h"

namespace {

using bench::Digits;
using bench::Money;

constexpr long kProducts = 5000;
constexpr long kWindowDocuments = 10000; // of each kind, in the window
constexpr long kDocuments = 2 * kWindowDocuments; // of each kind, the year before too
constexpr long kLinesPerDocument = 3;
constexpr long kOrders = 2000;
constexpr long kLinesPerOrder = 5;
constexpr const char* kToday = "20261214";
constexpr int kDaysBack = 365;

std::string ProductCode(long n) {
    return core::PadRight("P" + Digits(n, 6), 9);
}

// Document n of a kind: the first half dated through the year before the window, the second half
// through the window (its last day today).
std::string DocumentDate(long n) {
    const long day = (n - 1) * 2 * kDaysBack / kDocuments; // 0 .. 729
    return core::AddDays(core::AddDays(kToday, -2 * kDaysBack + 1), static_cast<int>(day));
}

// Line l (1 .. 3) of document n names one of the products, scattered.
std::string LineProduct(long n, long l) {
    return ProductCode((n * 7919 + l * 104729) % kProducts + 1);
}

std::string Header(const records::Layout& h, long n, const std::string& kind, const std::string& unfinished) {
    return bench::Record(h, [&](std::string& r) {
        h.set(r, "INVNUM", Digits(n, 8));
        h.set(r, "INVTYPE2", kind);
        h.set(r, "UNFINISHED", unfinished);
        h.set(r, "DATE", DocumentDate(n));
        h.set(r, "CUSTCODE", Digits(n % 1000 + 1, 6));
    });
}

std::string Line(const records::Layout& l, long n, bool converted) {
    const long document = (n - 1) / kLinesPerDocument + 1;
    return bench::Record(l, [&](std::string& r) {
        l.set(r, "INVNUM", Digits(document, 8));
        l.set(r, "PRODCODE", LineProduct(document, (n - 1) % kLinesPerDocument + 1));
        l.set(r, "QTY", core::RightAlignNum(std::to_string(n % 7 + 1), 4));
        l.set(r, "LINEFLAG", converted ? "X" : " ");
        l.set(r, "PRICE", Money(10, 8));
    });
}

class StatusFolder {
  public:
    StatusFolder()
        : folder_("productstatus_bench"), session_(Made(folder_.prefix()), core::ProgramKind::Supervisor, kToday) {}

  private:
    static const std::string& Made(const std::string& prefix) {
        bench::MakeTable(prefix, records::Product, kProducts, [](long n) {
            const auto& p = records::Product;
            return bench::Record(p, [&](std::string& r) {
                p.set(r, "GROUP", "  10");
                p.set(r, "CODE", ProductCode(n));
                p.set(r, "DESCRIPTIN", "Moulding " + std::to_string(n));
                p.set(r, "CURSTOCK", Money(12, 8));
                p.set(r, "ONORDER", Money(0, 8));
            });
        });
        // One product in ten has no prodmore record yet: the first run appends it.
        bench::MakeTable(prefix, records::Prodmore, kProducts * 9 / 10, [](long n) {
            return bench::Record(records::Prodmore, [&](std::string& r) {
                records::Prodmore.set(r, "CODE", ProductCode(n));
                records::Prodmore.set(r, "BARCODE", "93000" + Digits(n, 8));
            });
        });
        const char* quoteKinds[] = {"0", "1", "2", "3", "4"};
        bench::MakeTable(prefix, records::Quote, kDocuments, [&](long n) {
            return Header(records::Quote, n, quoteKinds[n % 5], n % 11 == 0 ? "1" : "0");
        });
        bench::MakeTable(prefix, records::Qprod, kDocuments * kLinesPerDocument,
                         [](long n) { return Line(records::Qprod, n, n % 10 == 0); });
        const char* invoiceKinds[] = {"0", "0", "0", "1", "2"};
        bench::MakeTable(prefix, records::Invoice, kDocuments, [&](long n) {
            return Header(records::Invoice, n, invoiceKinds[n % 5], n % 13 == 0 ? "1" : "0");
        });
        bench::MakeTable(prefix, records::Invprod, kDocuments * kLinesPerDocument,
                         [](long n) { return Line(records::Invprod, n, false); });
        bench::MakeTable(prefix, records::Sorder, kOrders, [](long n) {
            const auto& o = records::Sorder;
            return bench::Record(o, [&](std::string& r) {
                o.set(r, "ORDERNUM", Digits(n, 8));
                o.set(r, "SUPPCODE", Digits(n % 100 + 1, 6));
                o.set(r, "DATE", core::AddDays(kToday, -static_cast<int>(n * 2 * kDaysBack / kOrders)));
                o.set(r, "FINDATE", n % 4 == 0 ? core::AddDays(kToday, -1) : "");
            });
        });
        bench::MakeTable(prefix, records::SordProd, kOrders * kLinesPerOrder, [](long n) {
            const auto& l = records::SordProd;
            const long order = (n - 1) / kLinesPerOrder + 1;
            return bench::Record(l, [&](std::string& r) {
                l.set(r, "ORDNUM", Digits(order, 8));
                l.set(r, "PRODCODE", ProductCode((n * 7919) % kProducts + 1));
                l.set(r, "QTY", Money(static_cast<double>(n % 9 + 1), 8));
                l.set(r, "DELIVDATE", n % 3 == 0 ? core::AddDays(kToday, -2) : "");
            });
        });
        return prefix;
    }

    bench::TempFolder folder_;
    bench::DataSession session_;
};

StatusFolder& Folder() {
    static StatusFolder folder;
    return folder;
}

// range(0): 0 the status quantities, 1 both parts, 2 the stock on order only; range(1): one
// product chosen (1) or all of them (0).
void BM_ProductStatus(benchmark::State& state) {
    Folder();
    const auto parts = supervisor::ProductStatusPartsOf(state.range(0) == 1, state.range(0) == 2);
    const std::string chosen = state.range(1) ? ProductCode(kProducts / 2) : "";
    const long products = state.range(1) ? 1 : kProducts;
    supervisor::RebuildProductStatus(chosen, kDaysBack, parts, {}); // the missing prodmore records appended
    bench::CallCount calls;
    for (auto _ : state) {
        calls.start();
        supervisor::RebuildProductStatus(chosen, kDaysBack, parts, {});
        calls.stop();
    }
    const double n = static_cast<double>(state.iterations()) * static_cast<double>(products);
    state.counters["products"] = static_cast<double>(products);
    state.counters["calls/product"] = calls.per(1, n);
    state.counters["lock/product"] = calls.per(&table::IoCallCounts::lock, 1, n);
    state.counters["pread/product"] = calls.per(&table::IoCallCounts::pread, 1, n);
    state.counters["pwrite/product"] = calls.per(&table::IoCallCounts::pwrite, 1, n);
}
BENCHMARK(BM_ProductStatus)
    ->ArgNames({"parts", "one"})
    ->Args({0, 1})
    ->Args({2, 1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace

