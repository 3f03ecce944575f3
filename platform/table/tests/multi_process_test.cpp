/*
 * Runs table handles in this process against child processes working on the same small.dbf, and
 * checks appends, record locks, open modes and how soon changes are seen. Children that go through
 * the table functions open their own Code4 and Data4, and report back through their exit code.
 * Where two processes must overlap, Signals order their steps; elsewhere the parent waits for the
 * child to end before it looks at the table.
 */
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <set>
#include <thread>

#include "testing/child_process.h"
#include "platform/table/file_io.h"
#include "platform/table/table_internal.h"
#include "table_fixture.h"
#include "worker_process.h"

using namespace table;
using table_tests::Child;
using table_tests::Signal;
using table_tests::SmallRecord;

namespace {

class MultiProcessTest : public table_tests::TableTest {
  protected:
    bool WaitForBlockedLock() {
        return table_tests::WaitForBlockedLock((folder.path() / "small.dbf").string());
    }
};

TEST_F(MultiProcessTest, ConcurrentAppendsGetDistinctRecordNumbers) {
    Signal start;
    auto appender = [&](char who) {
        // who is copied because it is a parameter of the outer lambda and is gone once that
        // returns; start is shared by reference.
        return [&, who] {
            Code4* c = code4initVB();
            Data4* d = d4open(c, folder.prefix() + "small");
            if (!d) return 1;
            start.waitFor();
            for (int i = 0; i < 500; ++i) {
                d4appendStart(d, 0);
                d4recordLow(d) = SmallRecord(std::string(1, who) + std::to_string(i));
                if (d4append(d) != 0) return 2;
            }
            code4initUndo(c);
            return 0;
        };
    };
    Child a(appender('A')), b(appender('B'));
    // One raise for each of the two children waiting on start.
    start.raise();
    start.raise();
    EXPECT_EQ(a.wait(), 0);
    EXPECT_EQ(b.wait(), 0);

    Data4* d = Open();
    EXPECT_EQ(d4recCount(d), 1000);
    // The codes run A0 to A499 and B0 to B499, so no two records are alike. Fewer than 1000
    // distinct ones would mean that one append overwrote another.
    std::set<std::string> seen;
    for (const std::string& rec : Scan(d))
        seen.insert(rec);
    EXPECT_EQ(seen.size(), 1000u);
    // A 161-byte header, 33 bytes a record and one closing byte: 33162 in all.
    EXPECT_EQ(folder.readFile("small.dbf").size(), 161u + 1000 * 33 + 1);
}

TEST_F(MultiProcessTest, WriteWaitsForAnotherProcessesRecordLock) {
    Data4* d = Open();
    Append(d, SmallRecord("A"));
    Append(d, SmallRecord("B"));
    Signal locked, release;
    Child holder([&] {
        Code4* c = code4initVB();
        Data4* t = d4open(c, folder.prefix() + "small");
        int fd = ::open(t->path.c_str(), O_RDWR);
        // The lock is taken on a descriptor of the child's own and is not released explicitly; it
        // goes when the child exits.
        if (!LockByte(fd, RecordLock(2), true, false)) return 1;
        locked.raise();
        // Writes while it still holds the lock, once the parent waits on it.
        if (!WaitForBlockedLock()) return 2;
        t->record = SmallRecord("CHILD");
        // Record 2 starts one record past the header, at 161 + 33 = 194. Writing through the
        // descriptor bypasses the table's own write path.
        WriteAt(fd, t->record.data(), t->record.size(), t->headerLength + 33);
        return 0;
    });
    locked.waitFor();
    // Record 1 is not locked: no wait.
    ASSERT_EQ(Write(d, 1, SmallRecord("FREE")), 0);
    // This must come before holder.wait(): the child goes on only once it sees a blocked lock, and
    // this call is what blocks. Had the write not waited, CHILD would have replaced PARENT.
    ASSERT_EQ(Write(d, 2, SmallRecord("PARENT")), 0);
    EXPECT_EQ(holder.wait(), 0);
    d4go(d, 2);
    EXPECT_EQ(d4recordLow(d), SmallRecord("PARENT")) << "the write went in after the holder's";
}

// A write leaves the handle on the record as it wrote it, without reading it again; what another
// process writes after it is what the next read finds, the record and those around it.
TEST_F(MultiProcessTest, AfterItsOwnWriteAHandleReadsWhatAnotherProcessWroteSince) {
    Data4* d = Open();
    Append(d, SmallRecord("A"));
    Append(d, SmallRecord("B"));
    ASSERT_EQ(d4go(d, 1), 0);
    ASSERT_EQ(Write(d, 2, SmallRecord("MINE")), 0);
    EXPECT_EQ(d4recNoLow(d), 2);
    EXPECT_EQ(d4recordLow(d), SmallRecord("MINE"));
    Child other([&] {
        Code4* c = code4initVB();
        Data4* t = d4open(c, folder.prefix() + "small");
        if (!t || Write(t, 2, SmallRecord("OTHER")) != 0 || Write(t, 1, SmallRecord("FIRST")) != 0) return 1;
        return 0;
    });
    ASSERT_EQ(other.wait(), 0);
    // Going to record 1 and back makes the handle read both again, so a kept copy of MINE would
    // show up here.
    ASSERT_EQ(d4skip(d, -1), 0);
    EXPECT_EQ(d4recordLow(d), SmallRecord("FIRST"));
    ASSERT_EQ(d4skip(d, 1), 0);
    EXPECT_EQ(d4recordLow(d), SmallRecord("OTHER"));
}

TEST_F(MultiProcessTest, KilledProcessLeavesNothingLocked) {
    Data4* d = Open();
    Append(d, SmallRecord("A"));
    Child victim([&] {
        int fd = ::open((folder.path() / "small.dbf").c_str(), O_RDWR);
        LockByte(fd, RecordLock(1), true, false);
        LockByte(fd, kDataLock, true, false);
        ::raise(SIGKILL);
        return 0;
    });
    // The kill gives the child no chance to unlock or clean up. wait reports death by a signal as
    // the negated signal number.
    EXPECT_EQ(victim.wait(), -SIGKILL);
    EXPECT_EQ(Write(d, 1, SmallRecord("AFTER")), 0);
    EXPECT_EQ(Append(d, SmallRecord("B")), 2);
}

// Deny-write against writers, both ways, in this and another process.
TEST_F(MultiProcessTest, AccessModeConflicts) {
    // Tells whether a child can open the table in the given mode. The child has exited by the time
    // this returns, so a successful open holds nothing against later steps.
    auto openInChild = [&](int mode) {
        Child c([&, mode] {
            Code4* c4 = code4initVB();
            code4accessMode(c4, mode);
            return d4open(c4, folder.prefix() + "small") ? 0 : 1;
        });
        return c.wait() == 0;
    };

    Data4* writer = Open();
    ASSERT_NE(writer, nullptr);
    EXPECT_FALSE(openInChild(1)) << "deny-write while another process writes";
    // The mode applies to opens made after it; writer is already open and stays a writer.
    code4accessMode(cb, 1);
    EXPECT_EQ(Open(), nullptr) << "deny-write while this process writes";
    code4accessMode(cb, 0);
    d4close(writer);
    EXPECT_TRUE(openInChild(1));

    Signal held, done;
    Child denier([&] {
        Code4* c4 = code4initVB();
        code4accessMode(c4, 1);
        Data4* t = d4open(c4, folder.prefix() + "small");
        // Raised whether or not the open worked, so the parent is not left waiting.
        held.raise();
        done.waitFor();
        // It still writes itself.
        d4recordLow(t) = SmallRecord("PACKER");
        return t && d4append(t) == 0 ? 0 : 1;
    });
    held.waitFor();
    // cb is back in mode 0, so this is an ordinary open. The child keeps its table open until done
    // is raised, which therefore has to follow this check.
    EXPECT_EQ(Open(), nullptr) << "a writer while another process denies writing";
    done.raise();
    EXPECT_EQ(denier.wait(), 0);
    Data4* d = Open();
    ASSERT_NE(d, nullptr) << "the dead process's lock is gone";
    // The one record is the denier's own append.
    EXPECT_EQ(d4recCount(d), 1);
}

// POSIX record locks belong to the process: closing any descriptor of a file drops all of that
// process's locks on it. Closing first must not cost second its lock, so the child's deny-write
// open has to fail.
TEST_F(MultiProcessTest, ClosingOneHandleKeepsTheOthersLocks) {
    Data4* first = Open();
    Data4* second = Open();
    ASSERT_NE(second, nullptr);
    d4close(first);
    Child c([&] {
        Code4* c4 = code4initVB();
        code4accessMode(c4, 1);
        return d4open(c4, folder.prefix() + "small") ? 0 : 1;
    });
    EXPECT_EQ(c.wait(), 1) << "the second handle still holds its open-for-write lock";
}

TEST_F(MultiProcessTest, OtherProcessesChangesShowAtOnce) {
    Data4* d = Open();
    Append(d, SmallRecord("A"));
    ASSERT_EQ(d4top(d), 0);
    Child other([&] {
        Code4* c4 = code4initVB();
        Data4* t = d4open(c4, folder.prefix() + "small");
        d4recordLow(t) = SmallRecord("B");
        d4append(t);
        d4recordLow(t) = SmallRecord("A2");
        // The append comes first, so B becomes record 2; then the buffer is refilled and written
        // over record 1.
        return d4writeVB(t, 1);
    });
    ASSERT_EQ(other.wait(), 0);
    // The handle stood on record 1 when that was the last one, so an old record count would give
    // end of file here.
    EXPECT_EQ(d4skip(d, 1), 0) << "the other's append is seen";
    EXPECT_EQ(d4recordLow(d), SmallRecord("B"));
    ASSERT_EQ(d4go(d, 1), 0);
    EXPECT_EQ(d4recordLow(d), SmallRecord("A2"));
    EXPECT_EQ(d4recCount(d), 2);

    // At end of file, stepping back reaches the last record as it is now.
    ASSERT_EQ(d4bottom(d), 0);
    EXPECT_EQ(d4skip(d, 1), r4eof);
    Child appender([&] {
        Code4* c4 = code4initVB();
        Data4* t = d4open(c4, folder.prefix() + "small");
        d4recordLow(t) = SmallRecord("C");
        return d4append(t);
    });
    ASSERT_EQ(appender.wait(), 0);
    EXPECT_EQ(d4skip(d, 1), r4eof);
    // Three records exist now, so the step back from the end lands on record 3. Counting from the
    // old end would give record 2, B.
    EXPECT_EQ(d4skip(d, -1), 0);
    EXPECT_EQ(d4recordLow(d), SmallRecord("C"));
}

} // namespace
