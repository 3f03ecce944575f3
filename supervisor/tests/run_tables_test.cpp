// A run's held table follows another desk's saves by the change record: the records they wrote are
// read again and their entries moved to their places, and what the run holds then equals a fresh
// read, entry for entry; where the change record cannot be trusted, or a pack renumbered the
// records, the table is read whole, with the same result. Another program's write that the table's
// stamp cannot show is in what the run holds once the tick of the file's time it hid in has
// settled (the settling clock held by the test).
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/update_lock.h"
#include "platform/table/change_record.h"
#include "platform/table/file_io.h"
#include "platform/table/sharing.h"
#include "platform/table/table_internal.h"
#include "records/customer.h"
#include "supervisor/run_tables.h"
#include "supervisor/tests/balance_fixture.h"
#include "supervisor/tests/run_fixture.h"
#include "testing/child_process.h"
#include "testing/foreign_write.h"

namespace {

constexpr int kCustomers = 300;
constexpr int kSlot = 1;

std::string Code(int i) {
    return "C" + std::to_string(10000 + i).substr(1);
}

// Every entry: key, record number and what was kept.
std::vector<std::string> Entries(const supervisor::RunTable& t) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < t.size(); ++at)
        out.push_back(std::string(t.KeyAt(at)) + "|" + std::to_string(t.RecordNo(at)) + "|" +
                      std::string(t.Kept(at)));
    return out;
}

void KeepWhole(std::string_view record, std::string& kept) {
    kept += record;
}

struct Case {
    const char* what;
    // The other desk's save, on its own handle of the customer table, under the update lock.
    std::function<bool(table::Data4*)> save;
    // Done to the folder after the save.
    std::function<void(const std::string& folder)> spoil;
    bool followed;
    // The records the held table is told were touched, when it follows (-1: not counted).
    int touched = -1;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

bool Rewrite(table::Data4* d, long recordNo, const char* field, const std::string& value) {
    if (table::d4go(d, recordNo) != table::r4success) return false;
    records::Customer.set(table::d4recordLow(d), field, value);
    return table::d4writeVB(d, recordNo) == table::r4success;
}

bool SeveralWrites(table::Data4* d) {
    table::d4appendStart(d, 0);
    table::d4recordLow(d) = balance_fixture::Customer("A00001", "NEW FIRST", {"5.00", "", "", ""});
    return Rewrite(d, 3, "CURRENT", "     33.00") && Rewrite(d, 10, "CODE", "Z99999") &&
           table::d4append(d) == table::r4success && table::d4go(d, 20) == table::r4success &&
           table::d4delete(d) == table::r4success;
}

// A run's writes of a hold made together: balances of neighbours and of records apart, a code moved,
// one asked for and left as it stood.
bool BatchOfRewrites(table::Data4* d) {
    std::vector<long> written;
    const int rc = table::d4rewriteRecords(
        d, {3, 4, 5, 60, 61, 200, 299},
        [](long n, std::string& r) {
            if (n == 5) return;
            const std::string amount = std::to_string(n) + ".00";
            records::Customer.set(r, "CURRENT", std::string(10 - amount.size(), ' ') + amount);
            if (n == 61) records::Customer.set(r, "CODE", "Z00061");
        },
        &written);
    return rc == table::r4success && written == std::vector<long>{3, 4, 60, 61, 200, 299};
}

// The last entry of the folder's change record names record `recordNo` too.
void NameInLastEntry(const std::string& folder, long recordNo) {
    std::vector<table::ChangeEntry> entries = table::ReadChangeRecord(folder);
    ASSERT_FALSE(entries.empty());
    entries.back().recNos.push_back(recordNo);
    std::sort(entries.back().recNos.begin(), entries.back().recNos.end());
    std::ofstream(folder + table::kChangeRecordName, std::ios::binary | std::ios::trunc)
        << table::ChangeRecordBytes(entries);
}

class RunTableTest : public supervisor_tests::SupervisorRunTest {
  protected:
    void SetUp() override {
        SupervisorRunTest::SetUp();
        std::vector<std::string> rows;
        for (int i = 1; i <= kCustomers; ++i)
            rows.push_back(
                balance_fixture::Customer(Code(i), "CUSTOMER " + std::to_string(i), {"1.00", "", "", ""}));
        Make(records::Customer, rows);
        table::ForgetChangeRecords();
    }
    void TearDown() override {
        table::ForgetChangeRecords();
        SupervisorRunTest::TearDown();
    }
    void OpenCustomers() {
        core::OpenTable("customer", kSlot, "CODE", kSlot);
        ASSERT_NE(core::Slot(kSlot), nullptr);
    }
    // Another desk's save: the update lock, `save` on its own handle, the lock let go.
    int OtherDeskSaves(const std::function<bool(table::Data4*)>& save) {
        return table_tests::Child([&] {
                   core_tests::BecomeAnotherDesk();
                   core::UpdateLockHold hold;
                   table::Code4* cb = table::code4initVB();
                   table::Data4* d = table::d4open(cb, folder.prefix() + "customer");
                   if (!d) return 1;
                   const bool saved = save(d);
                   table::code4initUndo(cb);
                   hold.Release();
                   return saved ? 0 : 2;
               })
            .wait();
    }
    // What a fresh read of the table holds.
    std::vector<std::string> Fresh() {
        supervisor::RunTable fresh(kSlot, "customer", KeepWhole);
        EXPECT_TRUE(fresh.Refresh());
        return Entries(fresh);
    }

    testing_support::HeldSettleClock clock;
};

class RunTableFollowTest : public RunTableTest, public ::testing::WithParamInterface<Case> {};

TEST_P(RunTableFollowTest, TheHeldTableEqualsAFreshReadAfterAnotherDesksSave) {
    const Case& c = GetParam();
    OpenCustomers();
    supervisor::RunTable held(kSlot, "customer", KeepWhole);
    ASSERT_TRUE(held.Refresh());
    ASSERT_EQ(held.size(), static_cast<std::size_t>(kCustomers));
    const std::size_t readsBefore = held.reads();
    int touched = 0;
    held.OnTouched([&](std::string_view was, std::string_view now) {
        ++touched;
        EXPECT_NE(was, now);
    });

    ASSERT_EQ(OtherDeskSaves(c.save), 0);
    if (c.spoil) c.spoil(folder.prefix());

    const table::IoCallCounts before = table::IoCalls();
    const std::optional<bool> followed = held.Follow();
    const table::IoCallCounts made = table::IoCalls() - before;
    ASSERT_TRUE(followed.has_value());
    EXPECT_EQ(*followed, c.followed);
    if (c.followed) {
        EXPECT_LT(made.pread, 20u) << "only the records written read again";
        EXPECT_TRUE(held.readNow());
        EXPECT_EQ(held.reads(), readsBefore + 1);
        if (c.touched >= 0) {
            EXPECT_EQ(touched, c.touched);
        }
    } else {
        ASSERT_TRUE(held.Refresh());
    }

    EXPECT_EQ(Entries(held), Fresh());
    // Nothing more to follow.
    EXPECT_EQ(held.Follow(), std::optional<bool>(true));
    EXPECT_FALSE(held.readNow());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunTableFollowTest,
    ::testing::Values(Case{"ABalanceRewritten",
                           [](table::Data4* d) { return Rewrite(d, 7, "CURRENT", "     77.00"); },
                           {},
                           true},
                      Case{"RewritesAKeyAnAppendAndADeletion", SeveralWrites, {}, true},
                      Case{"ABatchOfRewrites", BatchOfRewrites, {}, true, 6},
                      Case{"APack",
                           [](table::Data4* d) {
                               return table::d4go(d, 5) == table::r4success &&
                                      table::d4delete(d) == table::r4success &&
                                      table::d4pack(d) == table::r4success;
                           },
                           {},
                           false},
                      Case{"TheChangeRecordDamaged", SeveralWrites,
                           [](const std::string& folder) {
                               const std::string p = folder + table::kChangeRecordName;
                               std::filesystem::resize_file(p, std::filesystem::file_size(p) - 2);
                           },
                           false},
                      // Entries whose checksums hold, naming a record the table never had: read whole, the
                      // run going on.
                      Case{"AnEntryNamesRecordZero", SeveralWrites,
                           [](const std::string& folder) { NameInLastEntry(folder, 0); }, false},
                      Case{"AnEntryNamesARecordBeyondTheCount", SeveralWrites,
                           [](const std::string& folder) { NameInLastEntry(folder, kCustomers + 50); },
                           false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

// A run reads its table without the update lock while another desk saves: the save commits in the
// middle of the read, the run's stamp taken before the save began or in the middle of it (a balance
// written before the stamp; a name of that record, a balance read before the save reached it and an
// append during the read). At the run's first hold what it holds equals a fresh read, the saved
// values among it, followed by the change record from the save's start. A save under way at the
// stamp that dies there is rolled back by the next desk's save: nothing vouches for what the run
// read then, and the table is read whole again, with the same result.
struct SaveDuringRead {
    const char* what;
    bool stampInSave;
    bool dies;
};

void PrintTo(const SaveDuringRead& c, std::ostream* os) {
    *os << c.what;
}

class RunTableReadTest : public RunTableTest, public ::testing::WithParamInterface<SaveDuringRead> {};

TEST_P(RunTableReadTest, ASaveThatCommitsDuringTheUnlockedReadIsInWhatTheRunHoldsAtItsFirstHold) {
    const SaveDuringRead& c = GetParam();
    OpenCustomers();
    // Both desks wait, the lock not yet taken, until the read is under way (or, in the middle of
    // the save, until the stamp is to be taken): none is forked in the middle of the read.
    table_tests::Signal begun, goOn, secondGo;
    table_tests::Child desk([&] {
        if (!c.stampInSave && goOn.waitFor() != 'x') return 4;
        core_tests::BecomeAnotherDesk();
        core::UpdateLockHold hold;
        table::Code4* cb = table::code4initVB();
        table::Data4* d = table::d4open(cb, folder.prefix() + "customer");
        if (!d || !Rewrite(d, 3, "CURRENT", "     33.00")) return 1;
        if (c.stampInSave) {
            begun.raise();
            goOn.waitFor();
            if (c.dies) ::kill(::getpid(), SIGKILL);
        }
        table::d4appendStart(d, 0);
        table::d4recordLow(d) = balance_fixture::Customer("C9999", "APPENDED", {"9.00", "", "", ""});
        if (!Rewrite(d, 3, "NAME", "SAVED THREE") || !Rewrite(d, 250, "CURRENT", "    250.00") ||
            table::d4append(d) != table::r4success)
            return 2;
        table::code4initUndo(cb);
        hold.Release();
        return 0;
    });
    table_tests::Child second([&] {
        if (secondGo.waitFor() != 'x') return 0;
        core_tests::BecomeAnotherDesk();
        core::UpdateLockHold hold;
        table::Code4* cb = table::code4initVB();
        table::Data4* d = table::d4open(cb, folder.prefix() + "customer");
        const bool saved = d && Rewrite(d, 7, "CURRENT", "     77.00");
        table::code4initUndo(cb);
        hold.Release();
        return saved ? 0 : 2;
    });
    if (c.stampInSave) {
        ASSERT_EQ(begun.waitFor(), 'x');
    }

    int kept = 0;
    int deskEnded = 1, secondEnded = 1;
    supervisor::RunTable held(kSlot, "customer", [&](std::string_view record, std::string& k) {
        if (++kept == kCustomers / 2) {
            goOn.raise();
            deskEnded = desk.wait();
            secondGo.raise(c.dies ? 'x' : 'n');
            secondEnded = second.wait();
        }
        KeepWhole(record, k);
    });
    ASSERT_TRUE(supervisor::ReadStamped({&held}));
    EXPECT_EQ(deskEnded, c.dies ? -SIGKILL : 0);
    EXPECT_EQ(secondEnded, 0);
    EXPECT_EQ(held.wholeReads(), 1u);

    core::RunUpdateHold hold;
    ASSERT_TRUE(hold.Take());
    bool rowsRead = false;
    ASSERT_TRUE(supervisor::HeldAndCurrent({&held}, hold, {}, &held, rowsRead));
    EXPECT_TRUE(rowsRead);
    EXPECT_EQ(held.wholeReads(), c.dies ? 2u : 1u) << (c.dies ? "read whole again" : "followed");
    EXPECT_EQ(Entries(held), Fresh());
    auto keptOf = [&](long recordNo) {
        const std::size_t at = held.OfRecord(recordNo);
        return at < held.size() ? std::string(held.Kept(at)) : std::string();
    };
    const std::string third = keptOf(3);
    EXPECT_EQ(third.find("     33.00") != std::string::npos, !c.dies);
    EXPECT_EQ(third.find("SAVED THREE") != std::string::npos, !c.dies);
    EXPECT_EQ(keptOf(250).find("    250.00") != std::string::npos, !c.dies);
    EXPECT_EQ(held.size(), static_cast<std::size_t>(c.dies ? kCustomers : kCustomers + 1));
    if (c.dies) {
        EXPECT_NE(keptOf(7).find("     77.00"), std::string::npos);
    }
    hold.Release();
}

INSTANTIATE_TEST_SUITE_P(Cases, RunTableReadTest,
                         ::testing::Values(SaveDuringRead{"TheStampBeforeTheSave", false, false},
                                           SaveDuringRead{"TheStampInTheMiddleOfTheSave", true, false},
                                           SaveDuringRead{"TheSaveUnderWayAtTheStampDies", true, true}),
                         [](const ::testing::TestParamInfo<SaveDuringRead>& info) {
                             return std::string(info.param.what);
                         });

// The exclusive holds of a table's data lock taken since it was set to 0 (each write of records
// takes one).
int exclusiveDataLocks = 0;

table::FileOps CountingDataLocks() {
    table::FileOps ops = table::DefaultFileOps();
    ops.lock = [](int fd, int cmd, struct flock* l) {
        if (l->l_type == F_WRLCK && l->l_start <= table::kDataLock &&
            table::kDataLock < l->l_start + l->l_len)
            ++exclusiveDataLocks;
        return table::DefaultFileOps().lock(fd, cmd, l);
    };
    return ops;
}

// A run's queued writes go out before a rewrite of them would take more than 64 reads and writes
// of records, so that one rewrite holds the table's lock for a bounded number of calls and the run
// can hand the update lock over between rewrites. Records that one call reads or writes together
// count once: neighbours, and by calls (as on a file server) records a few apart, whose rewrite
// writes the records between them as they stand. Every value queued is written either way.
TEST_F(RunTableTest, QueuedWritesGoOutBeforeTheirRewriteTakesTooManyCalls) {
    struct Spread {
        const char* what;
        bool byCalls;
        int step, rewrites;
    };
    for (const Spread& c :
         {Spread{"apart, mapped", false, 3, 2}, Spread{"side by side, mapped", false, 1, 1},
          Spread{"apart, by calls", true, 3, 1}, Spread{"side by side, by calls", true, 1, 1}}) {
        SCOPED_TRACE(c.what);
        const bool wasForced = table::ForceCallWrites(c.byCalls);
        OpenCustomers();
        supervisor::RunTable held(kSlot, "customer", KeepWhole);
        ASSERT_TRUE(held.Refresh());
        auto amount = [](int i) {
            const std::string a = std::to_string(i) + ".50";
            return std::string(10 - a.size(), ' ') + a;
        };
        core::RunUpdateHold hold;
        ASSERT_TRUE(hold.Take());
        exclusiveDataLocks = 0;
        table::SetFileOps(CountingDataLocks());
        {
            supervisor::QueuedWrites writes(kSlot, held);
            for (int i = 0; i < 90; ++i)
                ASSERT_TRUE(
                    writes.Put(1 + i * c.step, records::Customer.field("CURRENT").position, amount(i)));
            ASSERT_TRUE(writes.Flush());
        }
        table::SetFileOps(table::DefaultFileOps());
        EXPECT_EQ(exclusiveDataLocks, c.rewrites);
        hold.Release();
        table::Data4* d = core::Slot(kSlot);
        for (int i = 0; i < 90; ++i) {
            ASSERT_EQ(table::d4go(d, 1 + i * c.step), table::r4success);
            EXPECT_EQ(records::Customer.get(table::d4recordLow(d), "CURRENT"), amount(i)) << i;
        }
        core::CloseAllTables();
        table::ForceCallWrites(wasForced);
    }
}

// Another program's balance written (a field of the held record) where the table's stamp cannot
// show it: in the same tick of the file's time right after another desk's save (the time put back
// as the save left it), or during the run's own hold, between two of its writes, which the stamp
// the run takes again after its writes takes in. The run may go on from its copy until that tick
// has settled; from then on the table is read whole again before anything is reckoned with it.
TEST_F(RunTableTest, AWriteTheStampCannotShowIsReadOnceItsTickHasSettled) {
    const std::string table = folder.prefix() + "customer.dbf";
    const int current = records::Customer.field("CURRENT").position;
    for (const bool duringTheRunsHold : {false, true}) {
        SCOPED_TRACE(duringTheRunsHold ? "during the run's hold" : "in the tick after another desk's save");
        OpenCustomers();
        supervisor::RunTable held(kSlot, "customer", KeepWhole);
        ASSERT_TRUE(held.Refresh());
        const std::string amount = duringTheRunsHold ? "    480.48" : "     48.48";
        if (duringTheRunsHold) {
            core::RunUpdateHold hold;
            ASSERT_TRUE(hold.Take());
            supervisor::QueuedWrites writes(kSlot, held);
            ASSERT_TRUE(writes.Put(3, current, "      3.00") && writes.Flush());
            ASSERT_EQ(testing_support::WriteAsAnotherProgram(table, 48, current, amount), 0);
            ASSERT_TRUE(writes.Put(4, current, "      4.00") && writes.Flush());
            ASSERT_TRUE(held.Restamp());
            hold.Release();
        } else {
            ASSERT_EQ(OtherDeskSaves([](table::Data4* d) { return Rewrite(d, 7, "CURRENT", "     77.00"); }),
                      0);
            const table::FileStamp after = table::ReadChangeRecord(folder.prefix()).back().after;
            const struct timespec time = {static_cast<time_t>(after.seconds), after.nanoseconds};
            ASSERT_EQ(testing_support::WriteAsAnotherProgram(table, 48, current, amount, true, time), 0);
        }
        struct stat st;
        ASSERT_EQ(::stat(table.c_str(), &st), 0);
        EXPECT_EQ(held.Follow(), std::optional<bool>(true)) << "the stamp shows nothing more";

        clock.SettlePast(table::TimeOf(st.st_mtim.tv_sec, st.st_mtim.tv_nsec));
        EXPECT_EQ(held.Follow(), std::optional<bool>(false)) << "to be read whole";
        ASSERT_TRUE(held.Refresh());
        const std::vector<std::string> entries = Entries(held);
        EXPECT_EQ(entries, Fresh());
        EXPECT_NE(std::find_if(entries.begin(), entries.end(),
                               [&](const std::string& e) { return e.find(amount) != std::string::npos; }),
                  entries.end());
        EXPECT_EQ(held.Follow(), std::optional<bool>(true)) << "read whole once";
        core::CloseAllTables();
    }
}

// Another program rewrites the code of a held customer (the key of the slot's tag), moving the
// file's time, or in the tick right after another desk's save (the time put back as the save left
// it): once the stamp shows it, or that tick has settled, the run holds the record under its new
// code and under no other, and a seek of the table's own tag finds it there.
TEST_F(RunTableTest, ARecordWhoseKeyAnotherProgramRewroteIsHeldUnderItsNewKey) {
    const std::string table = folder.prefix() + "customer.dbf";
    const int code = records::Customer.field("CODE").position;
    for (const bool inTheTick : {false, true}) {
        SCOPED_TRACE(inTheTick ? "in the tick after another desk's save" : "moving the file's time");
        OpenCustomers();
        supervisor::RunTable held(kSlot, "customer", KeepWhole);
        ASSERT_TRUE(held.Refresh());
        const std::string was = Code(48), now = inTheTick ? "A0048T" : "A0048M";
        // The run's table has been sought along its tag before the other program writes.
        table::Data4* d = core::Slot(kSlot);
        ASSERT_EQ(table::d4tagSelect(d, table::d4tag(d, "CODE")), table::r4success);
        ASSERT_EQ(table::d4top(d), table::r4success);
        if (inTheTick) {
            ASSERT_EQ(OtherDeskSaves([](table::Data4* d) { return Rewrite(d, 7, "CURRENT", "     77.00"); }),
                      0);
            const table::FileStamp after = table::ReadChangeRecord(folder.prefix()).back().after;
            const struct timespec time = {static_cast<time_t>(after.seconds), after.nanoseconds};
            ASSERT_EQ(testing_support::WriteAsAnotherProgram(table, 48, code, now, true, time), 0);
            EXPECT_EQ(held.Follow(), std::optional<bool>(true)) << "the stamp shows nothing more";
            struct stat st;
            ASSERT_EQ(::stat(table.c_str(), &st), 0);
            clock.SettlePast(table::TimeOf(st.st_mtim.tv_sec, st.st_mtim.tv_nsec));
        } else {
            ASSERT_EQ(testing_support::WriteAsAnotherProgram(table, 48, code, now), 0);
            clock.MoveOn(table::kSettleNanoseconds);
        }
        EXPECT_EQ(held.Follow(), std::optional<bool>(false)) << "to be read whole";
        ASSERT_TRUE(held.Refresh());
        EXPECT_EQ(Entries(held), Fresh());
        const std::size_t at = held.Seek(now);
        ASSERT_LT(at, held.size());
        EXPECT_TRUE(held.Begins(at, now));
        EXPECT_EQ(held.RecordNo(at), 48);
        const std::size_t old = held.Seek(was);
        EXPECT_FALSE(old < held.size() && held.Begins(old, was)) << "nothing under the old code";
        if (!inTheTick) {
            EXPECT_EQ(table::d4seek(d, now), table::r4success) << "the table's own tag";
            EXPECT_EQ(table::d4recNoLow(d), 48);
        }
        core::CloseAllTables();
    }
}

} // namespace
