// Every table operation rerun with the Nth file call failing, N = 1, 2, 3 ... until it passes
// untouched: after each failure the table must read, pass the integrity check (its index at most
// after a rebuild) and hold every record committed before.
#include <cerrno>
#include <functional>
#include <unistd.h>

#include "platform/table/file_io.h"
#include "platform/table/table_check.h"
#include "table_fixture.h"

using namespace table;
using table_tests::SmallRecord;

namespace {

// Fails the Nth counted call (opens, reads, writes, lock takings, truncations, renames, fsyncs);
// releasing a lock is not counted, as the system does not refuse it.
struct Fault {
    static inline long countdown = 0;
    static inline bool fired = false;
    // Handles opened while this is set cannot map their files, so every write is a call.
    static inline bool mappingRefused = false;

    static FileOps Base() {
        FileOps ops = DefaultFileOps();
        if (mappingRefused)
            ops.mmap = [](void*, size_t, int, int, int, off_t) -> void* {
                errno = ENODEV;
                return MAP_FAILED;
            };
        return ops;
    }

    static bool Hit() {
        if (countdown <= 0 || --countdown > 0) return false;
        fired = true;
        errno = EIO;
        return true;
    }
    static void Arm(long n) {
        countdown = n;
        fired = false;
        FileOps ops = Base();
        ops.open = [](const char* p, int f, mode_t m) { return Hit() ? -1 : DefaultFileOps().open(p, f, m); };
        ops.pread = [](int fd, void* b, size_t n, off_t at) -> ssize_t {
            return Hit() ? -1 : DefaultFileOps().pread(fd, b, n, at);
        };
        ops.pwrite = [](int fd, const void* b, size_t n, off_t at) -> ssize_t {
            return Hit() ? -1 : DefaultFileOps().pwrite(fd, b, n, at);
        };
        ops.lock = [](int fd, int cmd, struct flock* l) {
            return l->l_type != F_UNLCK && Hit() ? -1 : DefaultFileOps().lock(fd, cmd, l);
        };
        ops.ftruncate = [](int fd, off_t n) { return Hit() ? -1 : DefaultFileOps().ftruncate(fd, n); };
        ops.rename = [](const char* a, const char* b) { return Hit() ? -1 : DefaultFileOps().rename(a, b); };
        ops.fsync = [](int fd) { return Hit() ? -1 : DefaultFileOps().fsync(fd); };
        SetFileOps(ops);
    }
    static void Disarm() { SetFileOps(Base()); }
};

const std::vector<TagInfo> kTags = {{"CODE", "CODE", ".NOT.DELETED()"}, {"NAME", "NAME+CODE", ""}};

// The records an operation may leave: all as before it after a failure, or all as after it.
struct Expectation {
    std::vector<std::string> before; // the records as committed before the operation
    std::vector<std::string> after;  // the records once the operation succeeded
    // The operation writes several records one after another: a failure may leave each of them as
    // before or as after (an update's journal undoes them together).
    bool recordByRecord = false;
};

bool EachAsBeforeOrAfter(const std::vector<std::string>& now, const Expectation& e) {
    if (now.size() != e.before.size() || now.size() != e.after.size()) return false;
    for (size_t i = 0; i < now.size(); ++i)
        if (now[i] != e.before[i] && now[i] != e.after[i]) return false;
    return true;
}

class FaultTest : public table_tests::TableTest {
  protected:
    // 40 records, every fifth deleted, with the CODE and NAME tags.
    std::vector<std::string> Fill() {
        Data4* d = Open();
        std::vector<std::string> recs;
        for (int i = 1; i <= 40; ++i) {
            std::string rec = SmallRecord("C" + std::to_string(i * 37 % 41), "N" + std::to_string(i % 6));
            Append(d, rec);
            if (i % 5 == 0) {
                EXPECT_EQ(d4delete(d), 0);
                rec[0] = '*';
            }
            recs.push_back(rec);
        }
        code4safety(cb, 0);
        EXPECT_NE(i4create(d, folder.prefix() + "small", kTags), nullptr);
        d4close(d);
        return recs;
    }

    // Reruns `operation` on a fresh table with call N failing, N = 1, 2, ... until it succeeds with
    // no failure injected. Returns how many runs failed.
    int RunFailing(const std::function<int(Data4*)>& operation,
                   const std::function<Expectation(const std::vector<std::string>&)>& expect) {
        int failures = 0;
        for (long n = 1; n < 500; ++n) {
            SCOPED_TRACE("failing call " + std::to_string(n));
            std::filesystem::remove(folder.path() / "small.dbf");
            std::filesystem::remove(folder.path() / "small.tix");
            EXPECT_EQ(CreateTable(folder.prefix(), "small", table_tests::SmallFields()), 0);
            Expectation e = expect(Fill());
            SetFileOps(Fault::Base());
            Data4* d = Open();
            if (!d) return -1;
            Fault::Arm(n);
            int rc = operation(d);
            bool fired = Fault::fired;
            Fault::Disarm();
            int kept = code4errorCode(cb, 0);
            code4close(cb);
            SetFileOps(DefaultFileOps());

            std::vector<std::string> now = Records();
            TableCheck check = CheckTable(folder.prefix() + "small");
            EXPECT_TRUE(check.dataProblems.empty()) << "rc " << rc << "\n"
                                                    << table_tests::JoinLines(check.dataProblems);
            if (rc == r4success) {
                // Success, with or without a failure on the way, means the whole operation is there.
                EXPECT_EQ(now, e.after);
                EXPECT_TRUE(check.indexProblems.empty()) << table_tests::JoinLines(check.indexProblems);
                if (!fired) return failures;
                continue;
            }
            ++failures;
            EXPECT_TRUE(fired) << "an error with no failure injected: " << rc;
            EXPECT_TRUE(rc == e4read || rc == e4write || rc == e4lock || rc == e4open)
                << "a failed file call is told as such, not as " << rc;
            EXPECT_EQ(kept, rc) << "the instance keeps the error";
            // A failed index update may follow a data write that went in: then the records are
            // as after, and the index is what a rebuild mends.
            EXPECT_TRUE(now == e.before || now == e.after ||
                        (e.recordByRecord && EachAsBeforeOrAfter(now, e)))
                << "records neither as before nor as after";
            if (!check.indexProblems.empty()) {
                Data4* r = Open();
                EXPECT_NE(i4create(r, folder.prefix() + "small", kTags), nullptr);
                code4close(cb);
                check = CheckTable(folder.prefix() + "small");
                EXPECT_TRUE(check.ok()) << "after a rebuild\n" << table_tests::JoinLines(check.indexProblems);
            }
            if (::testing::Test::HasFailure()) return failures;
        }
        ADD_FAILURE() << "the operation never passed";
        return failures;
    }

    // The records in record-number order, read through a fresh handle.
    std::vector<std::string> Records() {
        Code4* c = code4initVB();
        code4autoOpen(c, 0);
        Data4* d = d4open(c, folder.prefix() + "small");
        std::vector<std::string> out = d ? Scan(d) : std::vector<std::string>{"cannot open"};
        code4initUndo(c);
        return out;
    }
};

const std::string kNew = SmallRecord("NEW", "NEWNAME");

// The writes of a table whose header and index pages are mapped are fewer calls than those of one
// that could not map them; both are run.
class WriteFaultTest : public FaultTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        FaultTest::SetUp();
        Fault::mappingRefused = !GetParam();
    }
    void TearDown() override {
        Fault::mappingRefused = false;
        FaultTest::TearDown();
    }
    // Calls that can fail: lock, record (and, unmapped, count and leaves).
    int MinFailures() const { return GetParam() ? 1 : 3; }
};

INSTANTIATE_TEST_SUITE_P(Mapping, WriteFaultTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Mapped" : "Unmapped"; });

TEST_P(WriteFaultTest, Append) {
    int failures = RunFailing(
        [](Data4* d) {
            d4appendStart(d, 0);
            d4recordLow(d) = kNew;
            return d4append(d);
        },
        [](const std::vector<std::string>& recs) {
            Expectation e{recs, recs};
            e.after.push_back(kNew);
            return e;
        });
    EXPECT_GT(failures, MinFailures());
}

TEST_P(WriteFaultTest, RewriteChangingKeys) {
    int failures = RunFailing(
        [](Data4* d) {
            d4recordLow(d) = kNew;
            return d4writeVB(d, 7);
        },
        [](const std::vector<std::string>& recs) {
            Expectation e{recs, recs};
            e.after[6] = kNew;
            return e;
        });
    EXPECT_GT(failures, MinFailures());
}

TEST_F(FaultTest, DeleteAndRecall) {
    for (bool recall : {false, true}) {
        SCOPED_TRACE(recall ? "recall" : "delete");
        long target = recall ? 10 : 7; // record 10 is deleted, 7 is live
        int failures = RunFailing(
            [&](Data4* d) {
                if (int rc = d4go(d, target); rc != 0) return rc;
                if (!recall) return d4delete(d);
                d4recordLow(d)[0] = ' ';
                return d4writeVB(d, target);
            },
            [&](const std::vector<std::string>& recs) {
                Expectation e{recs, recs};
                e.after[static_cast<size_t>(target - 1)][0] = recall ? ' ' : '*';
                return e;
            });
        EXPECT_GT(failures, 2);
    }
}

TEST_P(WriteFaultTest, DeleteSeveralAtOnce) {
    const std::vector<long> recNos = {31, 7, 10, 1, 40, 8};
    int failures = RunFailing([&](Data4* d) { return d4deleteRecords(d, recNos); },
                              [&](const std::vector<std::string>& recs) {
                                  Expectation e{recs, recs, true};
                                  for (long n : recNos)
                                      e.after[static_cast<size_t>(n - 1)][0] = '*';
                                  return e;
                              });
    EXPECT_GT(failures, MinFailures());
}

// Keys and names rewritten in records close together and far apart, one asked for and left as it
// stands, and a deleted one: written by a few calls, each run of neighbours by one.
TEST_P(WriteFaultTest, RewriteSeveralAtOnce) {
    const std::vector<long> recNos = {31, 7, 10, 1, 40, 8, 9};
    auto change = [](long n, std::string& r) {
        if (n == 9) return;
        r[1] = 'Z';
        r[8] = static_cast<char>('a' + n % 20);
    };
    int failures = RunFailing([&](Data4* d) { return d4rewriteRecords(d, recNos, change); },
                              [&](const std::vector<std::string>& recs) {
                                  Expectation e{recs, recs, true};
                                  for (long n : recNos)
                                      change(n, e.after[static_cast<size_t>(n - 1)]);
                                  return e;
                              });
    EXPECT_GT(failures, MinFailures());
}

// A pack: the records as before, or without the deleted ones.
Expectation Packed(const std::vector<std::string>& recs) {
    Expectation e{recs, {}};
    for (const std::string& r : recs)
        if (r[0] != '*') e.after.push_back(r);
    return e;
}

// Shared, the table is packed where it lies; deny-write, beside it and renamed over it.
TEST_F(FaultTest, PackSharedAndDenyWrite) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        code4accessMode(cb, mode);
        int failures = RunFailing([](Data4* d) { return d4pack(d); }, Packed);
        EXPECT_GT(failures, 3);
    }
}

TEST_F(FaultTest, IndexCreate) {
    int failures = RunFailing(
        [&](Data4* d) {
            code4safety(cb, 0);
            if (i4create(d, folder.prefix() + "small", kTags)) return 0;
            int rc = code4errorCode(cb, 0);
            code4errorCode(cb, rc);
            return rc;
        },
        [](const std::vector<std::string>& recs) {
            return Expectation{recs, recs};
        });
    EXPECT_GT(failures, 3);
}

// A build left behind (the maintenance run's) fails as a build at once does: the old index or the
// new one in place, the failure told when the build is finished.
TEST_F(FaultTest, IndexCreateLeftBehind) {
    int failures = RunFailing(
        [&](Data4* d) {
            code4safety(cb, 0);
            // Without its index open, as the maintenance runs open a table: else the build is
            // made at once.
            i4close(i4open(d, folder.prefix() + "small"));
            int told = -1;
            {
                IndexBuildsBehind behind;
                const int rc = i4createAndClose(d, folder.prefix() + "small", kTags, [&](int r) { told = r; });
                if (rc != r4success) {
                    EXPECT_EQ(told, rc);
                }
            }
            if (told != r4success) code4errorCode(cb, told);
            return told;
        },
        [](const std::vector<std::string>& recs) {
            return Expectation{recs, recs};
        });
    EXPECT_GT(failures, 3);
}

// The maintenance run's pack and build in one, left behind: with records to drop (packed, then
// built) and with none (read once for both, the table kept as it lies).
TEST_F(FaultTest, PackAndIndexLeftBehind) {
    code4accessMode(cb, 1);
    for (bool packedBefore : {false, true}) {
        SCOPED_TRACE(packedBefore ? "nothing to drop" : "records to drop");
        int failures = RunFailing(
            [&](Data4* d) {
                code4safety(cb, 0);
                i4close(i4open(d, folder.prefix() + "small"));
                if (packedBefore) {
                    if (int rc = d4pack(d); rc != r4success) return rc;
                }
                int told = -1, rc = -1;
                {
                    IndexBuildsBehind behind;
                    rc = i4packCreateAndClose(d, folder.prefix() + "small", kTags, [&](int r) { told = r; });
                }
                if (rc != r4success) return rc;
                if (told != r4success) code4errorCode(cb, told);
                return told;
            },
            Packed);
        EXPECT_GT(failures, 3);
    }
}

} // namespace
