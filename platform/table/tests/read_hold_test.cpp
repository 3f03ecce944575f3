// Seeks under one hold of a table's lock (ReadHold): the calls they save, what another workstation
// (a real second process) writes meanwhile, this process's own writes, and waits for other locks.
#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "platform/table/file_io.h"
#include "platform/table/kept_records.h"
#include "platform/table/read_hold.h"
#include "platform/table/sharing.h"
#include "platform/table/table_internal.h"
#include "table_fixture.h"
#include "testing/child_process.h"

using namespace table;
using table_tests::Child;
using table_tests::Signal;
using table_tests::SmallRecord;

namespace {

class ReadHoldTest : public table_tests::TableTest {
  protected:
    // The code of the i-th record of the tables the tests fill.
    static std::string Code(int i) {
        char code[16];
        std::snprintf(code, sizeof code, "H%05d", i);
        return code;
    }

    // `n` records H00001.. in table `name` (made anew), with the CODE, NAME and DATE tags; closed.
    void Fill(int n, const std::string& name = "small") {
        ASSERT_EQ(CreateTable(folder.prefix(), name, table_tests::SmallFields()), 0);
        Data4* d = Open(name);
        ASSERT_NE(d, nullptr);
        for (int i = 1; i <= n; ++i)
            Append(d, SmallRecord(Code(i), "N" + std::to_string(i * 7919 % 10007)));
        code4safety(cb, 0);
        ASSERT_NE(i4create(d, folder.prefix() + name, table_tests::ThreeTags()), nullptr);
        d4close(d);
    }

    Data4* OpenByCode(const std::string& name = "small") {
        Data4* d = Open(name);
        if (d) d4tagSelect(d, d4tag(d, "CODE"));
        return d;
    }

    // The amount of the record of code `i` as a seek finds it.
    static std::string AmountOf(Data4* d, int i) {
        if (d4seek(d, Code(i)) != r4success) return "not found";
        return d4recordLow(d).substr(17, 8);
    }

    // Sets the table's modification time back ten seconds: records read of it are then kept beyond
    // their hold of the lock (records read within two seconds of a change are not), so that what is
    // read does not depend on how long the seeks took.
    void AgeFile(const std::string& name = "small") {
        const std::string path = folder.prefix() + name + ".dbf";
        struct stat st;
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        struct timespec times[2] = {st.st_atim, st.st_mtim};
        times[1].tv_sec -= 10;
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }

    // The holds of the data lock taken between two counts: each takes the lock by one call and lets
    // it go by another (the last perhaps not yet).
    static uint64_t HoldsTaken(const IoCallCounts& calls) { return (calls.lock + 1) / 2; }

    // A child's write of the amount of record `recNo`, through its own handle, once `go` is raised.
    int WriteAmountIn(const std::string& name, long recNo, const char* amount) {
        Code4* c = code4initVB();
        Data4* t = d4open(c, folder.prefix() + name);
        if (!t || d4go(t, recNo) != 0) return 1;
        d4recordLow(t).replace(17, 8, amount);
        return d4writeVB(t, recNo) == 0 ? 0 : 2;
    }

    // Whether another process can take the table's data lock exclusively at once.
    int OtherDeskMayWrite(const std::string& name = "small") {
        Child probe([&] {
            Code4* c = code4initVB();
            Data4* t = d4open(c, folder.prefix() + name);
            return t && LockByte(t->fd, kDataLock, true, false) ? 0 : 1;
        });
        return probe.wait();
    }
};

// Seeks under a hold make no lock calls of their own, and read the header once a hold.
TEST_F(ReadHoldTest, SeeksUnderAHoldTakeTheLockOnceAHold) {
    Fill(300);
    Data4* d = OpenByCode();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(AmountOf(d, 1), "    1.00");
    IoCallCounts before = IoCalls();
    for (int i = 1; i <= 100; ++i)
        ASSERT_EQ(AmountOf(d, i * 3), "    1.00");
    const IoCallCounts alone = IoCalls() - before;
    EXPECT_GE(alone.lock, 200u) << "a lock and an unlock a seek";

    const auto start = std::chrono::steady_clock::now();
    before = IoCalls();
    {
        ReadHold hold({d, nullptr});
        for (int i = 1; i <= 100; ++i)
            ASSERT_EQ(AmountOf(d, i * 3 - 1), "    1.00");
        EXPECT_NE(OtherDeskMayWrite(), 0) << "the lock is held between the seeks";
    }
    const IoCallCounts held = IoCalls() - before;
    // Taken again once every kReadHoldFor at most: on a loaded machine the run may pass it.
    const auto holds = 1 + (std::chrono::steady_clock::now() - start) / kReadHoldFor;
    EXPECT_LE(held.lock, static_cast<uint64_t>(2 * holds));
    EXPECT_LT(held.Total(), alone.Total());
    EXPECT_EQ(OtherDeskMayWrite(), 0) << "the hold is let go at its end";
}

// A writer at another desk waits for a hold no longer than its bound, and the seeks after its
// write see it: nothing is served from before it. The writer waits with the hold taken, and keeps
// writing while this process seeks on without a pause.
TEST_F(ReadHoldTest, AnotherDesksWritesGetThroughAndAreSeen) {
    Fill(300);
    Signal go;
    const int writes = 10;
    Child writer([&] {
        go.waitFor();
        Code4* c = code4initVB();
        Data4* t = d4open(c, folder.prefix() + "small");
        if (!t) return 1;
        for (int k = 1; k <= writes; ++k) {
            if (d4go(t, 42) != 0) return 2;
            const std::string amount = "   " + std::to_string(10 + k) + ".00";
            d4recordLow(t).replace(17, 8, amount);
            if (d4writeVB(t, 42) != 0) return 3;
        }
        return 0;
    });
    Data4* d = OpenByCode();
    ASSERT_NE(d, nullptr);
    const std::string last = "   " + std::to_string(10 + writes) + ".00";
    std::string seen;
    int changes = 0;
    {
        ReadHold hold({d});
        ASSERT_EQ(AmountOf(d, 42), "    1.00");
        go.raise();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            const std::string now = AmountOf(d, 42);
            if (now != seen) ++changes;
            seen = now;
            if (seen == last) break;
        }
    }
    EXPECT_EQ(seen, last) << "every write got through while the seeks went on";
    EXPECT_GE(changes, 2);
    EXPECT_EQ(writer.wait(), 0);
}

// A table read once at the start of a run and then left is let go at the bound while the run
// seeks in another: a desk saving to it does not wait for the run's end.
TEST_F(ReadHoldTest, ATableLeftAloneIsLetGoWhileAnotherIsSought) {
    Fill(50, "once");
    Fill(300);
    Data4* once = OpenByCode("once");
    Data4* d = OpenByCode();
    ASSERT_NE(once, nullptr);
    ASSERT_NE(d, nullptr);
    ReadHold hold({once, d});
    ASSERT_EQ(AmountOf(once, 7), "    1.00");
    EXPECT_NE(OtherDeskMayWrite("once"), 0) << "held while the run is at it";
    const auto until = std::chrono::steady_clock::now() + 3 * kReadHoldFor;
    while (std::chrono::steady_clock::now() < until)
        ASSERT_EQ(AmountOf(d, 42), "    1.00");
    // One seek surely made past the bound, however long the ones before took.
    ASSERT_EQ(AmountOf(d, 43), "    1.00");
    EXPECT_EQ(OtherDeskMayWrite("once"), 0) << "let go while the run seeks elsewhere";
    EXPECT_NE(OtherDeskMayWrite(), 0) << "the table sought is held";
}

// A table its seeks keep coming back to is read whole in the second way of working, and what was
// read whole gives way to another desk's write, of a key or of a field no tag holds.
TEST_F(ReadHoldTest, ATableSoughtOftenIsReadWholeAndGivesWayToChanges) {
    const bool wasForced = ForceCallWrites(true);
    const int n = 3000;
    Fill(n);
    AgeFile();
    ForgetAllKeptRecords();
    Data4* d = OpenByCode();
    ASSERT_NE(d, nullptr);
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i)
        order[static_cast<size_t>(i)] = i + 1;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    IoCallCounts before = IoCalls();
    {
        ReadHold hold({d});
        for (int i : order)
            ASSERT_EQ(AmountOf(d, i), "    1.00") << i;
    }
    const IoCallCounts made = IoCalls() - before;
    // 3,000 records of 33 bytes, 99 KB: read whole after a few seeks, in one read; then the header
    // once a hold of the lock.
    EXPECT_LT(made.pread, 50 + HoldsTaken(made)) << "records and index pages read for " << n << " seeks";

    ASSERT_EQ(Child([&] { return WriteAmountIn("small", 500, "    5.00"); }).wait(), 0);
    ASSERT_EQ(Child([&] {
                  Code4* c = code4initVB();
                  Data4* t = d4open(c, folder.prefix() + "small");
                  if (!t || d4go(t, 600) != 0) return 1;
                  d4recordLow(t).replace(1, 6, "Z00600");
                  return d4writeVB(t, 600);
              }).wait(),
              0);
    AgeFile();
    {
        ReadHold hold({d});
        EXPECT_EQ(AmountOf(d, 500), "    5.00");
        EXPECT_EQ(d4seek(d, Code(600)), r4after) << "the key rewritten elsewhere is gone";
        EXPECT_EQ(d4seek(d, "Z00600"), r4success);
        for (int i : order) {
            if (i == 600) continue;
            ASSERT_EQ(AmountOf(d, i), i == 500 ? "    5.00" : "    1.00") << i;
        }
    }
    // Steps along the tag after each seek (a document's few lines) are served from the whole read
    // too, the next desk's write seen.
    ASSERT_EQ(Child([&] { return WriteAmountIn("small", 700, "    8.00"); }).wait(), 0);
    AgeFile();
    before = IoCalls();
    {
        ReadHold hold({d});
        for (int i : order) {
            if (i >= 599 || d4seek(d, Code(i)) != r4success) continue;
            ASSERT_EQ(d4skip(d, 1), r4success);
            ASSERT_EQ(d4recordLow(d).substr(1, 6), Code(i + 1));
            ASSERT_EQ(d4recordLow(d).substr(17, 8), i + 1 == 500 ? "    5.00" : i + 1 == 700 ? "    8.00" : "    1.00");
        }
    }
    EXPECT_LT((IoCalls() - before).pread, 50 + HoldsTaken(IoCalls() - before));

    // So is a walk in record order, another desk's write again seen.
    ASSERT_EQ(Child([&] { return WriteAmountIn("small", 900, "    9.00"); }).wait(), 0);
    AgeFile();
    before = IoCalls();
    {
        ReadHold hold({d});
        auto amount = [](long r) {
            return std::string(r == 500 ? "    5.00" : r == 700 ? "    8.00" : r == 900 ? "    9.00" : "    1.00");
        };
        for (int i : order) {
            if (i % 10 != 0 || i == 600) continue;
            ASSERT_EQ(AmountOf(d, i), amount(i));
        }
        d4tagSelect(d, nullptr);
        const IoCallCounts beforeWalk = IoCalls();
        long walked = 0;
        for (int rc = d4top(d); rc == r4success; rc = d4skip(d, 1)) {
            const long r = d4recNoLow(d);
            ASSERT_EQ(r, ++walked);
            ASSERT_EQ(d4recordLow(d).substr(1, 6), r == 600 ? std::string("Z00600") : Code(static_cast<int>(r)));
            ASSERT_EQ(d4recordLow(d).substr(17, 8), amount(r));
        }
        EXPECT_EQ(walked, n);
        // The first records come with the header; the rest from what was read whole (a header
        // read again for each hold the walk takes, on a slow machine).
        const IoCallCounts walk = IoCalls() - beforeWalk;
        EXPECT_LE(walk.pread, 1 + HoldsTaken(walk)) << "read in runs";
    }
    EXPECT_LT((IoCalls() - before).pread, 50 + HoldsTaken(IoCalls() - before));
    ForceCallWrites(wasForced);
}

// This process's own writes to a held table, through the held handle or another one of the same
// table, let the hold go instead of waiting on it, and the seeks after them see them.
TEST_F(ReadHoldTest, WritesOfThisProcessLetTheHoldGo) {
    Fill(50);
    Data4* d = OpenByCode();
    Data4* other = Open();
    ASSERT_NE(d, nullptr);
    ASSERT_NE(other, nullptr);
    {
        ReadHold hold({d});
        ASSERT_EQ(AmountOf(d, 5), "    1.00");
        d4recordLow(d).replace(17, 8, "    2.00");
        ASSERT_EQ(d4writeVB(d, d4recNoLow(d)), 0);
        EXPECT_EQ(AmountOf(d, 5), "    2.00");
        ASSERT_EQ(d4go(other, 6), 0);
        d4recordLow(other).replace(17, 8, "    3.00");
        ASSERT_EQ(d4writeVB(other, 6), 0);
        EXPECT_EQ(AmountOf(d, 6), "    3.00");
        d4appendStart(other, 0);
        d4recordLow(other) = SmallRecord(Code(51));
        ASSERT_EQ(d4append(other), 0);
        EXPECT_EQ(AmountOf(d, 51), "    1.00");
        EXPECT_NE(OtherDeskMayWrite(), 0) << "taken again for the seeks after the writes";
    }
    EXPECT_EQ(OtherDeskMayWrite(), 0);
}

// A hold never waits for another lock with its table held: another desk holding that lock may be
// waiting for the held table (here it holds table "other" and waits to write "small").
TEST_F(ReadHoldTest, NoWaitWithATableHeld) {
    Fill(50);
    Fill(50, "other");
    Signal otherHeld, go;
    Child desk([&] {
        go.waitFor();
        Code4* c = code4initVB();
        Data4* o = d4open(c, folder.prefix() + "other");
        if (!o || !LockByte(o->fd, kDataLock, true, true)) return 1;
        otherHeld.raise();
        // Waits until the hold of "small" is let go, then lets "other" go.
        const int rc = WriteAmountIn("small", 7, "    7.00");
        UnlockByte(o->fd, kDataLock);
        return rc;
    });
    Data4* small = OpenByCode();
    Data4* other = OpenByCode("other");
    ASSERT_NE(small, nullptr);
    ASSERT_NE(other, nullptr);
    ReadHold hold({small, other});
    ASSERT_EQ(AmountOf(small, 7), "    1.00");
    go.raise();
    otherHeld.waitFor();
    // Must not wait for "other" with "small" held.
    EXPECT_EQ(AmountOf(other, 7), "    1.00");
    EXPECT_EQ(desk.wait(), 0);
    EXPECT_EQ(AmountOf(small, 7), "    7.00");
}

// A table closed while held is dropped from its hold.
TEST_F(ReadHoldTest, TableClosedWhileHeld) {
    Fill(20);
    Data4* d = OpenByCode();
    ASSERT_NE(d, nullptr);
    ReadHold hold({d});
    ASSERT_EQ(AmountOf(d, 3), "    1.00");
    EXPECT_EQ(d4close(d), r4success);
    EXPECT_EQ(OtherDeskMayWrite(), 0);
}

} // namespace
