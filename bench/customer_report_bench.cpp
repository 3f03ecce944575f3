// The customer report over 50,000 customers: the whole walk with a code, name and balance column,
// and with the activity test, which seeks every customer's code and date in four transaction
// tables (about one customer in three has a transaction after the date).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "core/maintenance/index_catalogue.h"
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

constexpr long kCustomers = 50000;
constexpr long kTransactions = 20000; // per transaction table

std::string Digits(long n, int width) {
    std::string s = std::to_string(n);
    return std::string(static_cast<size_t>(width) - s.size(), '0') + s;
}

std::string Money(double amount) {
    char text[16];
    std::snprintf(text, sizeof text, "%10.2f", amount);
    return text;
}

bool SameName(std::string a, std::string b) {
    auto lower = [](std::string& s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    };
    lower(a);
    lower(b);
    return a == b;
}

// Creates the table with its catalogue tags from the records `make` gives for 1 .. count.
template <class Make>
void MakeTable(const std::string& prefix, const records::Layout& layout, long count, Make make) {
    table::CreateTable(prefix, layout.name(), layout.dbfFields());
    table::Code4* cb = table::code4initVB();
    table::Data4* d = table::d4open(cb, prefix + layout.name());
    for (long n = 1; n <= count; ++n) {
        table::d4appendStart(d, 0);
        table::d4recordLow(d) = make(n);
        table::d4append(d);
    }
    for (const auto& entry : core::IndexCatalogue(core::CatalogueVariant::Main))
        if (SameName(entry.tableName, layout.name()))
            table::i4create(d, prefix + layout.name(), core::TagInfos(entry));
    table::code4initUndo(cb);
}

// A data folder of customers, reps and transactions dated over 2023 and 2024, removed at the end.
class ReportFolder {
  public:
    ReportFolder() {
        const char* tmp = std::getenv("TMPDIR");
        folder_ =
            std::filesystem::path(tmp ? tmp : "/tmp") / ("custreport_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        const std::string prefix = folder_.string() + "/";
        std::mt19937_64 rng(5);
        MakeTable(prefix, records::Customer, kCustomers, [&](long n) {
            const records::Layout& c = records::Customer;
            std::string r = c.blankRecord();
            c.set(r, "CODE", Digits(n, 6));
            c.set(r, "SEARCHKEY", "KEY" + Digits(static_cast<long>(rng() % 1000000), 6));
            c.set(r, "NAME", "Customer number " + std::to_string(n));
            c.set(r, "ADDR4", std::to_string(3000 + rng() % 900));
            c.set(r, "REPCODE", "  " + std::to_string(rng() % 5 + 1));
            c.set(r, "CURRENT", Money(static_cast<double>(rng() % 500000) / 100));
            c.set(r, "LAYOUT", "*");
            return r;
        });
        MakeTable(prefix, records::Reps, 5, [](long n) {
            std::string r = records::Reps.blankRecord();
            records::Reps.set(r, "CODE", "  " + std::to_string(n));
            records::Reps.set(r, "NAME", "Rep " + std::to_string(n));
            return r;
        });
        MakeTable(prefix, records::CustAdd, 0, [](long) { return std::string(); });
        MakeTable(prefix, records::Cdeliv, 0, [](long) { return std::string(); });
        const records::Layout* transactions[] = {&records::Adjust, &records::Invoice, &records::Quote,
                                                 &records::Receipt};
        for (const records::Layout* layout : transactions) {
            MakeTable(prefix, *layout, kTransactions, [&](long) {
                std::string r = layout->blankRecord();
                layout->set(r, "CUSTCODE", Digits(static_cast<long>(rng() % kCustomers) + 1, 6));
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
        core::CloseAllTables();
        table::code4initUndo(core::CodeBaseHandle);
        std::filesystem::remove_all(folder_);
    }

  private:
    std::filesystem::path folder_;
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

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
