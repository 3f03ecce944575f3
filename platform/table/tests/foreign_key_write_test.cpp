// Another program rewrites a field a tag is keyed on (a customer's name rewritten in place by a
// .dbf library or a raw write): the table's file changes, its index file does not. A desk reading
// the table afterwards, in both ways of working, finds the record under its new key by a seek,
// walks every record once in the order of the new keys both ways, and the repair of the index is
// logged; whether the write moved the file's time (seen at once), or hid in an update of ours or
// in the tick of the file's time such an update left (seen once that tick has settled).
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "desk_fixture.h"
#include "platform/table/change_record.h"
#include "platform/table/index_internal.h"
#include "platform/table/journal.h"
#include "platform/table/kept_records.h"
#include "platform/table/sharing.h"
#include "testing/child_process.h"
#include "testing/foreign_write.h"

using namespace table;
using table_tests::Child;
using table_tests::SmallRecord;

namespace {

constexpr long kForeign = 48;

using Rows = std::vector<std::pair<std::string, long>>; // (NAME+CODE key, record number)

enum class When {
    MovingTheFilesTime,   // between our updates, the file's time moved on
    DuringAnUpdateOfOurs, // between two writes of another desk's update
    InTheTickAfterOurs,   // right after another desk's update, the time put back as it left it
};

struct Case {
    const char* what;
    bool calls; // the second way of working: every write a system call, records kept
    When when;
    const char* newName;
    bool lookAtOnce = false; // the desk walks the tag after the update, before its tick settles
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

class ForeignKeyWriteTest : public table_tests::DeskTableTest, public ::testing::WithParamInterface<Case> {
  protected:
    void SetUp() override { SetUpTable(GetParam().calls); }

    // The NAME tag's key of a record: NAME, then CODE.
    static std::string NameKey(const std::string& record) {
        return record.substr(7, 10) + record.substr(1, 6);
    }

    // Every live record along the NAME tag, forward or back.
    static Rows Walk(Data4* d, bool back = false) {
        Rows rows;
        EXPECT_EQ(d4tagSelect(d, d4tag(d, "NAME")), r4success);
        for (int rc = back ? d4bottom(d) : d4top(d); rc == r4success; rc = d4skip(d, back ? -1 : 1))
            rows.emplace_back(NameKey(d4recordLow(d)), d4recNoLow(d));
        if (back) std::reverse(rows.begin(), rows.end());
        return rows;
    }

    // What the table holds, in the order of the NAME tag, read record by record in another
    // process (no tag: the index is not asked).
    Rows Holds() {
        Child([&] {
            Code4* c = code4initVB();
            code4autoOpen(c, 0);
            Data4* t = d4open(c, path("small"));
            if (!t) return 1;
            std::string text;
            for (int rc = d4top(t); rc == r4success; rc = d4skip(t, 1))
                text += std::to_string(d4recNoLow(t)) + " " + d4recordLow(t) + "\n";
            folder.writeFile("holds.txt", text);
            return 0;
        }).wait();
        Rows rows;
        const std::string text = folder.readFile("holds.txt");
        for (size_t at = 0; at < text.size();) {
            const size_t space = text.find(' ', at), end = text.find('\n', at);
            const std::string record = text.substr(space + 1, end - space - 1);
            rows.emplace_back(NameKey(record), std::stol(text.substr(at, space - at)));
            at = end + 1;
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    std::string RepairLog() const {
        struct stat st;
        return ::stat((folder.prefix() + kRepairLogName).c_str(), &st) == 0 ? folder.readFile(kRepairLogName)
                                                                            : "";
    }
};

// The log's line for record 48 found under a NAME key it no longer has.
const std::string kForeignRepairLine =
    "small: index rebuilt: the index held record 48 under a NAME key the record "
    "no longer has (the table was written by another program)";

TEST_P(ForeignKeyWriteTest, TheRecordIsFoundUnderItsNewKeyAndWalkedOnce) {
    const Case& c = GetParam();
    const std::string table = path("small.dbf");
    std::string name = c.newName;
    name.resize(10, ' ');
    Data4* d = Open();
    ASSERT_NE(d, nullptr);
    const Rows before = Walk(d);
    ASSERT_EQ(before.size(), static_cast<size_t>(table_tests::kDeskRecords));
    const std::string oldKey =
        std::find_if(before.begin(), before.end(), [](const auto& r) { return r.second == kForeign; })->first;

    long long settleFrom = 0;
    if (c.when == When::MovingTheFilesTime) {
        ASSERT_EQ(testing_support::WriteAsAnotherProgram(table, kForeign, 8, name), 0);
        // A desk asks whether another program wrote the table at most every 25 ms.
        clock.MoveOn(kRecheckNanoseconds);
    } else {
        settleFrom =
            TimeOf(UpdateHidingAWrite(c.when == When::DuringAnUpdateOfOurs, kForeign, 8, name).after);
        // The desk follows the update before the tick has settled, or first looks once it has.
        if (c.lookAtOnce) Walk(d);
        clock.SettlePast(settleFrom);
    }

    const Rows holds = Holds();
    const std::string newKey = name + Code(kForeign);
    ASSERT_NE(std::find(holds.begin(), holds.end(), std::make_pair(newKey, kForeign)), holds.end());

    ASSERT_EQ(d4tagSelect(d, d4tag(d, "NAME")), r4success);
    EXPECT_EQ(d4seek(d, newKey), r4success) << "a seek of the new key";
    EXPECT_EQ(d4recNoLow(d), kForeign);
    EXPECT_EQ(NameKey(d4recordLow(d)), newKey);
    EXPECT_NE(d4seek(d, oldKey), r4success) << "no record under the old key";
    EXPECT_EQ(Walk(d), holds) << "forward along the tag";
    EXPECT_EQ(Walk(d, true), holds) << "back along the tag";
    EXPECT_NE(RepairLog().find(kForeignRepairLine), std::string::npos) << RepairLog();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForeignKeyWriteTest,
    ::testing::Values(
        Case{"MovedTheTimeFirstOfTheTag", false, When::MovingTheFilesTime, "AAAFOREIGN"},
        Case{"MovedTheTimeLastOfTheTag", false, When::MovingTheFilesTime, "ZZZFOREIGN"},
        Case{"MovedTheTimeFirstOfTheTagByCalls", true, When::MovingTheFilesTime, "AAAFOREIGN"},
        Case{"MovedTheTimeLastOfTheTagByCalls", true, When::MovingTheFilesTime, "ZZZFOREIGN"},
        Case{"DuringAnUpdateFollowedAtOnce", false, When::DuringAnUpdateOfOurs, "AAAFOREIGN", true},
        Case{"DuringAnUpdateLookedAtLater", false, When::DuringAnUpdateOfOurs, "AAAFOREIGN"},
        Case{"DuringAnUpdateFollowedAtOnceByCalls", true, When::DuringAnUpdateOfOurs, "AAAFOREIGN", true},
        Case{"DuringAnUpdateLookedAtLaterByCalls", true, When::DuringAnUpdateOfOurs, "ZZZFOREIGN"},
        Case{"InTheTickAfterAnUpdateFollowedAtOnce", false, When::InTheTickAfterOurs, "N5000X", true},
        Case{"InTheTickAfterAnUpdateLookedAtLater", false, When::InTheTickAfterOurs, "N5000X"},
        Case{"InTheTickAfterAnUpdateFollowedAtOnceByCalls", true, When::InTheTickAfterOurs, "N5000X", true},
        Case{"InTheTickAfterAnUpdateLookedAtLaterByCalls", true, When::InTheTickAfterOurs, "N5000X"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

// A desk that starts after another program rewrote a key, the table last written by an update of
// ours before that: its first seek finds the record under its new key.
class ForeignKeyWriteFreshDeskTest : public table_tests::DeskTableTest {
  protected:
    void SetUp() override { SetUpTable(true); }
};

TEST_F(ForeignKeyWriteFreshDeskTest, ItsFirstSeekFindsTheNewKey) {
    ASSERT_EQ(OtherDeskUpdate([](Data4* t) { return Rewrite(t, 271, "  271.00"); }), 0);
    ASSERT_EQ(testing_support::WriteAsAnotherProgram(path("small.dbf"), kForeign, 8, "AAAFOREIGN"), 0);
    const std::string newKey = "AAAFOREIGN" + Code(kForeign);
    EXPECT_EQ(Child([&] {
                  Code4* c = code4initVB();
                  Data4* t = d4open(c, path("small"));
                  if (!t || d4tagSelect(t, d4tag(t, "NAME")) != r4success) return 1;
                  return d4seek(t, newKey) == r4success && d4recNoLow(t) == kForeign ? 0 : 2;
              }).wait(),
              0);
}

// A record another program brought back from deletion (its deletion flag written over), which the
// tags of live records lack altogether: the first seek finds it, and the log names it as missing.
TEST_F(ForeignKeyWriteFreshDeskTest, ARecordBroughtBackIsFoundAndLoggedAsMissing) {
    ASSERT_EQ(OtherDeskUpdate([](Data4* t) { return d4go(t, 60) == r4success ? d4delete(t) : 1; }), 0);
    Data4* d = Open();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d4tagSelect(d, d4tag(d, "CODE")), r4success);
    ASSERT_NE(d4seek(d, Code(60)), r4success);
    ASSERT_EQ(testing_support::WriteAsAnotherProgram(path("small.dbf"), 60, 1, " "), 0);
    clock.MoveOn(kRecheckNanoseconds);
    EXPECT_EQ(d4seek(d, Code(60)), r4success);
    EXPECT_EQ(d4recNoLow(d), 60);
    EXPECT_NE(
        folder.readFile(kRepairLogName)
            .find("small: index rebuilt: the index did not hold record 60 under its CODE key (the table "
                  "was written by another program)"),
        std::string::npos);
}

// The most bytes one read of the table layer has read since it was set to 0.
size_t mostRead = 0;

FileOps MeasuringReads() {
    FileOps ops = DefaultFileOps();
    ops.pread = [](int fd, void* buf, size_t count, off_t offset) {
        const ssize_t got = DefaultFileOps().pread(fd, buf, count, offset);
        if (got > 0) mostRead = std::max(mostRead, static_cast<size_t>(got));
        return got;
    };
    return ops;
}

// Another desk's update under way has written the table (a key rewritten, and the index with it)
// and not committed yet, so no entry of the change record names its writes: a desk reading the
// table meanwhile finds the new key without reading the table whole to compare it with the index
// (on a file server, the whole table a desk's seek), and once the update is in it follows it,
// still without. A write of another program, with no update under way, is read whole as before.
TEST_F(ForeignKeyWriteFreshDeskTest, AnotherDesksUpdateUnderWayIsNotTakenForAnotherProgramsWrite) {
    Data4* d = Open();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d4tagSelect(d, d4tag(d, "NAME")), r4success);
    const size_t tableBytes = static_cast<size_t>(kRecords) * static_cast<size_t>(d4recWidth_v(d));
    auto key = [](int i, std::string name) {
        name.resize(10, ' ');
        return name + Code(i);
    };
    auto nameOf = [](int i) { return "N" + std::to_string(i * 7919 % 10007); };
    // The most one read of a seek made once a recheck is due read.
    auto seekRead = [&](const std::string& k, long recNo) {
        clock.MoveOn(kRecheckNanoseconds);
        mostRead = 0;
        SetFileOps(MeasuringReads());
        EXPECT_EQ(d4seek(d, k), r4success) << k;
        SetFileOps(DefaultFileOps());
        EXPECT_EQ(d4recNoLow(d), recNo) << k;
        return mostRead;
    };
    seekRead(key(5, nameOf(5)), 5);
    // An amount written by another program: read whole, and the index found to hold.
    ASSERT_EQ(testing_support::WriteAsAnotherProgram(path("small.dbf"), 60, 18, "   60.00"), 0);
    EXPECT_GE(seekRead(key(6, nameOf(6)), 6), tableBytes) << "another program's write is compared whole";

    table_tests::Signal written, goOn;
    Child other([&] {
        std::string error;
        if (!BeginJournal(folder.prefix(), error)) return 90;
        Code4* c = code4initVB();
        Data4* t = d4open(c, path("small"));
        if (!t || Rewrite(t, 271, "  271.00", "AAAMOVED")) return 91;
        written.raise('w');
        if (goOn.waitFor() != 'g') return 92;
        return CommitJournal() ? 0 : 93;
    });
    ASSERT_EQ(written.waitFor(), 'w');
    EXPECT_LT(seekRead(key(271, "AAAMOVED"), 271), tableBytes) << "during the update";
    EXPECT_NE(d4seek(d, key(271, nameOf(271))), r4success);
    goOn.raise('g');
    ASSERT_EQ(other.wait(), 0);
    EXPECT_LT(seekRead(key(272, nameOf(272)), 272), tableBytes) << "the update followed once in";
    d4close(d);
    struct stat st;
    EXPECT_NE(::stat(path(kRepairLogName).c_str(), &st), 0) << "nothing repaired";
}

// With real processes and the real clock (no test clock anywhere): another program rewrites a
// key during another desk's update, or right after it with the file's time put back as the update
// left it (a file server's coarse tick). Each read of the README's bound, beginning once two
// seconds have passed since that update (or since the write in its tick), finds the record under
// its new key: a seek, and a pick list's walk (the first letters sought, then step by step while
// they match), by a desk that had listed the record under its old name before (a pick list of a
// few entries, as a desk typing the first letters of a customer), and by a program started then.
// Each reader meets the stale index in a data folder of its own, so that its own read finds it.
// A desk's save makes its read under the update lock, with no read outside one past the bound: it
// seeks the new name, rewrites the record found, and stores a new record when none is (as the
// customer save does by its search key): record 48 is rewritten and no record stored. A desk's
// walk under the lock to the end of the tag, the way the new key lies (past the last entry, or
// before the first), from where no entry leads past the old one, ends on record 48. A desk's run
// under one update that seeks names no record has before the new one (as an import's new codes)
// finds it too, the table compared whole once the run's reads finding nothing add up.
enum class Reader {
    DeskSeek,
    DeskPickList,
    FreshSeek,
    FreshPickList,
    DeskSave,
    DeskWalkToTheEnd,
    DeskRunSaves
};

struct RealClockCase {
    bool calls;
    When when;
    Reader reader;
    const char* newName;
};

void PrintTo(const RealClockCase& c, std::ostream* os) {
    *os << (c.calls ? "calls " : "local ") << static_cast<int>(c.when) << " " << static_cast<int>(c.reader);
}

class ForeignKeyWriteRealClockTest : public table_tests::DeskTable,
                                     public ::testing::WithParamInterface<RealClockCase> {
  protected:
    void SetUp() override { SetUpTable(GetParam().calls); }

    static std::string NewKey() {
        std::string name = GetParam().newName;
        name.resize(10, ' ');
        return name + Code(kForeign);
    }

    // The records a pick list of the letters `typed` lists along the NAME tag of `t`.
    static std::vector<long> Listed(Data4* t, const std::string& typed) {
        std::vector<long> listed;
        for (int rc = d4seek(t, typed); rc == r4success || rc == r4after; rc = d4skip(t, 1)) {
            if (d4recordLow(t).compare(7, typed.size(), typed) != 0) break;
            listed.push_back(d4recNoLow(t));
        }
        return listed;
    }

    // The reader's read of the table `t`: 0 when it finds record 48 under its new key, and under
    // its new key only.
    static int Read(Data4* t) {
        if (d4tagSelect(t, d4tag(t, "NAME")) != r4success) return 20;
        const std::string key = NewKey();
        const Reader reader = GetParam().reader;
        if (reader == Reader::DeskSeek || reader == Reader::FreshSeek) {
            if (d4seek(t, key) != r4success || d4recNoLow(t) != kForeign) return 21;
            return d4seek(t, "N9853     " + Code(kForeign)) == r4success ? 22 : 0;
        }
        // The pick list of the first four letters typed.
        if (Listed(t, key.substr(0, 4)) != std::vector<long>{kForeign}) return 23;
        const std::vector<long> before = Listed(t, "N985");
        return std::find(before.begin(), before.end(), kForeign) == before.end() ? 0 : 24;
    }

    // The desk's walk under an update of its own from the last entry of the NAME tag on (the new
    // name sorting last), or back from the first (sorting first): 0 when it meets record 48 last.
    int WalkUnderAnUpdate(Data4* t) const {
        std::string error;
        if (!BeginJournal(folder.prefix(), error)) return 40;
        if (d4tagSelect(t, d4tag(t, "NAME")) != r4success) return 41;
        const bool forward = NewKey() > "O";
        if ((forward ? d4bottom(t) : d4top(t)) != r4success || d4recNoLow(t) == kForeign) return 42;
        long last = 0;
        for (int rc = d4skip(t, forward ? 1 : -1); rc == r4success; rc = d4skip(t, forward ? 1 : -1))
            last = d4recNoLow(t);
        if (!CommitJournal()) return 43;
        return last == kForeign ? 0 : 44;
    }

    // The desk's save of the new name under an update of its own: 0 when it rewrote record 48.
    int SaveUnderAnUpdate(Data4* t) const {
        std::string error;
        if (!BeginJournal(folder.prefix(), error)) return 30;
        if (d4tagSelect(t, d4tag(t, "NAME")) != r4success) return 31;
        const std::string name = NewKey().substr(0, 10);
        if (GetParam().reader == Reader::DeskRunSaves)
            for (const char* none : {"MNONE1", "MNONE2", "MNONE3", "MNONE4", "MNONE5"})
                if (d4seek(t, none) != r4after) return 37;
        const bool found = d4seek(t, name) == r4success;
        const long recNo = found ? d4recNoLow(t) : 0;
        if (found) {
            if (Rewrite(t, recNo, "   48.00")) return 32;
        } else {
            if (d4appendStart(t, 0) != r4success) return 33;
            d4recordLow(t) = SmallRecord(Code(kRecords + 1), name);
            if (d4append(t) != r4success) return 34;
        }
        if (!CommitJournal()) return 35;
        return recNo == kForeign ? 0 : 36;
    }
};

TEST_P(ForeignKeyWriteRealClockTest, EveryReadPastTheBoundFindsTheNewKey) {
    const RealClockCase& c = GetParam();
    const bool desk = c.reader != Reader::FreshSeek && c.reader != Reader::FreshPickList;
    const std::string table = path("small.dbf");
    const std::string name = NewKey().substr(0, 10);
    // The record's old name, which no other record's name begins as the new ones do.
    ASSERT_EQ("N" + std::to_string(kForeign * 7919 % 10007), "N9853");

    table_tests::Signal walked, go;
    std::optional<Child> walker;
    if (desk) {
        walker.emplace([&] {
            Code4* cb = code4initVB();
            Data4* t = d4open(cb, path("small"));
            if (!t || d4tagSelect(t, d4tag(t, "NAME")) != r4success) return 10;
            const std::vector<long> listed = Listed(t, "N985");
            if (std::find(listed.begin(), listed.end(), kForeign) == listed.end()) return 11;
            walked.raise('w');
            if (go.waitFor() != 'g') return 12;
            if (c.reader == Reader::DeskWalkToTheEnd) return WalkUnderAnUpdate(t);
            return c.reader == Reader::DeskSave || c.reader == Reader::DeskRunSaves ? SaveUnderAnUpdate(t)
                                                                                    : Read(t);
        });
        ASSERT_EQ(walked.waitFor(), 'w');
    }

    const ChangeEntry update = UpdateHidingAWrite(c.when == When::DuringAnUpdateOfOurs, kForeign, 8, name);
    struct stat st;
    ASSERT_EQ(::stat(table.c_str(), &st), 0);
    ASSERT_EQ(StampOfFile(st), update.after)
        << "the table stands as the update left it, by its size and time";

    // The bound: two seconds after the update's end (or after the write in its tick).
    testing_support::WaitForTheClock(SettleNow() + kSettleNanoseconds);
    if (desk) {
        go.raise('g');
        EXPECT_EQ(walker->wait(), 0);
    } else {
        EXPECT_EQ(Child([&] {
                      Code4* cb = code4initVB();
                      Data4* t = d4open(cb, path("small"));
                      return t ? Read(t) : 10;
                  }).wait(),
                  0);
    }
    // A read under the lock finds the record that lacks its entry where it found none.
    const std::string log = folder.readFile(kRepairLogName);
    // One that found nothing looks where it found nothing; a run of them compares the table whole.
    const bool underTheLock = c.reader == Reader::DeskSave || c.reader == Reader::DeskWalkToTheEnd;
    EXPECT_NE(log.find(underTheLock ? "small: index rebuilt: the index did not hold record 48 "
                                      "under its NAME key (the table was written by another program)"
                                    : kForeignRepairLine),
              std::string::npos)
        << log;
    if (c.reader == Reader::DeskSave || c.reader == Reader::DeskRunSaves) {
        Data4* d = Open();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d4recCount(d), kRecords) << "no record stored under the key record 48 has";
        ASSERT_EQ(d4go(d, kForeign), r4success);
        EXPECT_EQ(d4recordLow(d).substr(7, 10), name);
        EXPECT_EQ(d4recordLow(d).substr(17, 8), "   48.00");
    }
}

std::vector<RealClockCase> RealClockCases() {
    std::vector<RealClockCase> cases;
    for (bool calls : {false, true})
        for (When when : {When::DuringAnUpdateOfOurs, When::InTheTickAfterOurs})
            for (Reader reader :
                 {Reader::DeskSeek, Reader::DeskPickList, Reader::FreshSeek, Reader::FreshPickList,
                  Reader::DeskSave, Reader::DeskWalkToTheEnd, Reader::DeskRunSaves}) {
                const char* name = when == When::DuringAnUpdateOfOurs ? "ZNEWKEY" : "ANEWKEY";
                cases.push_back(RealClockCase{calls, when, reader, name});
            }
    return cases;
}

std::string RealClockCaseName(const ::testing::TestParamInfo<RealClockCase>& info) {
    const RealClockCase& c = info.param;
    const char* readers[] = {"ADeskThatWalkedSeeks",
                             "ADeskThatWalkedListsIt",
                             "AFreshProgramSeeks",
                             "AFreshProgramListsIt",
                             "ADeskThatWalkedSavesUnderTheLock",
                             "ADeskThatWalkedWalksToTheEndUnderTheLock",
                             "ADeskThatWalkedSavesAfterARunOfKeysNotFound"};
    return std::string(c.when == When::DuringAnUpdateOfOurs ? "DuringAnUpdate" : "InTheTickAfterAnUpdate") +
           readers[static_cast<int>(c.reader)] + (c.calls ? "ByCalls" : "");
}

INSTANTIATE_TEST_SUITE_P(Cases, ForeignKeyWriteRealClockTest, ::testing::ValuesIn(RealClockCases()),
                         RealClockCaseName);

} // namespace
