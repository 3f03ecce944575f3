#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <functional>

#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/table_access.h"
#include "core/tests/catalogue_tables.h"
#include "core/update_lock.h"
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
#include "supervisor/tests/balance_fixture.h"
#include "supervisor/tests/balance_runs_fixture.h"
#include "supervisor/tests/run_fixture.h"
#include "testing/child_process.h"

namespace {

using namespace supervisor_tests;

using supervisor::AgeOfDate;
using supervisor::Buckets;
using supervisor::MonthStarts;
using supervisor::MoveNegativeBuckets;

TEST(MonthStartsTest, EachMonthBackAndJanuaryIntoTheYearBefore) {
    struct Case {
        const char* today;
        const char* s1;
        const char* s2;
        const char* s3;
        const char* s4;
    } cases[] = {
        {"20261214", "20261201", "20261101", "20261001", "20260901"},
        {"20270115", "20270101", "20261201", "20261101", "20261001"},
        {"20270301", "20270301", "20270201", "20270101", "20261201"},
    };
    for (const auto& c : cases) {
        const auto s = MonthStarts(c.today);
        EXPECT_EQ(V({s.s1, s.s2, s.s3, s.s4}), V({c.s1, c.s2, c.s3, c.s4})) << c.today;
    }
}

TEST(AgeOfDateTest, ByMonthStartBlankOldestFutureCurrent) {
    struct Case {
        const char* date;
        int age;
    } cases[] = {{"20261201", 0}, {"20261231", 0}, {"20270105", 0}, {"20261130", 1}, {"20261101", 1},
                 {"20261031", 2}, {"20261001", 2}, {"20260930", 3}, {"        ", 3}, {"19990101", 3}};
    for (const auto& c : cases)
        EXPECT_EQ(AgeOfDate(c.date, "20261201", "20261101", "20261001"), c.age) << c.date;
}

TEST(MoveNegativeBucketsTest, CreditsGoOldestFirstThenBack) {
    struct Case {
        Buckets in, out;
    } cases[] = {
        {{-50, 20, 0, 100}, {0, 0, 0, 70}},
        {{0, 0, 0, -10}, {-10, 0, 0, 0}},
        {{10, -30, 5, 0}, {-15, 0, 0, 0}},
        {{100, 0, -20, 0}, {80, 0, 0, 0}},
        {{5, 5, 5, 5}, {5, 5, 5, 5}},
    };
    for (const auto& c : cases) {
        Buckets b = c.in;
        MoveNegativeBuckets(b);
        EXPECT_EQ(b, c.out) << c.in[0] << " " << c.in[1] << " " << c.in[2] << " " << c.in[3];
    }
}

TEST_F(BalanceRunsTest, CustomerRunAgesEveryTransactionAndListsTheMovedTotals) {
    MakeCustomerTables();
    const V before = StoredRecords("customer");
    const table::IoCallCounts callsBefore = table::IoCalls();
    EXPECT_EQ(RunCustomers(), "");
    // Four accounts rewritten in one hold of the update lock (two on a machine that stalls the run
    // past the events' pace): a journal synced once a hold, not once an account.
    EXPECT_LE((table::IoCalls() - callsBefore).fsync, 2u);
    EXPECT_FALSE(ended());
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
    EXPECT_FALSE(core::IsFileOpen(core::kGstRateFile));

    // 000100: adjustment period 3 this month and period 2 last month into 90 days; a receipt two
    // months ago against 30 days out of 90 days; one this month against 60 days out of 60 days; the
    // standard invoice current; the others count nowhere. 60 days at -10 moves into 90 days.
    const std::string first = StoredCustomer("000100");
    EXPECT_EQ(BucketsOf(first), V({Money(110), Money(0), Money(0), Money(120)}));
    // Last month: only what is dated before 1 December, aged on 1 Nov / 1 Oct / 1 Sep.
    EXPECT_EQ(BucketsOf(first, true), V({Money(0), Money(0), Money(30), Money(0)}));
    EXPECT_EQ(first.substr(0, 404), before[0].substr(0, 404));
    EXPECT_EQ(first.substr(484), before[0].substr(484));

    EXPECT_EQ(StoredCustomer("000200"), before[1]); // inactive: untouched
    EXPECT_EQ(BucketsOf(StoredCustomer("000300")), V({Money(0), Money(0), Money(0), Money(0)}));
    // Within 0.02: reformatted and not listed.
    EXPECT_EQ(BucketsOf(StoredCustomer("000400")), V({Money(50), Money(0), Money(0), Money(0)}));
    const std::string fifth = StoredCustomer("000500");
    EXPECT_EQ(BucketsOf(fifth), V({Money(30), Money(40), Money(0), Money(0)}));
    EXPECT_EQ(BucketsOf(fifth, true), V({Money(40), Money(0), Money(0), Money(0)}));

    const std::string line1 = "000100 " + core::PadRight("Framers Guild", 32) + " " + core::FormatMoney(0, 14) +
                              core::FormatMoney(230, 14);
    const std::string line3 = "000300 " + core::PadRight("No Business", 32) + " " + core::FormatMoney(100, 14) +
                              core::FormatMoney(0, 14);
    EXPECT_EQ(listed, V({line1, line3}));
    EXPECT_EQ(line1.size(), 68u);
    EXPECT_EQ(folder.readFile("Check.lst"), line1 + "\r\n" + line3 + "\r\n");
    EXPECT_EQ(progress.size(), 5u);
    EXPECT_EQ(progress[0], "000100 " + core::PadRight("Framers Guild", 32));

    // A second run finds every total right: an empty list, and no account written (not a byte,
    // not a write counter).
    listed.clear();
    const std::string accounts = folder.readFile("customer.dbf");
    RunCustomers();
    EXPECT_TRUE(listed.empty());
    EXPECT_EQ(folder.readFile("Check.lst"), "");
    EXPECT_EQ(folder.readFile("customer.dbf"), accounts);
}

// The list is emptied and written under the update lock: a run killed as it lists the first
// account leaves the last list and the accounts as they were once the journal is rolled back.
TEST_F(BalanceRunsTest, AKilledRunLeavesTheLastCheckList) {
    MakeCustomerTables();
    const std::string last = "000900 An earlier list\r\n";
    folder.writeFile("Check.lst", last);
    const std::string accounts = folder.readFile("customer.dbf");
    const pid_t pid = ::fork();
    if (pid == 0) {
        OpenAccounts();
        supervisor::BalanceRunHooks hooks;
        hooks.checkLine = [](const std::string&) { ::_exit(9); };
        supervisor::RecomputeCustomerBalances("", true, hooks);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9) << status;
    core::RollBackInterruptedUpdate();
    EXPECT_EQ(folder.readFile("Check.lst"), last);
    EXPECT_EQ(folder.readFile("customer.dbf"), accounts);
    EXPECT_NE(folder.readFile("TableRepair.log").find("that did not finish: 1 file put back as it was"),
              std::string::npos)
        << folder.readFile("TableRepair.log");
}

TEST_F(BalanceRunsTest, WithoutTheLastMonthSwitchThoseBucketsKeepTheirs) {
    MakeCustomerTables();
    const V before = StoredRecords("customer");
    RunCustomers("", false);
    const std::string first = StoredCustomer("000100");
    EXPECT_EQ(BucketsOf(first), V({Money(110), Money(0), Money(0), Money(120)}));
    EXPECT_EQ(first.substr(444), before[0].substr(444));
}

TEST_F(BalanceRunsTest, AChosenCustomerIsTheOnlyOneAndAChosenInactiveOneChangesNothing) {
    MakeCustomerTables();
    const V before = StoredRecords("customer");
    RunCustomers("000300");
    V after = StoredRecords("customer");
    for (size_t i : {0u, 1u, 3u, 4u})
        EXPECT_EQ(after[i], before[i]) << i;
    EXPECT_EQ(BucketsOf(after[2]), V({Money(0), Money(0), Money(0), Money(0)}));
    EXPECT_EQ(progress, V({"000300 " + core::PadRight("No Business", 32)}));

    const std::string bytes = folder.readFile("customer.dbf");
    RunCustomers("000200");
    EXPECT_EQ(folder.readFile("customer.dbf"), bytes);
    EXPECT_EQ(folder.readFile("Check.lst"), "");
    // Chosen again, the account already right is not written.
    RunCustomers("000300");
    EXPECT_EQ(folder.readFile("customer.dbf"), bytes);
}

TEST_F(BalanceRunsTest, ACheckListThatCannotBeMadeEndsTheRunBeforeAnyWrite) {
    MakeCustomerTables();
    std::filesystem::create_directory(folder.prefix() + "Check.lst");
    const std::string bytes = folder.readFile("customer.dbf");
    EXPECT_EQ(RunCustomers(),
              "Could Not Open Check.lst: a directory stands under Check.lst, where only a plain file is used");
    EXPECT_EQ(folder.readFile("customer.dbf"), bytes);
    EXPECT_FALSE(core::IsFileOpen(core::kGstRateFile));
}

// Another desk holds the update lock while it saves: the run waits for it before the account,
// and reads what that save wrote.
TEST_F(BalanceRunsTest, TheRunWaitsForTheUpdateLockAndReadsWhatWasSavedMeanwhile) {
    customers = {customers[2]};
    adjustments.clear();
    invoices.clear();
    receipts.clear();
    MakeCustomerTables();
    // The other desk saves an invoice before it lets go.
    EXPECT_TRUE(WaitsForAnotherDesk([this] { RunCustomers(); }, [this] {
        table::Code4* cb = table::code4initVB();
        table::Data4* d = table::d4open(cb, folder.prefix() + "Invoice");
        table::i4open(d, folder.prefix() + "Invoice");
        table::d4appendStart(d, 0);
        table::d4recordLow(d) = balance_fixture::Invoice("00000009", "000300", "20261213", "0", "0", "12.00", "");
        table::d4append(d);
        table::code4initUndo(cb);
    }));
    EXPECT_EQ(BucketsOf(StoredCustomer("000300")), V({Money(12), Money(0), Money(0), Money(0)}));
}

// A desk waiting for the run's update lock, let in at its next hand-over, saves an invoice of a
// customer the run has not reached yet and renames that customer: the run counts the invoice, lists
// the customer under its new name and keeps the name.
TEST_F(BalanceRunsTest, AnotherDeskSavesBetweenTwoHoldsOfTheRun) {
    MakeCustomerTables();
    std::string renamed = customers[4];
    records::Customer.set(renamed, "NAME", "Renamed Pty");
    core_tests::WaitingDesk desk([&] {
        StoreRecord("Invoice", 0, balance_fixture::Invoice("00000009", "000500", "20261213", "0", "0", "12.00", ""));
        StoreRecord("customer", 5, renamed);
        return true;
    });
    OpenAccounts();
    supervisor::BalanceRunHooks hooks;
    hooks.checkLine = [this](const std::string& line) { listed.push_back(line); };
    hooks.progress = [&](const std::string& text) {
        progress.push_back(text);
        if (progress.size() == 1) {
            desk.Go();
            OutlastThePace();
        }
    };
    EXPECT_EQ(supervisor::RecomputeCustomerBalances("", true, hooks), "");
    core::CloseAllTables();
    ASSERT_TRUE(desk.Saved());
    const std::string fifth = StoredCustomer("000500");
    EXPECT_EQ(records::Customer.get(fifth, "NAME"), core::PadRight("Renamed Pty", 32));
    EXPECT_EQ(BucketsOf(fifth), V({Money(42), Money(40), Money(0), Money(0)}));
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[2], "000500 " + core::PadRight("Renamed Pty", 32) + " " + core::FormatMoney(70, 14) +
                             core::FormatMoney(82, 14));
    // The accounts before it as a run alone leaves them.
    EXPECT_EQ(BucketsOf(StoredCustomer("000100")), V({Money(110), Money(0), Money(0), Money(120)}));
}

// The run reads its tables without the update lock while another desk saves, the save under way
// as the run stamps and reads the accounts and committed only once they are read (as the run
// stamps the invoices): it renamed a customer before, and after, saved an invoice of that customer
// and wrote another customer's balance. At its first hold the run follows the whole save: the
// invoice counted, the new name listed and kept, the other balance listed as the save left it, and
// every other account as a run alone leaves it.
namespace during_read {
std::function<void()> whenInvoicesUnlocked;
bool accountsRead = false;

std::string NameOf(int fd) {
    char link[PATH_MAX];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link - 1);
    std::string name(link, n > 0 ? static_cast<std::size_t>(n) : 0);
    name = name.substr(name.find_last_of('/') + 1);
    for (char& ch : name)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return name;
}

ssize_t Pread(int fd, void* buf, size_t count, off_t offset) {
    if (offset > 0 && NameOf(fd) == "customer.dbf") accountsRead = true;
    return table::DefaultFileOps().pread(fd, buf, count, offset);
}

int Lock(int fd, int cmd, struct flock* lock) {
    const int rc = table::DefaultFileOps().lock(fd, cmd, lock);
    if (lock->l_type == F_UNLCK && accountsRead && whenInvoicesUnlocked && NameOf(fd) == "invoice.dbf") {
        const std::function<void()> then = std::move(whenInvoicesUnlocked);
        whenInvoicesUnlocked = nullptr;
        then();
    }
    return rc;
}
} // namespace during_read

TEST_F(BalanceRunsTest, ASaveUnderWayAsTheRunReadsItsTablesIsCountedWhole) {
    MakeCustomerTables();
    std::string renamed = customers[4], lowered = customers[2];
    records::Customer.set(renamed, "NAME", "Renamed Pty");
    records::Customer.set(lowered, "CURRENT", Money(90));
    table_tests::Signal begun, goOn;
    table_tests::Child desk([&] {
        core_tests::BecomeAnotherDesk();
        core::UpdateLockHold hold;
        StoreRecord("customer", 5, renamed);
        begun.raise();
        // Not for ever: a run that never reads the invoices so would wait for this desk's lock.
        for (int i = 0; i < 2000 && !goOn.raised(); ++i)
            ::usleep(10000);
        StoreRecord("Invoice", 0,
                    balance_fixture::Invoice("00000009", "000500", "20261213", "0", "0", "12.00", ""));
        StoreRecord("customer", 3, lowered);
        hold.Release();
        return 0;
    });
    ASSERT_EQ(begun.waitFor(), 'x');
    int deskEnded = 1;
    during_read::accountsRead = false;
    during_read::whenInvoicesUnlocked = [&] {
        goOn.raise();
        deskEnded = desk.wait();
    };
    table::FileOps ops = table::DefaultFileOps();
    ops.pread = during_read::Pread;
    ops.lock = during_read::Lock;
    table::SetFileOps(ops);
    const std::string failure = RunCustomers();
    table::SetFileOps(table::DefaultFileOps());
    EXPECT_EQ(failure, "");
    EXPECT_FALSE(during_read::whenInvoicesUnlocked) << "the save went on during the run's reading";
    EXPECT_EQ(deskEnded, 0);

    const std::string fifth = StoredCustomer("000500");
    EXPECT_EQ(records::Customer.get(fifth, "NAME"), core::PadRight("Renamed Pty", 32));
    EXPECT_EQ(BucketsOf(fifth), V({Money(42), Money(40), Money(0), Money(0)}));
    EXPECT_EQ(BucketsOf(StoredCustomer("000100")), V({Money(110), Money(0), Money(0), Money(120)}));
    EXPECT_EQ(BucketsOf(StoredCustomer("000300")), V({Money(0), Money(0), Money(0), Money(0)}));
    EXPECT_EQ(BucketsOf(StoredCustomer("000400")), V({Money(50), Money(0), Money(0), Money(0)}));
    EXPECT_EQ(listed, V({"000100 " + core::PadRight("Framers Guild", 32) + " " + core::FormatMoney(0, 14) +
                             core::FormatMoney(230, 14),
                         "000300 " + core::PadRight("No Business", 32) + " " + core::FormatMoney(90, 14) +
                             core::FormatMoney(0, 14),
                         "000500 " + core::PadRight("Renamed Pty", 32) + " " + core::FormatMoney(70, 14) +
                             core::FormatMoney(82, 14)}));
}

// A desk let in between two holds saves an invoice of a customer the run has not reached, and
// leaves the customer's record as it was: the run, which worked every account out before it took
// the lock, counts the invoice all the same.
TEST_F(BalanceRunsTest, AnotherDesksTransactionAloneIsCountedForItsAccount) {
    MakeCustomerTables();
    core_tests::WaitingDesk desk([&] {
        StoreRecord("Invoice", 0, balance_fixture::Invoice("00000009", "000500", "20261213", "0", "0", "12.00", ""));
        return true;
    });
    OpenAccounts();
    supervisor::BalanceRunHooks hooks;
    hooks.progress = [&](const std::string& text) {
        progress.push_back(text);
        if (progress.size() == 1) {
            desk.Go();
            OutlastThePace();
        }
    };
    EXPECT_EQ(supervisor::RecomputeCustomerBalances("", true, hooks), "");
    core::CloseAllTables();
    ASSERT_TRUE(desk.Saved());
    EXPECT_EQ(BucketsOf(StoredCustomer("000500")), V({Money(42), Money(40), Money(0), Money(0)}));
}

// Desks saving while the run goes through a few thousand customers: a desk that finds the run's
// hold is let in at the run's next hand-over, the run going on only after its save, and one desk
// after another when several wait; a desk that dies while it waits holds nobody up. Each save adds
// an invoice of a customer the run has done and one it has not reached, with their balances, so
// that every balance is right after both only if neither lost the other's writes. With no desk
// waiting the run keeps the lock: it lets it go only when its update has lasted its span.
TEST_F(BalanceRunsTest, DesksWaitingForTheRunAreLetInAtItsNextHandOver) {
    constexpr int kCustomers = 3000;
    auto code = [](int n) { return core::ZeroPad(std::to_string(n), 6); };
    auto amount = [](int n) { return (n % 50) + 1.0; };
    struct Case {
        const char* what;
        int desks;
        bool firstWaiterDies;
    } cases[] = {
        {"no desk", 0, false},
        {"one desk", 1, false},
        {"two desks", 2, false},
        {"two desks, the first to wait killed", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        customers.clear();
        invoices.clear();
        adjustments.clear();
        receipts.clear();
        for (int n = 1; n <= kCustomers; ++n) {
            customers.push_back(
                balance_fixture::Customer(code(n), "Customer " + std::to_string(n), {"", "", "", ""}));
            invoices.push_back(balance_fixture::Invoice(core::ZeroPad(std::to_string(n), 8), code(n),
                                                        "20261201", "0", "0", core::FormatMoney(amount(n), 8),
                                                        "0.00"));
        }
        MakeCustomerTables();

        // Desk d (from 0) saves an invoice of 100 + d for customer 1 + d and for customer 3000 - d.
        std::vector<double> added(kCustomers + 1, 0.0);
        table_tests::Signal waiting; // says which desk has its turn
        table_tests::Signal token;   // the desk that finds it dies
        if (c.firstWaiterDies) token.raise();
        std::vector<std::unique_ptr<table_tests::Signal>> go, saved;
        std::vector<std::unique_ptr<table_tests::Child>> desks;
        for (int d = 0; d < c.desks; ++d) {
            go.push_back(std::make_unique<table_tests::Signal>());
            saved.push_back(std::make_unique<table_tests::Signal>());
        }
        for (int d = 0; d < c.desks; ++d) {
            desks.push_back(std::make_unique<table_tests::Child>([&, d] {
                if (go[d]->waitFor() != 'g') return 0;
                // Says it has its turn; with the token there, takes it and dies holding the turn.
                core::SetLockWaitObserver([&, d] {
                    waiting.raise(static_cast<char>('0' + d));
                    if (!token.raised()) return;
                    token.waitFor();
                    ::raise(SIGKILL);
                });
                core::LockUpdates();
                table::Code4* cb = table::code4initVB();
                table::Data4* inv = table::d4open(cb, folder.prefix() + "Invoice");
                table::Data4* cust = table::d4open(cb, folder.prefix() + "customer");
                if (!inv || !cust) return 1;
                table::i4open(inv, folder.prefix() + "Invoice");
                table::i4open(cust, folder.prefix() + "customer");
                int failed = 0;
                for (int n : {1 + d, kCustomers - d}) {
                    table::d4appendStart(inv, 0);
                    table::d4recordLow(inv) =
                        balance_fixture::Invoice(core::ZeroPad(std::to_string(90000 + n), 8), code(n),
                                                 "20261213", "0", "0", core::FormatMoney(100 + d, 8), "0.00");
                    failed |= table::d4append(inv) != 0;
                    failed |= table::d4go(cust, n) != 0;
                    std::string record = table::d4recordLow(cust);
                    const double current = core::NumericValue(records::Customer.get(record, "CURRENT"));
                    records::Customer.set(record, "CURRENT", Money(current + 100 + d));
                    table::d4recordLow(cust) = record;
                    failed |= table::d4writeVB(cust, n) != 0;
                }
                table::code4initUndo(cb);
                saved[d]->raise();
                core::CloseFile(core::kUpdateLockFile);
                return failed;
            }));
        }

        enum State { Idle, Waiting, LetIn, Through, Dead };
        std::vector<State> state(static_cast<size_t>(c.desks), Idle);
        auto waitingDesk = [&] { return static_cast<size_t>(waiting.waitFor() - '0'); };
        auto anyLeft = [&] {
            return std::any_of(state.begin(), state.end(), [](State s) { return s != Through && s != Dead; });
        };
        int shown = 0;
        bool started = false;
        using Clock = std::chrono::steady_clock;
        Clock::time_point holdSeen = Clock::now();
        OpenAccounts();
        supervisor::BalanceRunHooks hooks;
        hooks.progress = [&](const std::string&) {
            ++shown;
            const bool handOver = !core::IsFileOpen(core::kUpdateLockFile);
            if (c.desks == 0) {
                // The hold began before the run's first record or after the last hand-over seen.
                if (handOver) {
                    EXPECT_GE(Clock::now() - holdSeen, std::chrono::milliseconds(core::kRunUpdateSpanMs))
                        << "let go with no desk waiting, at customer " << shown;
                    holdSeen = Clock::now();
                }
                if (shown % 500 == 0) OutlastThePace(); // the events are due at the next record
                return;
            }
            // The hold after a hand-over began only once the desk let in was through.
            for (size_t d = 0; d < state.size(); ++d) {
                if (state[d] != LetIn) continue;
                EXPECT_TRUE(saved[d]->raised()) << "desk " << d << " at customer " << shown;
                state[d] = Through;
            }
            if (!started && !handOver && shown >= 10) {
                started = true;
                for (auto& g : go)
                    g->raise('g');
                // Each desk finds the hold; one has its turn.
                const size_t first = waitingDesk();
                state[first] = Waiting;
                if (c.firstWaiterDies) {
                    EXPECT_EQ(desks[first]->wait(), -SIGKILL);
                    state[first] = Dead;
                }
            } else if (started && handOver) {
                for (State& s : state)
                    if (s == Waiting) s = LetIn;
                // With none let in, the next desk takes its turn (holding nothing, the run is no
                // obstacle to it) and is let in now.
                if (std::none_of(state.begin(), state.end(), [](State s) { return s == LetIn; }) && anyLeft())
                    state[waitingDesk()] = LetIn;
            }
            // Holds outlast the events' pace while desks wait, so that hand-overs come.
            if (started && !handOver && anyLeft()) OutlastThePace();
        };
        EXPECT_EQ(supervisor::RecomputeCustomerBalances("", false, hooks), "");
        core::CloseAllTables();
        for (auto& g : go)
            g->raise('q'); // a desk not started by a failed run ends
        for (int d = 0; d < c.desks; ++d) {
            if (state[static_cast<size_t>(d)] == Dead) continue;
            EXPECT_EQ(state[static_cast<size_t>(d)], Through) << "desk " << d;
            EXPECT_EQ(desks[static_cast<size_t>(d)]->wait(), 0) << "desk " << d;
            added[static_cast<size_t>(1 + d)] += 100 + d;
            added[static_cast<size_t>(kCustomers - d)] += 100 + d;
        }

        V expected, stored;
        for (int n = 1; n <= kCustomers; ++n)
            expected.push_back(Money(amount(n) + added[static_cast<size_t>(n)]));
        for (const std::string& r : StoredRecords("customer"))
            stored.push_back(records::Customer.get(r, "CURRENT"));
        EXPECT_EQ(stored, expected);
    }
}

TEST_F(BalanceRunsTest, SupplierRunCountsUnfinishedInvoicesAndListsBeyondOneCent) {
    const auto& s = records::Supplier;
    auto supplier = [&](const std::string& code, const std::string& name, const std::string& current) {
        std::string r = Record(s, {{"CODE", code}, {"SEARCHKEY", "KEY" + code.substr(3)}, {"NAME", name}});
        s.set(r, "CURRENT", core::FormatMoney(core::NumericValue(current), 10));
        s.set(r, "ONORDER", "    123.00");
        return r;
    };
    const V suppliers = {supplier("000010", "Moulding Mills", "0"), supplier("000020", "Glass Works", "25.01"),
                         supplier("000030", "Card Co", "0")};
    Make(records::Customer, {});
    Make(records::Supplier, suppliers);
    Make(records::Sadjust, {balance_fixture::SupplierAdjustment("000010", "20261105", "40", "1")});
    Make(records::Sinvoice, {
                                balance_fixture::SupplierInvoice("000010", "U0000001", "20261210", "100", "10"),
                                balance_fixture::SupplierInvoice("000020", "A1", "20261201", "25", ""),
                            });
    Make(records::Spayment, {balance_fixture::SupplierPayment("000010", "20261202", "30", "2")});
    Make(records::Expense, {balance_fixture::Expense("000030", "20260801", "9.99")});

    OpenAccounts();
    supervisor::BalanceRunHooks hooks;
    hooks.checkLine = [this](const std::string& line) { listed.push_back(line); };
    EXPECT_EQ(supervisor::RecomputeSupplierBalances(hooks), "");
    core::CloseAllTables();

    const V stored = StoredRecords("Supplier");
    auto buckets = [&](const std::string& r) {
        return V({s.get(r, "CURRENT"), s.get(r, "DAYS30"), s.get(r, "DAYS60"), s.get(r, "DAYS90")});
    };
    // 000010: invoice 110 current, adjustment 40 last month period 1 into 60 days, payment 30 this
    // month against 60 days.
    EXPECT_EQ(buckets(stored[0]), V({Money(110), Money(0), Money(10), Money(0)}));
    EXPECT_EQ(buckets(stored[1]), V({Money(25), Money(0), Money(0), Money(0)}));
    EXPECT_EQ(buckets(stored[2]), V({Money(0), Money(0), Money(0), Money(9.99)}));
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(stored[i].substr(0, 274), suppliers[i].substr(0, 274));
        EXPECT_EQ(stored[i].substr(314), suppliers[i].substr(314));
    }
    const V lines = {
        "000010 " + core::PadRight("Moulding Mills", 30) + "   " + core::FormatMoney(0, 14) + core::FormatMoney(120, 14),
        "000030 " + core::PadRight("Card Co", 30) + "   " + core::FormatMoney(0, 14) + core::FormatMoney(9.99, 14)};
    EXPECT_EQ(listed, lines);
    EXPECT_EQ(folder.readFile("CheckS.lst"), lines[0] + "\r\n" + lines[1] + "\r\n");
}

} // namespace
