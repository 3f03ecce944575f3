// What a user of a busy shop waits for, over the scale data folder (five years: 50,000
// customers, 5,000 products, 100,000 invoices ...): the customer and product searches, a
// keystroke in the customer and product pick lists, the scheduled pack and index rebuild and
// the supervisor's balance rebuilds, each through the procedure the screen calls. Every writing
// workload runs on a copy of the folder. Run it on two cores (taskset -c 0,1); bench/README.md
// gives the budgets.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_folder.h"
#include "core/configuration.h"
#include "core/formats.h"
#include "core/maintenance/maintenance_runs.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/screens/picklists/pick_lists.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "main/customers/customer_save.h"
#include "main/customers/screens/CustSrch.h"
#include "main/jobs/task_state.h"
#include "main/products/screens/ProdSrch.h"
#include "main/sales/invoice_slots.h"
#include "main/sales/quote_conversion.h"
#include "main/sales/quote_slots.h"
#include "platform/table/kept_records.h"
#include "platform/table/table.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/vb.h"
#include "records/customer.h"
#include "records/invprod.h"
#include "records/quote.h"
#include "records/task.h"
#include "supervisor/balance_runs.h"
#include "supervisor/deletions.h"
#include "supervisor/ledger_rebuild.h"
#include "supervisor/product_status.h"
#include "testing/child_process.h"
#include "tools/mkdata/demo_invoices.h"
#include "tools/mkdata/demo_job_saves.h"
#include "tools/mkdata/demo_run_state.h"

namespace {

namespace fs = std::filesystem;

// The last day of the scale folder's five years.
constexpr const char* kToday = "20261215";

// The calls of the timed part per operation, beside the time.
void Report(benchmark::State& state, const bench::CallCount& calls, double items = 1) {
    const double n = static_cast<double>(state.iterations());
    state.counters["calls"] = calls.per(n, items);
    state.counters["lock"] = calls.per(&table::IoCallCounts::lock, n, items);
    state.counters["pread"] = calls.per(&table::IoCallCounts::pread, n, items);
    state.counters["pwrite"] = calls.per(&table::IoCallCounts::pwrite, n, items);
    state.counters["fsync"] = calls.per(&table::IoCallCounts::fsync, n, items);
}

// The main program's state on `prefix` as start-up leaves it: the clock on the folder's last day
// and config1.dat's records read.
class MainSession {
  public:
    explicit MainSession(const std::string& prefix) : session_(prefix, core::ProgramKind::Main, kToday) {
        core::ConfigRecord1 = core::ReadConfigRecord(1).value_or(std::string(core::kConfigRecordLength, ' '));
        core::ConfigRecord2 = core::ReadConfigRecord(2).value_or(std::string(core::kConfigRecordLength, ' '));
    }
    ~MainSession() { core::CloseAllTables(); }

  private:
    bench::DataSession session_;
};

// A copy of the scale folder for a writing workload, removed at the end.
class WorkCopy {
  public:
    explicit WorkCopy(const std::string& name) : folder_(name) {
        bench::CopyFolder(bench::ScaleFolder(), folder_.path());
    }
    std::string prefix() const { return folder_.prefix(); }
    const fs::path& path() const { return folder_.path(); }

  private:
    bench::TempFolder folder_;
};

uintmax_t FolderBytes(const fs::path& folder) {
    uintmax_t bytes = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        if (e.is_regular_file()) bytes += e.file_size();
    return bytes;
}

// ---------------------------------------------------------------------------------------------
// Searches: "&Search" on the screen, the found lines going into its list.

// A text found in many customers (a common word of the names and streets), and both boxes empty.
// With `first` each search is a first one, nothing kept of the table from the one before: in a shop
// every document saved at any desk changes the customer table, so nearly every search is.
void BM_CustomerSearch(benchmark::State& state, const char* text, bool first = false) {
    MainSession session(bench::ScaleFolder());
    core::CustSrchCaller = 0;
    customers::CustSrch form;
    form.Show(); // on screen, as the list fills in a window
    form.Text1(0).SetText(text);
    bench::CallCount calls;
    for (auto _ : state) {
        if (first) {
            state.PauseTiming();
            table::ForgetAllKeptRecords();
            state.ResumeTiming();
        }
        calls.start();
        form.Command2.SetValue(true);
        calls.stop();
    }
    state.counters["found"] = form.List2.ListCount();
    Report(state, calls);
    form.Unload();
}
BENCHMARK_CAPTURE(BM_CustomerSearch, Common, "SMITH")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CustomerSearch, Empty, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CustomerSearch, CommonFirst, "SMITH", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CustomerSearch, EmptyFirst, "", true)->Unit(benchmark::kMillisecond);
// The first search of a program just started (run the benchmark once for each figure): nothing
// kept, the found lines going into memory the process has not used yet.
BENCHMARK_CAPTURE(BM_CustomerSearch, EmptyFirstOfTheProgram, "", true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The product search with the product code box ticked (as the screen opens) and unticked.
void BM_ProductSearch(benchmark::State& state, const char* text, bool codeOnly) {
    MainSession session(bench::ScaleFolder());
    core::ProdSrchCaller = 0;
    core::SearchGroupIndex = 0;
    products::ProdSrch form;
    form.Show();
    form.Text1(0).SetText(text);
    form.Check1(0).SetValue(codeOnly ? ui::vbChecked : ui::vbUnchecked);
    bench::CallCount calls;
    for (auto _ : state) {
        calls.start();
        form.Command2.SetValue(true);
        calls.stop();
    }
    state.counters["found"] = form.List2.ListCount();
    Report(state, calls);
    form.Unload();
}
BENCHMARK_CAPTURE(BM_ProductSearch, Common, "FRAME", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProductSearch, EmptyCodeOnly, "", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProductSearch, EmptyAnywhere, "", false)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------------------------
// Pick-list keystrokes: the invoice screen's customer box and its product lines' code box.

class PickScreen : public ui::Form {
  public:
    PickScreen() : ui::Form("PickBench") {}
    ui::TextBox Box{*this};
    ui::ListBox List{*this};
};

// The keystroke that brings the box to `typed`: one call of the pick list, every one after the
// first finding the table as the one before left it; with `first` each as the first, nothing kept
// of the table from the one before (on a file server, kept_records.h).
template <class Pick>
void Keystroke(benchmark::State& state, const std::string& typed, Pick pick, bool first = false) {
    PickScreen screen;
    screen.Show();
    bench::CallCount calls;
    for (auto _ : state) {
        if (first) table::ForgetAllKeptRecords();
        calls.start();
        pick(typed, screen.List, &screen.Box);
        calls.stop();
    }
    state.counters["listed"] = screen.List.ListCount();
    Report(state, calls);
    screen.Unload();
}

constexpr int kInvoiceCaller = 2;
constexpr int kInvProdsCaller = 2;

void BM_CustomerKeystroke(benchmark::State& state, const char* typed, bool first = false) {
    MainSession session(bench::ScaleFolder());
    core::OpenTable("customer", 1, "CODE", 1);
    core::TakeTag(1, "SEARCHKEY", 21);
    Keystroke(
        state, typed,
        [](const std::string& t, ui::ListBox& list, ui::TextBox* box) {
            core::CustomerPickList(t, list, kInvoiceCaller, box);
        },
        first);
}
// The commonest beginnings of the folder's search keys; a text shorter than the folder's
// "CustomerListAfter" lists nothing.
BENCHMARK_CAPTURE(BM_CustomerKeystroke, OneLetter, "J")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CustomerKeystroke, TwoLetters, "JA")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CustomerKeystroke, ThreeLetters, "MAR")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CustomerKeystroke, TwoLettersFirst, "JA", true)->Unit(benchmark::kMillisecond);

// The first keystroke after another desk's save: "JA" typed again (the records it read kept from
// the last time, as in TwoLetters), right after another process rewrote the balance of one of the
// customers it lists, under the update lock as an invoice or receipt save rewrites it. The desk
// reads again what the save wrote (the change record) instead of every listed record. With
// `settled`, the keystroke timed is the one typed two seconds after the save, the one right after
// it untimed: once the time the save left on the file has settled, what was kept by it is read
// again (what another program may have written in that tick of the file's time does not show).
void BM_CustomerKeystrokeAfterSave(benchmark::State& state, bool settled) {
    WorkCopy copy("scale_keystroke");
    MainSession session(copy.prefix());
    core::OpenTable("customer", 1, "CODE", 1);
    core::TakeTag(1, "SEARCHKEY", 21);
    // The listed customers' records, each rewritten in turn by the other desk.
    std::vector<long> listed;
    {
        table::Data4* d = core::Slot(1);
        (void)table::d4tagSelect(d, core::TagHandles[21]);
        for (int rc = table::d4seek(d, std::string("JA")); rc == table::r4success || rc == table::r4after;
             rc = table::d4skip(d, 1)) {
            if (table::d4recordLow(d).compare(7, 2, "JA") != 0) break;
            listed.push_back(table::d4recNoLow(d));
        }
        (void)table::d4tagSelect(d, core::TagHandles[1]);
    }
    if (listed.empty()) {
        state.SkipWithError("no customer begins JA");
        return;
    }
    PickScreen screen;
    screen.Show();
    // The folder as a desk finds it, its copy not made in the last two seconds (records read just
    // after a change no update of ours names are not kept beyond their hold).
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    auto typeJA = [&] { core::CustomerPickList("JA", screen.List, kInvoiceCaller, &screen.Box); };
    typeJA();
    bench::CallCount calls;
    size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const long recNo = listed[next++ % listed.size()];
        const std::string prefix = copy.prefix();
        const int rc = table_tests::Child([&] {
                           // Another desk: the parent's files and tables left alone.
                           core::CloseAllFiles();
                           core::CodeBaseHandle = table::code4initVB();
                           core::UpdateLockHold hold;
                           table::Code4* cb = table::code4initVB();
                           table::Data4* d = table::d4open(cb, prefix + "customer");
                           if (!d || table::d4go(d, recNo) != 0) return 1;
                           std::string& r = table::d4recordLow(d);
                           const double current = core::NumericValue(records::Customer.get(r, "CURRENT"));
                           records::Customer.set(r, "CURRENT", core::FormatMoney(current + 1, 10));
                           const int written = table::d4writeVB(d, recNo);
                           table::code4initUndo(cb);
                           hold.Release();
                           return written == 0 ? 0 : 2;
                       }).wait();
        if (rc != 0) {
            state.SkipWithError("the other desk could not save");
            return;
        }
        if (settled) {
            const auto saved = std::chrono::steady_clock::now();
            typeJA();
            std::this_thread::sleep_until(saved + std::chrono::milliseconds(2100));
        }
        state.ResumeTiming();
        calls.start();
        typeJA();
        calls.stop();
    }
    state.counters["listed"] = screen.List.ListCount();
    Report(state, calls);
    screen.Unload();
}
BENCHMARK_CAPTURE(BM_CustomerKeystrokeAfterSave, _, false)
    ->Name("BM_CustomerKeystroke/TwoLettersAfterOtherDeskSave")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_CustomerKeystrokeAfterSave, _, true)
    ->Name("BM_CustomerKeystroke/TwoLettersTwoSecondsAfterOtherDeskSave")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);

void BM_ProductKeystroke(benchmark::State& state, const char* typed) {
    MainSession session(bench::ScaleFolder());
    core::OpenTable("Product", 2, "CODE", 2);
    Keystroke(state, typed, [](const std::string& t, ui::ListBox& list, ui::TextBox* box) {
        core::ProductPickList(t, list, kInvProdsCaller, box);
    });
}
// The mouldings: 2,000 of the 5,000 codes begin "MLD-0", 100 of them "MLD-01".
BENCHMARK_CAPTURE(BM_ProductKeystroke, OneLetter, "M")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProductKeystroke, ThreeLetters, "MLD")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProductKeystroke, SixLetters, "MLD-01")->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------------------------
// Saves on a copy, through the saves of the invoice and quote editors with what the editors hold
// (the scale folder was made by the same), on the folder's last day.

constexpr const char* kDueDay = "20261222";

// What the saves enter: the folder's first active customer, the products of the last five
// invoice lines, and the tasks of the last job as the task screen holds them.
struct SaveInputs {
    std::string customerCode, searchKey;
    std::vector<tools::DemoInvoiceLine> lines;
    std::vector<std::string> tasks;
};

SaveInputs ReadInputs(const std::string& prefix) {
    SaveInputs in;
    table::Code4* cb = table::code4initVB();
    table::Data4* d = table::d4open(cb, prefix + "customer");
    for (int rc = table::d4top(d); rc == 0 && in.customerCode.empty(); rc = table::d4skip(d, 1)) {
        const std::string& r = table::d4recordLow(d);
        if (r[0] == '*' || records::Customer.get(r, "INACTIVE") == "X" ||
            records::Customer.get(r, "CODE") == "$$$$$$")
            continue;
        in.customerCode = records::Customer.get(r, "CODE");
        in.searchKey = core::TrimRight(records::Customer.get(r, "SEARCHKEY"));
    }
    d = table::d4open(cb, prefix + "Invprod");
    for (int rc = table::d4bottom(d); rc == 0 && in.lines.size() < 5; rc = table::d4skip(d, -1))
        if (table::d4recordLow(d)[0] != '*')
            in.lines.push_back({records::Invprod.get(table::d4recordLow(d), "PRODCODE"), "1", "25.00"});
    d = table::d4open(cb, prefix + "Task");
    std::string job;
    for (int rc = table::d4bottom(d); rc == 0; rc = table::d4skip(d, -1)) {
        const std::string& r = table::d4recordLow(d);
        if (r[0] == '*') continue;
        if (!job.empty() && records::Task.get(r, "JOBNUM") != job) break;
        job = records::Task.get(r, "JOBNUM");
        in.tasks.insert(in.tasks.begin(), r);
    }
    table::code4initUndo(cb);
    return in;
}

// The main program signed in on a copy of the folder, the clock on its last day, for saves.
class SaveCopy {
  public:
    SaveCopy() : SaveCopy(std::make_unique<WorkCopy>("scale_saves")) {}
    // On a copy made already (which another process may work on too).
    explicit SaveCopy(std::unique_ptr<WorkCopy> copy)
        : copy_(std::move(copy)), inputs_(ReadInputs(copy_->prefix())) {
        tools::StartDemoSaves(copy_->prefix(), shown);
        core::SetClockForTesting(kToday);
        core::Today = kToday;
        core::TodayMonthIndex = 2026 * 12 + 12;
    }
    ~SaveCopy() { core::SetClockForTesting(""); }
    const SaveInputs& inputs() const { return inputs_; }

    // A job of the inputs' tasks saved as the job screen saves it and put on a worksheet, as a
    // job is before its invoice is saved finished; its number.
    std::string SaveJob() {
        core::CloseAllTables();
        if (!tools::OpenJobSaveTables(shown)) return {};
        const tools::DemoJob job{"", inputs_.searchKey, kToday, kDueDay, inputs_.tasks};
        if (!tools::SaveEnteredJob(job).empty()) return {};
        const std::string number = jobs::JobNumber;
        tools::DemoWorksheet sheet;
        sheet.jobs.push_back(number);
        return tools::RunEnteredWorksheets({sheet}).empty() ? number : std::string();
    }
    bool OpenInvoiceTables() {
        core::CloseAllTables();
        return sales::invoice_slots::OpenInvoiceTables();
    }
    tools::DemoQuote Quote() const {
        tools::DemoQuote q;
        q.date = kToday;
        q.customer = inputs_.customerCode;
        q.kind = records::kTrueQuote;
        q.reference = "Quote for counter enquiry";
        for (const auto& l : inputs_.lines)
            q.products.push_back({l.code, l.quantity, ""});
        return q;
    }
    // The quote last stored: the highest number.
    std::string LastQuote() const {
        table::Data4* q = core::Slot(sales::quote_slots::kQuote);
        return q && table::d4bottom(q) == 0 ? records::Quote.get(table::d4recordLow(q), "INVNUM")
                                            : std::string();
    }

    std::string shown; // the first message a save showed: the inputs are wrong

  private:
    std::unique_ptr<WorkCopy> copy_;
    tools::RunStateKept kept_;
    tools::TaskStateKept taskState_;
    SaveInputs inputs_;
};

bool Refused(benchmark::State& state, const std::string& error, const std::string& shown) {
    if (error.empty() && shown.empty()) return false;
    state.SkipWithError((error.empty() ? shown : error).c_str());
    return true;
}

// A new invoice of five product lines invoicing a job of the task screen, with its effects on
// stock, the customer, the job and the ledger, the invoice editor's tables open from one save to
// the next. The jobs are saved and put on a worksheet first; the first invoice, untimed, opens
// the ground. The timing holds the editor's look-ups of the customer, the job and the five
// products before the save.
constexpr int kInvoiceSaves = 20;
// Saves made two seconds and more apart: fewer, as each waits.
constexpr int kSavesApart = 8;

// Between two timed saves made `apart`: untimed, until the times the last one left on its tables
// have settled (two seconds), as at a desk saving now and then, so that a table's comparison
// with its index against another program's writes is due at the next.
class SavesApart {
  public:
    explicit SavesApart(bool apart) : apart_(apart) {}
    void Wait(benchmark::State& state) {
        if (!apart_ || last_ == std::chrono::steady_clock::time_point()) return;
        state.PauseTiming();
        std::this_thread::sleep_until(last_ + std::chrono::milliseconds(2100));
        state.ResumeTiming();
    }
    void Saved() { last_ = std::chrono::steady_clock::now(); }

  private:
    bool apart_;
    std::chrono::steady_clock::time_point last_;
};

void BM_InvoiceSave(benchmark::State& state, bool apart) {
    SaveCopy save;
    std::vector<std::string> jobs;
    for (int i = 0; i <= (apart ? kSavesApart : kInvoiceSaves); ++i)
        if (jobs.push_back(save.SaveJob()); jobs.back().empty()) {
            Refused(state, "the job could not be saved", save.shown);
            return;
        }
    if (!save.OpenInvoiceTables()) return;
    auto invoice = [&](const std::string& job) {
        tools::DemoInvoice d;
        d.date = kToday;
        d.customer = save.inputs().customerCode;
        d.reference = "Framing job " + job;
        d.job = job;
        d.lines = save.inputs().lines;
        return d;
    };
    std::string header;
    if (Refused(state, tools::SaveEnteredInvoice(invoice(jobs.back()), save.shown, header), save.shown))
        return;
    jobs.pop_back();
    bench::CallCount calls;
    SavesApart between(apart);
    between.Saved();
    for (auto _ : state) {
        const tools::DemoInvoice d = invoice(jobs.back());
        jobs.pop_back();
        between.Wait(state);
        calls.start();
        const std::string error = tools::SaveEnteredInvoice(d, save.shown, header);
        calls.stop();
        between.Saved();
        if (Refused(state, error, save.shown)) return;
    }
    Report(state, calls);
    state.counters["tasks"] = static_cast<double>(save.inputs().tasks.size());
}
BENCHMARK_CAPTURE(BM_InvoiceSave, _, false)
    ->Name("BM_InvoiceSave")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kInvoiceSaves)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_InvoiceSave, _, true)
    ->Name("BM_InvoiceSave/TwoSecondsApart")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kSavesApart)
    ->UseRealTime();

// The invoice save above at a desk while a supervisor run goes on at another, both on one copy:
// the run in a second process (forked before this one opens anything), started with the desk's
// editor ready; then the saves from the run's start (its reading and working out before the lock
// included), each a while after the one before. A save's time beyond the one alone above is its
// wait for the run. The writing runs a shop meets: the customer balances on the first of a new
// month (every account's buckets move), the product status on the folder as its saves left it, and
// (under saves below) the deletion of the customers without transactions. Counters: the saves made while the
// run went on, the longest save, the run's time. The saves come every 500 ms (a busy counter), and every 50
// ms in the "Every50ms" cases, so that a run that takes well under a second on a local disk still meets
// saves.
enum class RunBehind { CustomerBalances, ProductStatus, DeleteCustomers };

constexpr int kSavesBehind = 10;
constexpr const char* kNewMonth = "20270101";

double MsBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The run of `which` on the folder `prefix` with the supervisor's tables; its wall time in ms.
// `started` is called at its first progress, or as it begins with `startedAtOnce`.
double TimedRun(RunBehind which, const std::string& prefix, const std::function<void()>& started = {},
                bool startedAtOnce = false) {
    const bool balances = which == RunBehind::CustomerBalances;
    bench::DataSession session(prefix, core::ProgramKind::Supervisor, balances ? kNewMonth : kToday);
    bool said = false;
    if (startedAtOnce && started) {
        started();
        said = true;
    }
    auto progress = [&](const std::string&) {
        if (!said && started) started();
        said = true;
    };
    const auto from = std::chrono::steady_clock::now();
    if (balances) {
        core::OpenTable("customer", 1, "CODE", 1);
        core::OpenTable("Supplier", 2, "CODE", 2);
        supervisor::BalanceRunHooks hooks;
        hooks.progress = progress;
        supervisor::RecomputeCustomerBalances("", true, hooks);
    } else if (which == RunBehind::ProductStatus) {
        supervisor::RebuildProductStatus("", 365, supervisor::ProductStatusPartsOf(true, false), progress);
    } else {
        supervisor::DeleteCustomersWithoutTransactions(progress);
    }
    const double ms = MsBetween(from, std::chrono::steady_clock::now());
    if (!said && started) started();
    return ms;
}

void BM_SaveBehindRun(benchmark::State& state, RunBehind which, int betweenSavesMs) {
    auto copy = std::make_unique<WorkCopy>("scale_save_behind");
    const std::string prefix = copy->prefix();
    table_tests::Signal go, started, done;
    int runTime[2];
    if (::pipe(runTime) != 0) return;
    table_tests::Child run([&] {
        if (go.waitFor(-1) != 'g') return 0; // however long the jobs take to make ready
        // The saves begin with the run, its reading and working out before the lock included.
        const double ms = TimedRun(
            which, prefix, [&] { started.raise(); }, true);
        done.raise();
        return ::write(runTime[1], &ms, sizeof ms) == sizeof ms ? 0 : 1;
    });
    SaveCopy save(std::move(copy));
    std::vector<std::string> jobs;
    for (int i = 0; i <= kSavesBehind; ++i)
        if (jobs.push_back(save.SaveJob()); jobs.back().empty()) break;
    std::string header;
    auto invoice = [&] {
        tools::DemoInvoice d;
        d.date = kToday;
        d.customer = save.inputs().customerCode;
        d.reference = "Framing job " + jobs.back();
        d.job = jobs.back();
        d.lines = save.inputs().lines;
        jobs.pop_back();
        return d;
    };
    if (jobs.size() != kSavesBehind + 1 || !save.OpenInvoiceTables()) {
        go.raise('q');
        state.SkipWithError("the desk could not save");
        return;
    }
    // The first, untimed, opens the ground as in the workload above.
    if (Refused(state, tools::SaveEnteredInvoice(invoice(), save.shown, header), save.shown)) {
        go.raise('q');
        return;
    }
    go.raise('g');
    started.waitFor();
    bench::CallCount calls;
    int during = 0;
    double longest = 0;
    int made = 0;
    for (auto _ : state) {
        // The first at the run's start, each of the others a while after the one before.
        if (made++ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(betweenSavesMs));
        const tools::DemoInvoice d = invoice();
        const auto from = std::chrono::steady_clock::now();
        calls.start();
        const std::string error = tools::SaveEnteredInvoice(d, save.shown, header);
        calls.stop();
        const double ms = MsBetween(from, std::chrono::steady_clock::now());
        state.SetIterationTime(ms / 1000);
        longest = std::max(longest, ms);
        if (!done.raised()) ++during;
        if (Refused(state, error, save.shown)) break;
    }
    double runMs = 0;
    if (run.wait() != 0 || ::read(runTime[0], &runMs, sizeof runMs) != sizeof runMs)
        state.SkipWithError("the run failed");
    ::close(runTime[0]);
    ::close(runTime[1]);
    Report(state, calls);
    state.counters["during run"] = during;
    state.counters["longest ms"] = longest;
    state.counters["run ms"] = runMs;
}
BENCHMARK_CAPTURE(BM_SaveBehindRun, CustomerBalances, RunBehind::CustomerBalances, 500)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kSavesBehind)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_SaveBehindRun, CustomerBalancesEvery50ms, RunBehind::CustomerBalances, 50)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kSavesBehind)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_SaveBehindRun, ProductStatus, RunBehind::ProductStatus, 500)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kSavesBehind)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_SaveBehindRun, ProductStatusEvery50ms, RunBehind::ProductStatus, 50)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kSavesBehind)
    ->UseManualTime();

// A writing run at one desk while another desk saves an invoice every 200 ms (as BM_InvoiceSave
// saves it), against the same run alone, each the first run on a fresh copy, both in this
// benchmark's run: the run in a process of its own, the saves here. `vs_alone` is the run's time
// under the saves over its time alone; each save changes tables the run holds, which it follows
// at its next hold.
constexpr int kBetweenSavesMs = 200;
// Jobs made ready for the saves: more than a run under saves meets.
constexpr int kJobsReady = 200;

void BM_RunUnderSaves(benchmark::State& state, RunBehind which) {
    for (auto _ : state) {
        // Alone, on a copy of its own.
        double aloneMs = 0;
        {
            WorkCopy alone("scale_run_alone");
            int pipeMs[2];
            if (::pipe(pipeMs) != 0) return;
            table_tests::Child run([&] {
                const double ms = TimedRun(which, alone.prefix());
                return ::write(pipeMs[1], &ms, sizeof ms) == sizeof ms ? 0 : 1;
            });
            const bool ok = run.wait() == 0 && ::read(pipeMs[0], &aloneMs, sizeof aloneMs) == sizeof aloneMs;
            ::close(pipeMs[0]);
            ::close(pipeMs[1]);
            if (!ok) {
                state.SkipWithError("the run alone failed");
                return;
            }
        }
        // Under saves.
        auto copy = std::make_unique<WorkCopy>("scale_run_under_saves");
        const std::string prefix = copy->prefix();
        table_tests::Signal go, started, done;
        int pipeMs[2];
        if (::pipe(pipeMs) != 0) return;
        table_tests::Child run([&] {
            if (go.waitFor(-1) != 'g') return 0; // however long the jobs take to make ready
            // The saves begin with the run, its reading and working out before the lock included.
            const double ms = TimedRun(
                which, prefix, [&] { started.raise(); }, true);
            done.raise();
            return ::write(pipeMs[1], &ms, sizeof ms) == sizeof ms ? 0 : 1;
        });
        SaveCopy save(std::move(copy));
        std::vector<std::string> jobs;
        for (int i = 0; i < kJobsReady; ++i)
            if (jobs.push_back(save.SaveJob()); jobs.back().empty()) break;
        std::string header;
        // Once the jobs made ready are used up, invoices of the five lines alone.
        int withoutJob = 0;
        auto invoice = [&] {
            tools::DemoInvoice d;
            d.date = kToday;
            d.customer = save.inputs().customerCode;
            d.lines = save.inputs().lines;
            if (jobs.empty()) {
                d.reference = "Counter sale";
                ++withoutJob;
                return d;
            }
            d.reference = "Framing job " + jobs.back();
            d.job = jobs.back();
            jobs.pop_back();
            return d;
        };
        if (jobs.size() != kJobsReady || !save.OpenInvoiceTables() ||
            Refused(state, tools::SaveEnteredInvoice(invoice(), save.shown, header), save.shown)) {
            go.raise('q');
            if (!state.error_occurred()) state.SkipWithError("the desk could not save");
            return;
        }
        go.raise('g');
        started.waitFor();
        int saves = 0;
        double longest = 0, total = 0;
        bench::CallCount calls;
        // The first save at the run's start, then one every kBetweenSavesMs.
        auto next = std::chrono::steady_clock::now();
        while (!done.raised()) {
            std::this_thread::sleep_until(next);
            next += std::chrono::milliseconds(kBetweenSavesMs);
            if (done.raised()) break;
            const tools::DemoInvoice d = invoice();
            const auto from = std::chrono::steady_clock::now();
            calls.start();
            const std::string error = tools::SaveEnteredInvoice(d, save.shown, header);
            calls.stop();
            const double ms = MsBetween(from, std::chrono::steady_clock::now());
            longest = std::max(longest, ms);
            total += ms;
            ++saves;
            if (Refused(state, error, save.shown)) break;
        }
        double underMs = 0;
        if (run.wait() != 0 || ::read(pipeMs[0], &underMs, sizeof underMs) != sizeof underMs)
            state.SkipWithError("the run under saves failed");
        ::close(pipeMs[0]);
        ::close(pipeMs[1]);
        state.SetIterationTime(underMs / 1000);
        state.counters["alone ms"] = aloneMs;
        state.counters["vs_alone"] = aloneMs > 0 ? underMs / aloneMs : 0;
        state.counters["saves"] = saves;
        state.counters["save ms"] = saves ? total / saves : 0;
        state.counters["longest save ms"] = longest;
        state.counters["save calls"] = saves ? static_cast<double>(calls.total().Total()) / saves : 0;
        state.counters["saves without a job"] = withoutJob;
    }
}
BENCHMARK_CAPTURE(BM_RunUnderSaves, CustomerBalancesNewMonth, RunBehind::CustomerBalances)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_RunUnderSaves, ProductStatus, RunBehind::ProductStatus)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_RunUnderSaves, DeleteCustomersWithoutTransactions, RunBehind::DeleteCustomers)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();

// A new quote of the same five products, then its conversion into an unfinished invoice.
void BM_QuoteSave(benchmark::State& state, bool apart) {
    SaveCopy save;
    if (!tools::OpenJobSaveTables(save.shown)) return;
    bench::CallCount calls;
    SavesApart between(apart);
    for (auto _ : state) {
        between.Wait(state);
        calls.start();
        const std::string error = tools::SaveEnteredQuote(save.Quote());
        calls.stop();
        between.Saved();
        if (Refused(state, error, save.shown)) return;
    }
    Report(state, calls);
}
BENCHMARK_CAPTURE(BM_QuoteSave, _, false)
    ->Name("BM_QuoteSave")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_QuoteSave, _, true)
    ->Name("BM_QuoteSave/TwoSecondsApart")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kSavesApart)
    ->UseRealTime();

// The customer editor's save, its tables open as the editor opens them: a new customer under a
// search key no customer has (the key sought under the lock and not found), or the telephone of a
// customer of the folder changed (found).
void BM_CustomerSave(benchmark::State& state, bool newCustomer, bool apart) {
    SaveCopy save;
    core::CloseAllTables();
    core::OpenTable("customer", 1, "CODE", 1);
    for (auto [name, slot] :
         {std::pair{"SEARCHKEY", 21}, {"HEADOFFICE", 22}, {"REPCODE", 23}, {"POSTCODE", 24}})
        if (!core::TakeTag(1, name, slot)) {
            state.SkipWithError("no customer tag");
            return;
        }
    core::OpenTable("CustAdd", 12, "CODE", 12);
    core::OpenTable("reps", 10, "CODE", 10);
    bench::CallCount calls;
    SavesApart between(apart);
    int n = 0;
    for (auto _ : state) {
        customers::CustomerEntry entry;
        entry.text[0] = newCustomer ? "ZBENCH" + std::to_string(++n) : save.inputs().searchKey;
        entry.text[1] = "Bench Framing";
        entry.text[6] = "555" + std::to_string(1000 + ++n);
        between.Wait(state);
        calls.start();
        const customers::CustomerSaveResult result = customers::SaveCustomer(entry);
        calls.stop();
        between.Saved();
        if (!result.saved) {
            state.SkipWithError(("not saved: " + result.message).c_str());
            return;
        }
    }
    Report(state, calls);
}
BENCHMARK_CAPTURE(BM_CustomerSave, New, true, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_CustomerSave, Existing, false, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_CustomerSave, NewTwoSecondsApart, true, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kSavesApart)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_CustomerSave, ExistingTwoSecondsApart, false, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kSavesApart)
    ->UseRealTime();

void BM_QuoteConversion(benchmark::State& state) {
    SaveCopy save;
    if (!tools::OpenJobSaveTables(save.shown)) return;
    bench::CallCount calls;
    for (auto _ : state) {
        state.PauseTiming();
        if (Refused(state, tools::SaveEnteredQuote(save.Quote()), save.shown)) return;
        sales::QuoteConversion c;
        c.quoteNumber = save.LastQuote();
        state.ResumeTiming();
        calls.start();
        sales::ConvertQuote(c);
        calls.stop();
        if (!c.converted) {
            state.SkipWithError(("not converted: " + c.message).c_str());
            return;
        }
    }
    Report(state, calls);
}
BENCHMARK(BM_QuoteConversion)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// ---------------------------------------------------------------------------------------------
// The pack and index rebuild: the yardstick is copying the folder's bytes once; beside it the same
// copy with every file synced, as the rebuild syncs each index file it writes (`synced` 1).

void BM_CopyFolder(benchmark::State& state) {
    const bool synced = state.range(0) != 0;
    const std::string from = bench::ScaleFolder();
    bench::TempFolder to("scale_copy");
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(to.path());
        state.ResumeTiming();
        bench::CopyFolder(from, to.path(), synced);
    }
    state.counters["MB"] = static_cast<double>(FolderBytes(from)) / 1e6;
}
BENCHMARK(BM_CopyFolder)
    ->ArgName("synced")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// What a rebuild waits for at the least: the index files as a rebuild writes them (one made,
// untimed, on a copy of the folder), written anew and each synced before the next, as a rebuild
// syncs each before it takes the old one's place. Only the syncs are timed.
void BM_SyncIndexFiles(benchmark::State& state) {
    WorkCopy rebuilt("scale_rebuilt");
    {
        MainSession session(rebuilt.prefix());
        core::RebuildIndexes(core::CatalogueVariant::Main, {});
    }
    bench::TempFolder to("scale_sync");
    uintmax_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(to.path());
        fs::create_directories(to.path());
        std::vector<int> written;
        bytes = 0;
        for (const fs::directory_entry& e : fs::directory_iterator(rebuilt.path())) {
            if (e.path().extension() != ".tix") continue;
            const fs::path copy = to.path() / e.path().filename();
            fs::copy_file(e.path(), copy);
            written.push_back(::open(copy.c_str(), O_RDONLY));
            bytes += e.file_size();
        }
        state.ResumeTiming();
        for (int fd : written)
            if (fd < 0 || ::fsync(fd) != 0) state.SkipWithError("could not sync");
        state.PauseTiming();
        for (int fd : written)
            ::close(fd);
        state.ResumeTiming();
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_SyncIndexFiles)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The scheduled run of the main program (start-up's PackIndex): every table packed and indexed,
// then every index built, on a fresh copy each time (`pack` false: the rebuild alone).
void BM_PackAndRebuild(benchmark::State& state) {
    const bool pack = state.range(0) != 0;
    bench::CallCount calls;
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = std::make_unique<WorkCopy>("scale_pack");
        {
            MainSession session(copy->prefix());
            state.ResumeTiming();
            calls.start();
            // As the main program's start-up runs them.
            core::MaintenanceHooks hooks;
            hooks.buildsBehind = true;
            if (pack)
                core::PackTables(core::CatalogueVariant::Main, hooks);
            else
                core::RebuildIndexes(core::CatalogueVariant::Main, hooks);
            calls.stop();
            state.PauseTiming();
        }
        copy.reset();
        state.ResumeTiming();
    }
    Report(state, calls);
}
BENCHMARK(BM_PackAndRebuild)
    ->ArgName("pack")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// ---------------------------------------------------------------------------------------------
// The supervisor's balance rebuilds (the Readjust screen), each on a copy: the first, untimed, run
// writes what the folder's saves left otherwise; the timed ones find it right. Beside them the
// runs a shop meets, which write: the balances on the first of the next month, every account with
// money owing aged a month, and the product status on the folder as the day's saves left it.

// The first of the month after the folder's last day.
constexpr const char* kNextMonth = "20270101";

class SupervisorCopy {
  public:
    explicit SupervisorCopy(const char* today = kToday)
        : copy_("scale_balances"), session_(copy_.prefix(), core::ProgramKind::Supervisor, today) {
        core::OpenTable("customer", 1, "CODE", 1);
        core::OpenTable("Supplier", 2, "CODE", 2);
    }

  private:
    WorkCopy copy_;
    bench::DataSession session_;
};

template <class Run> void Rebuild(benchmark::State& state, Run run) {
    SupervisorCopy copy;
    run();
    bench::CallCount calls;
    for (auto _ : state) {
        calls.start();
        run();
        calls.stop();
    }
    Report(state, calls);
}

// The first run on a fresh copy with the clock on `today`: the one that writes.
template <class Run> void FirstRun(benchmark::State& state, const char* today, Run run) {
    bench::CallCount calls;
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = std::make_unique<SupervisorCopy>(today);
        state.ResumeTiming();
        calls.start();
        run();
        calls.stop();
        state.PauseTiming();
        copy.reset();
        state.ResumeTiming();
    }
    Report(state, calls);
}

void RecomputeCustomers() {
    supervisor::RecomputeCustomerBalances("", true, {});
}
void RecomputeSuppliers() {
    supervisor::RecomputeSupplierBalances({});
}
// The Readjust screen's 365 days back, both parts.
void RebuildStatus() {
    supervisor::RebuildProductStatus("", 365, supervisor::ProductStatusPartsOf(true, false), {});
}

void BM_CustomerBalances(benchmark::State& state) {
    Rebuild(state, RecomputeCustomers);
}
BENCHMARK(BM_CustomerBalances)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_CustomerBalancesNewMonth(benchmark::State& state) {
    FirstRun(state, kNextMonth, RecomputeCustomers);
}
BENCHMARK(BM_CustomerBalancesNewMonth)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_SupplierBalances(benchmark::State& state) {
    Rebuild(state, RecomputeSuppliers);
}
BENCHMARK(BM_SupplierBalances)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_SupplierBalancesNewMonth(benchmark::State& state) {
    FirstRun(state, kNextMonth, RecomputeSuppliers);
}
BENCHMARK(BM_SupplierBalancesNewMonth)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ProductStatus(benchmark::State& state) {
    Rebuild(state, RebuildStatus);
}
BENCHMARK(BM_ProductStatus)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ProductStatusAfterSaves(benchmark::State& state) {
    FirstRun(state, kToday, RebuildStatus);
}
BENCHMARK(BM_ProductStatusAfterSaves)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_LedgerRebuild(benchmark::State& state) {
    Rebuild(state, [] { supervisor::RebuildLedger(kToday, {}); });
}
BENCHMARK(BM_LedgerRebuild)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
