// A desk killed in the middle of an update leaves its journal behind, and the table is rolled back
// by this desk or by another while handles of both have it open since before: after the rollback
// every handle appends where the table ends, finds what the others appended and nothing of the
// dead update, and the index is what the records say.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/table/file_io.h"
#include "platform/table/journal.h"
#include "platform/table/journal_format.h"
#include "platform/table/sharing.h"
#include "platform/table/table_check.h"
#include "table_fixture.h"
#include "testing/child_process.h"
#include "worker_process.h"

using namespace table;

namespace {

constexpr long kRecords = 20;

// An append writes its record and the end mark after it in one call: 33 + 1 bytes in the small
// table, a length no other write before it has.
ssize_t KilledAfterAppendedRecord(int fd, const void* buf, size_t n, off_t at) {
    const ssize_t written = DefaultFileOps().pwrite(fd, buf, n, at);
    if (n == 34) ::raise(SIGKILL);
    return written;
}

std::string Code(long n) {
    return "R" + std::to_string(100 + n);
}

struct Case {
    const char* what;
    // Killed between the bytes of its appended record and the record count, the table opened
    // after; else killed after a whole append while the handles looked at the record.
    bool killedInAppend;
    bool rolledBackHere; // else by the other desk
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

class DeadDeskTest : public ::testing::Test {
  protected:
    void SetUp() override {
        cb = code4initVB();
        ASSERT_EQ(CreateTable(folder.prefix(), "small", table_tests::SmallFields()), 0);
        Data4* d = d4open(cb, folder.prefix() + "small");
        ASSERT_NE(d, nullptr);
        for (long n = 1; n <= kRecords; ++n)
            Append(d, Code(n));
        code4safety(cb, 0);
        ASSERT_NE(i4create(d, folder.prefix() + "small", table_tests::ThreeTags()), nullptr);
        code4close(cb);
    }
    void TearDown() override { code4initUndo(cb); }

    static long Append(Data4* d, const std::string& code) {
        d4appendStart(d, 0);
        d4recordLow(d) = table_tests::SmallRecord(code);
        return d4append(d) == r4success ? d4recNoLow(d) : -1;
    }
    static std::string Seek(Data4* d, const std::string& code) {
        d4tagSelect(d, d4tag(d, "CODE"));
        const int rc = d4seek(d, code);
        d4tagSelect(d, nullptr);
        return rc == r4success ? std::to_string(d4recNoLow(d)) : "none";
    }

    testing_support::TempDataFolder folder;
    Code4* cb = nullptr;
};

class RollbackTest : public DeadDeskTest, public ::testing::WithParamInterface<Case> {};

TEST_F(DeadDeskTest, AnUpdateThatChangedNoKeyIsRolledBackWithItsIndexLeftCurrent) {
    Data4* here = d4open(cb, folder.prefix() + "small");
    ASSERT_NE(here, nullptr);
    ASSERT_EQ(d4go(here, 5), r4success);
    const std::string before = d4recordLow(here);
    table_tests::Child dead([&] {
        std::string error;
        if (!BeginJournal(folder.prefix(), error)) return 1;
        Code4* mine = code4initVB();
        Data4* d = d4open(mine, folder.prefix() + "small");
        if (!d || d4go(d, 5) != r4success) return 2;
        d4recordLow(d).replace(17, 8, "   99.00"); // AMOUNT, in no tag
        if (d4writeVB(d, 5) != r4success) return 3;
        ::raise(SIGKILL);
        return 4;
    });
    ASSERT_EQ(dead.wait(), -SIGKILL);
    ASSERT_EQ(d4go(here, 5), r4success);
    ASSERT_NE(d4recordLow(here), before) << "the dead update's record";

    EXPECT_EQ(RecoverJournal(folder.prefix()).outcome, JournalRecovery::RolledBack);
    ASSERT_EQ(d4go(here, 5), r4success);
    EXPECT_EQ(d4recordLow(here), before);
    EXPECT_EQ(Seek(here, Code(5)), "5");
    code4close(cb);
    // Nothing to rebuild: the index still covers the table, its counters moved on.
    const TableCheck check = CheckTable(folder.prefix() + "small");
    EXPECT_TRUE(check.ok()) << table_tests::JoinLines(check.indexProblems);
    EXPECT_EQ(check.repairOnOpen, "");
    EXPECT_EQ(folder.readFile(kRepairLogName).find("small:"), std::string::npos)
        << folder.readFile(kRepairLogName);
}

// A dead update that changed keys, appended, or packed the table and built its index anew: once
// rolled back, the index covers the table put back as it did before the update, and the check
// lists nothing for the next open to rebuild.
TEST_F(DeadDeskTest, AnUpdateThatChangedKeysIsRolledBackWithItsIndexAsSoundAsItsTable) {
    struct KeyCase {
        const char* what;
        std::function<bool(Data4*)> write;
        bool denyWrite = false;
    };
    const KeyCase cases[] = {
        {"an append", [](Data4* d) { return Append(d, "DEAD") == kRecords + 1; }},
        {"a key rewritten",
         [](Data4* d) {
             if (d4go(d, 5) != r4success) return false;
             d4recordLow(d).replace(1, 6, "ZZZ999");
             return d4writeVB(d, 5) == r4success;
         }},
        {"a deletion", [](Data4* d) { return d4go(d, 6) == r4success && d4delete(d) == r4success; }},
        {"a pack and a new index",
         [this](Data4* d) {
             return d4go(d, 7) == r4success && d4delete(d) == r4success && d4pack(d) == r4success &&
                    i4create(d, folder.prefix() + "small", table_tests::ThreeTags()) != nullptr;
         },
         true},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string table = folder.readFile("small.dbf"), index = folder.readFile("small.tix");
        table_tests::Child dead([&] {
            std::string error;
            if (!BeginJournal(folder.prefix(), error)) return 1;
            Code4* mine = code4initVB();
            code4safety(mine, 0);
            code4accessMode(mine, c.denyWrite ? 1 : 0);
            Data4* d = d4open(mine, folder.prefix() + "small");
            if (!d || !c.write(d)) return 2;
            ::raise(SIGKILL);
            return 3;
        });
        ASSERT_EQ(dead.wait(), -SIGKILL);
        EXPECT_EQ(RecoverJournal(folder.prefix()).outcome, JournalRecovery::RolledBack);
        const TableCheck check = CheckTable(folder.prefix() + "small");
        EXPECT_TRUE(check.ok()) << table_tests::JoinLines(check.dataProblems)
                                << table_tests::JoinLines(check.indexProblems);
        EXPECT_EQ(check.repairOnOpen, "");
        Data4* d = d4open(cb, folder.prefix() + "small");
        ASSERT_NE(d, nullptr);
        ASSERT_NE(i4open(d, folder.prefix() + "small"), nullptr);
        for (long n = 1; n <= kRecords; ++n)
            EXPECT_EQ(Seek(d, Code(n)), std::to_string(n)) << Code(n);
        EXPECT_EQ(Seek(d, "DEAD"), "none");
        d4close(d);
        EXPECT_EQ(folder.readFile(kRepairLogName).find("small: index"), std::string::npos)
            << folder.readFile(kRepairLogName);
        // The next case starts from the table as it stood.
        folder.writeFile("small.dbf", table);
        folder.writeFile("small.tix", index);
    }
}

// A journal whose records rename a table under another table's name (so that one file stands under
// two names the rollback holds): the rollback ends, holding the file once, instead of letting go
// of one name to wait for the other and back for ever.
TEST_F(DeadDeskTest, ARollbackHoldsAFileUnderTwoNamesOnce) {
    namespace jf = journal_format;
    struct stat st;
    ASSERT_EQ(::stat(folder.path().c_str(), &st), 0);
    const uint64_t nonce = 0x1234567812345678ULL;
    std::string journal(jf::kHeaderBytes, '\0');
    auto* h = reinterpret_cast<unsigned char*>(journal.data());
    std::memcpy(h, jf::kMagic, sizeof jf::kMagic);
    PutU32(h + 8, jf::kVersion);
    PutU64(h + jf::kNonceAt, nonce);
    PutU64(h + jf::kFolderAt, static_cast<uint64_t>(st.st_ino));
    jf::SealHeader(h);
    const std::string count(4, '\0');
    jf::AddRecord(journal, nonce, jf::kImage, "small.dbf", 4, count.data(), count.size());
    jf::AddRecord(journal, nonce, jf::kRenamed, "other.dbf", 0, "small.dbf", 9);
    folder.writeFile(kJournalName, journal);
    // In a child: a rollback that waited for ever would end it here, not hang the tests. Whatever
    // it makes of these records (the image names a file renamed away: it stops there), it ends.
    const int rc = table_tests::Child([&] {
                       ::alarm(60);
                       RecoverJournal(folder.prefix());
                       return 0;
                   }).wait();
    EXPECT_EQ(rc, 0);
}

TEST_P(RollbackTest, HandlesOpenBeforeTheRollbackOfADeadUpdateGoOnFromTheTableAsPutBack) {
    const Case& c = GetParam();
    table_tests::WorkerProcess other({"serve", folder.path().string()});
    Data4* here = nullptr;
    auto openBoth = [&] {
        here = d4open(cb, folder.prefix() + "small");
        ASSERT_NE(here, nullptr);
        ASSERT_EQ(other.ask("open small"), "0");
    };
    if (!c.killedInAppend) openBoth();

    table_tests::Signal appended, die;
    table_tests::Child dead([&] {
        std::string error;
        if (!BeginJournal(folder.prefix(), error)) return 1;
        if (c.killedInAppend) {
            FileOps ops = DefaultFileOps();
            ops.pwrite = KilledAfterAppendedRecord;
            SetFileOps(ops);
        }
        Code4* mine = code4initVB();
        Data4* d = d4open(mine, folder.prefix() + "small");
        if (!d || Append(d, "DEAD") != kRecords + 1) return 2;
        // An update's appends go out together when it next looks at the table (here, its count).
        if (d4recCount(d) != kRecords + 1) return 4;
        appended.raise();
        die.waitFor();
        ::raise(SIGKILL);
        return 3;
    });
    if (c.killedInAppend) {
        ASSERT_EQ(dead.wait(), -SIGKILL);
        openBoth();
    } else {
        appended.waitFor();
        // Both desks see the record the update appended, and keep what they read of the index.
        EXPECT_EQ(Seek(here, "DEAD"), std::to_string(kRecords + 1));
        EXPECT_EQ(other.ask("seek 0 DEAD"), std::to_string(kRecords + 1));
        die.raise();
        ASSERT_EQ(dead.wait(), -SIGKILL);
    }
    EXPECT_EQ(d4recCount(here), kRecords + 1) << "the dead desk's record, as the table had it";

    if (c.rolledBackHere)
        EXPECT_EQ(RecoverJournal(folder.prefix()).outcome, JournalRecovery::RolledBack);
    else
        EXPECT_EQ(other.ask("rollback"), std::to_string(JournalRecovery::RolledBack));

    // Each desk appends in turn through the handle it had, then one opened now.
    EXPECT_EQ(other.ask("append 0 OTHER"), std::to_string(kRecords + 1));
    EXPECT_EQ(Append(here, "HERE"), kRecords + 1 + 1);
    {
        Code4* fresh = code4initVB();
        Data4* d = d4open(fresh, folder.prefix() + "small");
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(Append(d, "FRESH"), kRecords + 3);
        code4initUndo(fresh);
    }

    EXPECT_EQ(d4recCount(here), kRecords + 3);
    EXPECT_EQ(other.ask("count 0"), std::to_string(kRecords + 3));
    const std::vector<std::pair<std::string, long>> appendedAfter = {
        {"OTHER", kRecords + 1}, {"HERE", kRecords + 2}, {"FRESH", kRecords + 3}};
    for (const auto& [code, recNo] : appendedAfter) {
        EXPECT_EQ(Seek(here, code), std::to_string(recNo)) << code << " here";
        EXPECT_EQ(other.ask("seek 0 " + code), std::to_string(recNo)) << code << " at the other desk";
    }
    EXPECT_EQ(Seek(here, "DEAD"), "none");
    EXPECT_EQ(other.ask("seek 0 DEAD"), "none");
    // Every record reads as a live one of its code, in order.
    std::vector<std::string> codes;
    for (long n = 1; n <= kRecords; ++n)
        codes.push_back(Code(n));
    for (const auto& [code, recNo] : appendedAfter)
        codes.push_back(code);
    std::vector<std::string> read;
    for (int rc = d4top(here); rc == r4success; rc = d4skip(here, 1))
        read.push_back(d4recordLow(here).substr(0, 7));
    for (std::string& code : codes)
        code = " " + (code + "      ").substr(0, 6);
    EXPECT_EQ(read, codes);

    other.ask("exit");
    code4close(cb);
    const TableCheck check = CheckTable(folder.prefix() + "small");
    EXPECT_TRUE(check.ok()) << table_tests::JoinLines(check.dataProblems)
                            << table_tests::JoinLines(check.indexProblems);
    EXPECT_EQ(check.dataRepairOnOpen, "");
    EXPECT_EQ(check.repairOnOpen, "");
}

INSTANTIATE_TEST_SUITE_P(DeadDesks, RollbackTest,
                         ::testing::Values(Case{"KilledAfterAppendRolledBackHere", false, true},
                                           Case{"KilledAfterAppendRolledBackByTheOther", false, false},
                                           Case{"KilledInAppendRolledBackHere", true, true},
                                           Case{"KilledInAppendRolledBackByTheOther", true, false}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.what);
                         });

} // namespace
