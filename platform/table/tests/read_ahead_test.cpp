// Read-ahead against other workstations (processes) and against this process's own writes, the
// system calls an operation makes (counted through the I/O seam, with bounds generous enough for
// any machine), and read failures in the middle of a walk.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/table/file_io.h"
#include "platform/table/table_check.h"
#include "platform/table/table_internal.h"
#include "table_fixture.h"
#include "testing/child_process.h"

using namespace table;
using table_tests::Child;
using table_tests::Signal;
using table_tests::SmallRecord;

namespace {

std::string Code(int i) {
    std::string digits = std::to_string(10000 + i);
    return "R" + digits.substr(digits.size() - 4);
}

// A name that puts the records in an order unrelated to their numbers.
std::string Name(int i) {
    return "N" + std::to_string((i * 7919) % 10007);
}

class ReadAheadTest : public table_tests::TableTest {
  protected:
    // `n` records R0001.., with the CODE, NAME and DATE tags; the table is left closed.
    void Fill(int n) {
        Data4* d = Open();
        for (int i = 1; i <= n; ++i)
            Append(d, SmallRecord(Code(i), Name(i)));
        code4safety(cb, 0);
        ASSERT_NE(i4create(d, folder.prefix() + "small", table_tests::ThreeTags()), nullptr);
        d4close(d);
    }

    // Runs `work` in another process with its own handle of the table.
    int InOtherProcess(const std::function<int(Data4*)>& work) {
        Child other([&] {
            Code4* c = code4initVB();
            Data4* t = d4open(c, folder.prefix() + "small");
            return t ? work(t) : 100;
        });
        return other.wait();
    }

    // The codes of the test are five characters long.
    static std::string CodeOf(Data4* d) { return d4recordLow(d).substr(1, 5); }

    // On record 4 at the top of the table, with record 5 read ahead, in record order or along CODE.
    static void WalkToFour(Data4* d) {
        ASSERT_EQ(d4top(d), 0);
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(d4skip(d, 1), 0);
        ASSERT_EQ(d4recNoLow(d), 4);
    }

    // Waits out the time a record may be served from read-ahead.
    static void PassFreshnessBound() {
        std::this_thread::sleep_for(kAheadFreshFor + std::chrono::milliseconds(5));
    }
};

TEST_F(ReadAheadTest, AnotherProcessesRewriteIsSeenByGoAtOnceAndBySkipOnceStale) {
    Fill(20);
    Data4* d = Open();
    for (Tag4* tag : {static_cast<Tag4*>(nullptr), d4tag(d, "CODE")}) {
        SCOPED_TRACE(tag ? "along a tag" : "in record order");
        d4tagSelect(d, tag);
        WalkToFour(d);
        const std::string next = tag ? "CHANGE" : "OTHER";
        ASSERT_EQ(InOtherProcess([&](Data4* t) {
                      d4recordLow(t) = SmallRecord(Code(5), next);
                      return d4writeVB(t, 5);
                  }),
                  0);
        // Fresh reads see it at once.
        ASSERT_EQ(d4go(d, 5), 0);
        EXPECT_EQ(d4recordLow(d), SmallRecord(Code(5), next));
        if (tag) {
            ASSERT_EQ(d4seek(d, Code(5)), 0);
            EXPECT_EQ(d4recordLow(d), SmallRecord(Code(5), next));
        }
        // A walk that read record 5 ahead of the other's write sees it once the bound has passed.
        WalkToFour(d);
        ASSERT_EQ(InOtherProcess([&](Data4* t) {
                      d4recordLow(t) = SmallRecord(Code(5), next + "2");
                      return d4writeVB(t, 5);
                  }),
                  0);
        PassFreshnessBound();
        ASSERT_EQ(d4skip(d, 1), 0);
        EXPECT_EQ(d4recNoLow(d), 5);
        EXPECT_EQ(d4recordLow(d), SmallRecord(Code(5), next + "2"));
    }
}

TEST_F(ReadAheadTest, AWriteThroughAnyHandleOfThisProcessIsSeenAtOnce) {
    Fill(20);
    Data4* walker = Open();
    Data4* writer = Open();
    for (Tag4* tag : {static_cast<Tag4*>(nullptr), d4tag(walker, "CODE")}) {
        SCOPED_TRACE(tag ? "along a tag" : "in record order");
        d4tagSelect(walker, tag);
        WalkToFour(walker);
        const std::string name = tag ? "MINE2" : "MINE";
        ASSERT_EQ(Write(writer, 5, SmallRecord(Code(5), name)), 0);
        ASSERT_EQ(d4skip(walker, 1), 0);
        EXPECT_EQ(d4recordLow(walker), SmallRecord(Code(5), name)) << "no waiting for the bound";
    }
}

TEST_F(ReadAheadTest, AScanPassingTheOldEndReachesAnotherProcessesAppend) {
    Fill(30);
    Data4* d = Open();
    std::string last = Code(30);
    for (Tag4* tag : {static_cast<Tag4*>(nullptr), d4tag(d, "CODE")}) {
        SCOPED_TRACE(tag ? "along a tag" : "in record order");
        d4tagSelect(d, tag);
        int seen = 0;
        int rc = d4top(d);
        for (; rc == 0 && CodeOf(d) != last; rc = d4skip(d, 1))
            ++seen;
        ASSERT_EQ(rc, 0);
        const std::string code = tag ? "S0002" : "S0001";
        last = code;
        ASSERT_EQ(InOtherProcess([&](Data4* t) {
                      d4recordLow(t) = SmallRecord(code);
                      return d4append(t);
                  }),
                  0);
        ASSERT_EQ(d4skip(d, 1), 0) << "after " << seen << " records";
        EXPECT_EQ(CodeOf(d), code);
        EXPECT_EQ(d4skip(d, 1), r4eof);
    }
}

// Another process packs the table under a walk whose record count is now too high: the run read
// after the pack comes short, and the walk ends cleanly at the new end.
TEST_F(ReadAheadTest, AWalkEndsCleanlyWhenThePackedTableComesShort) {
    Fill(40);
    Data4* d = Open();
    ASSERT_EQ(d4top(d), 0);
    ASSERT_EQ(d4skip(d, 4), 0);
    ASSERT_EQ(InOtherProcess([&](Data4* t) {
                  for (long r = 1; r <= 40; ++r)
                      if (r % 4 != 0 && (d4go(t, r) != 0 || d4delete(t) != 0)) return 1;
                  return d4pack(t);
              }),
              0);
    PassFreshnessBound();
    std::vector<std::string> after;
    int rc = d4skip(d, 1);
    for (; rc == 0; rc = d4skip(d, 1))
        after.push_back(CodeOf(d));
    EXPECT_EQ(rc, r4eof);
    EXPECT_EQ(after, (std::vector<std::string>{Code(24), Code(28), Code(32), Code(36), Code(40)}));
    EXPECT_EQ(d4recCount(d), 10);
}

// The file cut short under the header's count: a walk along a tag, whose entries lead to records
// all through the file, passes over the entries whose records are gone, and each record it serves
// is the one its entry names.
TEST_F(ReadAheadTest, ATagWalkPassesOverEntriesWhoseRecordsAreGone) {
    const int n = 300;
    const int kept = 170;
    Fill(n);
    Data4* d = Open();
    d4tagSelect(d, d4tag(d, "NAME"));
    std::vector<std::string> expected;
    for (int rc = d4top(d); rc == 0; rc = d4skip(d, 1))
        if (d4recNoLow(d) <= kept) expected.push_back(CodeOf(d));
    ASSERT_EQ(expected.size(), static_cast<size_t>(kept));
    ASSERT_EQ(::truncate(d->path.c_str(), d->headerLength + off_t(kept) * d->recordWidth), 0);
    PassFreshnessBound();
    std::vector<std::string> after;
    int rc = d4top(d);
    for (; rc == 0; rc = d4skip(d, 1)) {
        after.push_back(CodeOf(d));
        EXPECT_EQ(CodeOf(d), Code(static_cast<int>(d4recNoLow(d))));
    }
    EXPECT_EQ(rc, r4eof);
    EXPECT_EQ(after, expected);
}

// A handle keeps the record as it read it and reuses it as the old image for the indexes only
// while the table's change counter stands still: a rewrite by another process or handle in between
// must not leave the index under a key the record no longer has.
TEST_F(ReadAheadTest, ARewriteAfterAnotherWriterKeepsTheIndexRight) {
    Fill(10);
    Data4* mine = Open();
    Data4* second = Open();
    for (bool sameProcess : {false, true}) {
        SCOPED_TRACE(sameProcess ? "another handle" : "another process");
        ASSERT_EQ(d4go(mine, 5), 0);
        const std::string theirs = sameProcess ? "THEIRS2" : "THEIRS";
        auto write = [&](Data4* t) {
            d4recordLow(t) = SmallRecord(Code(5), theirs);
            return d4writeVB(t, 5);
        };
        ASSERT_EQ(sameProcess ? write(second) : InOtherProcess(write), 0);
        d4recordLow(mine).replace(7, 10, "MINE      ");
        ASSERT_EQ(d4writeVB(mine, 5), 0);
    }
    code4close(cb);
    TableCheck check = CheckTable(folder.prefix() + "small");
    EXPECT_TRUE(check.ok()) << table_tests::JoinLines(check.indexProblems);
}

// How many system calls an operation makes, whatever each costs: a change that brings back a lock
// per record read fails here.
TEST_F(ReadAheadTest, SystemCallsPerOperationStayFew) {
    const int n = 3000;
    Fill(n);
    Data4* d = Open();
    auto callsOf = [](const std::function<void()>& work) {
        IoCallCounts before = IoCalls();
        work();
        return static_cast<double>((IoCalls() - before).Total());
    };
    auto walk = [&](Tag4* tag) {
        d4tagSelect(d, tag);
        int seen = 0;
        for (int rc = d4top(d); rc == 0; rc = d4skip(d, 1))
            ++seen;
        EXPECT_EQ(seen, n);
    };
    EXPECT_LE(callsOf([&] { walk(nullptr); }) / n, 0.05) << "scan, per record";
    EXPECT_LE(callsOf([&] { walk(d4tag(d, "NAME")); }) / n, 1.2) << "tag walk, per record";
    d4tagSelect(d, d4tag(d, "CODE"));
    EXPECT_LE(callsOf([&] {
                  for (int i = 1; i <= 500; ++i)
                      EXPECT_EQ(d4seek(d, Code(i * 7 % n + 1)), 0);
              }) / 500,
              6)
        << "seek and read";
    EXPECT_LE(callsOf([&] {
                  for (int i = 1; i <= 500; ++i)
                      Append(d, SmallRecord("A" + std::to_string(i), Name(i)));
              }) / 500,
              12)
        << "append with three tags";
    EXPECT_LE(callsOf([&] {
                  for (int i = 1; i <= 500; ++i) {
                      EXPECT_EQ(d4go(d, i), 0);
                      d4recordLow(d).replace(7, 10, Name(i + 1));
                      EXPECT_EQ(d4writeVB(d, i), 0);
                  }
              }) / 500,
              14)
        << "read and rewrite a key";
}

// A walk along a tag in the records' own order (a search of a whole table along its code) reads
// each run of records under one hold of the data lock in one call, however far the runs grow (on
// a file server up to a megabyte), not in reads of 64 KB.
TEST_F(ReadAheadTest, ATagWalkInFileOrderReadsEachRunInOneCall) {
    const int n = 9999; // runs grow past 64 KB of records; the codes go to R9999
    Fill(n);
    Data4* d = Open();
    d4tagSelect(d, d4tag(d, "CODE"));
    static int fd;
    static off_t recordsFrom;
    static int recordReads, holds;
    fd = d->fd;
    recordsFrom = d->headerLength;
    recordReads = holds = 0;
    FileOps ops = DefaultFileOps();
    ops.pread = [](int f, void* b, size_t count, off_t at) {
        if (f == fd && at >= recordsFrom) ++recordReads;
        return DefaultFileOps().pread(f, b, count, at);
    };
    ops.lock = [](int f, int cmd, struct flock* l) {
        if (f == fd && l->l_type == F_RDLCK && l->l_start == kDataLock) ++holds;
        return DefaultFileOps().lock(f, cmd, l);
    };
    SetFileOps(ops);
    int seen = 0;
    for (int rc = d4top(d); rc == 0; rc = d4skip(d, 1)) {
        EXPECT_EQ(CodeOf(d), Code(seen + 1));
        ++seen;
    }
    SetFileOps(DefaultFileOps());
    EXPECT_EQ(seen, n);
    EXPECT_GT(holds, 0);
    EXPECT_LE(recordReads, holds);
}

// In the second way of working a tag walk made again finds the records of the last in memory, and
// still sees at once whatever another process changed since: a write of ours that changes no key
// (the write counter), a program that writes without moving the counter (the file's size and
// time), and one that does so in the same tick of the file's clock as the last read (kept only
// for their hold when the file changed just before).
TEST_F(ReadAheadTest, RecordsKeptFromTheLastWalkGiveWayToAnyChange) {
    const int n = 300;
    Fill(n);
    const std::string path = (folder.path() / "small.dbf").string();
    struct stat opened;
    ASSERT_EQ(::stat(path.c_str(), &opened), 0);
    // The file's time as it was, or an hour before it, keeping the access time.
    auto setTime = [&](const struct timespec& at) {
        struct timespec times[2] = {opened.st_atim, at};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };
    struct timespec hourAgo = opened.st_mtim;
    hourAgo.tv_sec -= 3600;
    Data4* d = Open();
    d4tagSelect(d, d4tag(d, "NAME"));
    auto walk = [&] {
        std::vector<std::string> seen;
        for (int rc = d4top(d); rc == 0; rc = d4skip(d, 1))
            seen.push_back(d4recordLow(d));
        EXPECT_EQ(seen.size(), static_cast<size_t>(n));
        return seen;
    };
    // Whether a walk read nothing but the header once a hold of the lock (a lock and an unlock);
    // in the first way of working, where the header is mapped, a walk of a table this small may
    // pass for one too.
    auto fromMemory = [&] {
        IoCallCounts before = IoCalls();
        walk();
        const IoCallCounts made = IoCalls() - before;
        return made.pread <= made.lock / 2;
    };
    auto findAmount = [&](const std::string& code) {
        for (const std::string& rec : walk())
            if (rec.substr(1, 5) == code) return rec.substr(17, 8);
        return std::string("missing");
    };
    const bool kept = !WritesThroughMappings(d);
    setTime(hourAgo);
    EXPECT_FALSE(fromMemory());
    EXPECT_TRUE(fromMemory() || !kept);

    // Another desk's rewrite of a field no tag holds, the file's time put back as it was.
    ASSERT_EQ(InOtherProcess([&](Data4* t) {
                  if (d4go(t, 7) != 0) return 1;
                  d4recordLow(t).replace(17, 8, "    2.00");
                  return d4writeVB(t, 7);
              }),
              0);
    setTime(hourAgo);
    EXPECT_EQ(findAmount(Code(7)), "    2.00");
    EXPECT_TRUE(fromMemory() || !kept) << "kept again after the change";

    // A program that writes the record's bytes and no counter.
    auto rawWrite = [&](int recNo, const char* amount) {
        ASSERT_EQ(InOtherProcess([&](Data4* t) {
                      const int fd = ::open(path.c_str(), O_WRONLY);
                      const off_t at = t->headerLength + off_t(recNo - 1) * t->recordWidth + 17;
                      const bool ok = fd >= 0 && ::pwrite(fd, amount, 8, at) == 8;
                      ::close(fd);
                      return ok ? 0 : 1;
                  }),
                  0);
    };
    EXPECT_TRUE(fromMemory() || !kept);
    rawWrite(9, "    3.00");
    struct timespec later = hourAgo;
    later.tv_sec += 1;
    setTime(later);
    EXPECT_EQ(findAmount(Code(9)), "    3.00");

    // The same, the file's time left as the last walk found it: the file had changed just before
    // that walk, so what it read was not kept beyond it.
    rawWrite(11, "    4.00");
    walk();
    struct stat now;
    ASSERT_EQ(::stat(path.c_str(), &now), 0);
    rawWrite(11, "    5.00");
    setTime(now.st_mtim);
    EXPECT_EQ(findAmount(Code(11)), "    5.00");
}

// Fails every read while armed.
struct FailingReads {
    FailingReads() {
        FileOps ops = DefaultFileOps();
        ops.pread = [](int, void*, size_t, off_t) -> ssize_t {
            errno = EIO;
            return -1;
        };
        SetFileOps(ops);
    }
    ~FailingReads() { SetFileOps(DefaultFileOps()); }
};

TEST_F(ReadAheadTest, AFailedReadLeavesTheHandleWhereItWas) {
    Fill(40);
    Data4* d = Open();
    for (Tag4* tag : {static_cast<Tag4*>(nullptr), d4tag(d, "CODE")}) {
        SCOPED_TRACE(tag ? "along a tag" : "in record order");
        d4tagSelect(d, tag);
        ASSERT_EQ(d4top(d), 0);
        ASSERT_EQ(d4skip(d, 2), 0);
        PassFreshnessBound();
        const std::string record = d4recordLow(d);
        {
            FailingReads failing;
            EXPECT_EQ(d4skip(d, 1), e4read);
            EXPECT_EQ(d4recNoLow(d), 3);
            EXPECT_EQ(d4recordLow(d), record);
            EXPECT_EQ(d4go(d, 10), e4read);
            EXPECT_EQ(d4recNoLow(d), 3);
        }
        EXPECT_EQ(code4errorCode(cb, 0), e4read);
        ASSERT_EQ(d4skip(d, 1), 0);
        EXPECT_EQ(CodeOf(d), Code(4));
    }
}

} // namespace
