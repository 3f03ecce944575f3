// A worker doing random appends, rewrites, deletes and revives on a table with 3 tags is killed
// at random moments; after each kill every operation it reported done must be in the table, and
// once the table is opened again (which repairs an index the kill left behind) it must pass the
// integrity check, and a rebuild must give the tags as they were.
#include <chrono>
#include <fstream>
#include <random>

#include "platform/table/journal.h"
#include "platform/table/sharing.h"
#include "platform/table/table_check.h"
#include "table_fixture.h"
#include "testing/crash_at_every_call.h"
#include "worker_process.h"

using namespace table;

namespace {

const std::vector<TagInfo>& kTags = table_tests::ThreeTags();

// An update begun in a child: its journal, the table open to write and a second handle to read it
// along `tag`. 0, or the child's exit code for what failed.
struct UpdateHandles {
    Code4* own = nullptr;
    Data4* d = nullptr;
    Data4* reader = nullptr;
    int Begin(const std::string& prefix, const char* tag) {
        own = code4initVB();
        std::string error;
        if (!BeginJournal(prefix, error)) return 1;
        d = d4open(own, prefix + "small");
        reader = d4open(own, prefix + "small");
        if (!d || !reader) return 2;
        d4tagSelect(reader, d4tag(reader, tag));
        return 0;
    }
};

class CrashTest : public table_tests::TableTest {
  protected:
    // Whether record `at` (from 0) of the table, rewritten from `was` to `to` when the kill came,
    // holds `to` up to the end of a page of the file and `was` after it: the kernel ends a killed
    // process's write between pages. Outside the update journal nothing mends such a record; every
    // save of the programs is under it and is rolled back whole.
    bool CutAtAPage(size_t at, const std::string& was, const std::string& to, const std::string& now) {
        std::ifstream file(folder.prefix() + "small.dbf", std::ios::binary);
        unsigned char head[12] = {};
        if (!file.read(reinterpret_cast<char*>(head), sizeof head)) return false;
        const size_t headerBytes = head[8] | head[9] << 8, width = head[10] | head[11] << 8;
        const size_t start = headerBytes + at * width, page = 4096;
        const size_t cut = (start / page + 1) * page - start;
        if (cut >= width || now.size() != width || was.size() != width || to.size() != width) return false;
        return now == to.substr(0, cut) + was.substr(cut);
    }

    // `update` (in a child) killed at each of its calls in turn, the journal it leaves rolled back:
    // the folder is as before or as after it every time. The table as a whole run leaves it, checked.
    Data4* KilledAtEveryCall(const std::function<int()>& update) {
        const std::string prefix = folder.prefix();
        const testing_support::CrashRuns runs =
            testing_support::CrashAtEveryCall(folder.path(), update, [prefix] {
                if (JournalPresent(prefix)) RecoverJournal(prefix);
            });
        EXPECT_EQ(runs.failure, "");
        EXPECT_GT(runs.killed, 5);
        const TableCheck check = CheckTable(prefix + "small");
        EXPECT_TRUE(check.ok()) << table_tests::JoinLines(check.dataProblems)
                                << table_tests::JoinLines(check.indexProblems);
        return Open();
    }

    // Record numbers along every tag.
    std::vector<std::vector<long>> TagContents(Data4* d) {
        std::vector<std::vector<long>> out;
        for (const TagInfo& t : kTags) {
            d4tagSelect(d, d4tag(d, t.name));
            out.emplace_back();
            for (int rc = d4top(d); rc == 0; rc = d4skip(d, 1))
                out.back().push_back(d4recNoLow(d));
        }
        d4tagSelect(d, nullptr);
        return out;
    }
};

TEST_F(CrashTest, KilledWriterLosesNothingItReported) {
    {
        Data4* d = Open();
        code4safety(cb, 0);
        ASSERT_NE(i4create(d, folder.prefix() + "small", kTags), nullptr);
        code4close(cb);
    }
    std::vector<std::string> model; // record number - 1 -> the record as last reported done
    std::mt19937 rng(7);
    int rounds = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (; rounds < 120 && std::chrono::steady_clock::now() < deadline; ++rounds) {
        SCOPED_TRACE("round " + std::to_string(rounds));
        table_tests::WorkerProcess worker(
            {"random", folder.path().string(), "small", std::to_string(rounds + 1)});
        // The pending operation: begun, not yet reported done.
        long pendingRecNo = -1;
        std::string pending;
        auto apply = [&](const std::string& line) {
            if (line.rfind("I ", 0) == 0) {
                size_t space = line.find(' ', 2);
                pendingRecNo = std::stol(line.substr(2, space - 2));
                pending = line.substr(space + 1);
            } else if (line.rfind("C ", 0) == 0) {
                long recNo = std::stol(line.substr(2));
                if (pendingRecNo == 0) {
                    ASSERT_EQ(recNo, static_cast<long>(model.size()) + 1);
                }
                if (recNo > static_cast<long>(model.size())) model.resize(static_cast<size_t>(recNo));
                model[static_cast<size_t>(recNo - 1)] = pending;
                pendingRecNo = -1;
            } else {
                FAIL() << "worker said: " << line;
            }
        };
        int killAfter = 1 + static_cast<int>(rng() % 400);
        std::string line;
        for (int done = 0; done < killAfter && worker.readLine(line);)
            if (apply(line), line[0] == 'C') ++done;
        worker.kill();
        // What it said before it died is done too.
        while (worker.readLine(line))
            apply(line);
        ASSERT_EQ(worker.wait(), -SIGKILL);
        if (HasFatalFailure()) return;

        // Reopening clears a half-made append.
        Data4* d = Open();
        ASSERT_NE(d, nullptr);
        std::vector<std::string> now = Scan(d);
        if (pendingRecNo >= 0) {
            // The operation under way when the kill came may or may not have happened.
            size_t at = pendingRecNo == 0 ? model.size() : static_cast<size_t>(pendingRecNo - 1);
            if (at < now.size() && now[at] == pending) {
                if (at == model.size()) model.push_back(pending);
                model[at] = pending;
            } else if (at < model.size() && at < now.size() && CutAtAPage(at, model[at], pending, now[at])) {
                model[at] = now[at];
            }
        }
        ASSERT_EQ(now, model) << "every reported operation, nothing else";

        // The open brought the index up to date: it is sound, and what a rebuild makes.
        TableCheck check = CheckTable(folder.prefix() + "small");
        ASSERT_TRUE(check.ok()) << table_tests::JoinLines(check.dataProblems)
                                << table_tests::JoinLines(check.indexProblems);
        std::vector<std::vector<long>> before = TagContents(d);
        code4safety(cb, 0);
        ASSERT_NE(i4create(d, folder.prefix() + "small", kTags), nullptr);
        EXPECT_EQ(TagContents(d), before) << "a sound index is what a rebuild makes";
        code4close(cb);
        check = CheckTable(folder.prefix() + "small");
        ASSERT_TRUE(check.ok()) << table_tests::JoinLines(check.dataProblems)
                                << table_tests::JoinLines(check.indexProblems);
    }
    EXPECT_GE(rounds, 5);
    RecordProperty("rounds", rounds);
    std::error_code ec;
    if (std::filesystem::exists(folder.path() / kRepairLogName, ec)) {
        std::string log = folder.readFile(kRepairLogName);
        RecordProperty("repairs", static_cast<int>(std::count(log.begin(), log.end(), '\n')));
    }
}

// Records appended under an update are gathered and written together (a seek of another handle
// writes those before it, the commit the rest): killed at any call, the table and its index are as
// before the update or as after it.
TEST_F(CrashTest, GatheredAppendsOfAnUpdateAreAllOrNothingKilledAtAnyCall) {
    {
        Data4* d = Open();
        code4safety(cb, 0);
        ASSERT_NE(i4create(d, folder.prefix() + "small", kTags), nullptr);
        for (int i = 0; i < 3; ++i)
            Append(d, table_tests::SmallRecord("B" + std::to_string(i), "before", "20260101"));
        code4close(cb);
    }
    const std::string prefix = folder.prefix();
    auto update = [prefix] {
        UpdateHandles h;
        if (int rc = h.Begin(prefix, "NAME"); rc != 0) return rc;
        Code4* own = h.own;
        Data4 *d = h.d, *reader = h.reader;
        for (int i = 0; i < 30; ++i) {
            d4appendStart(d, 0);
            d4recordLow(d) = table_tests::SmallRecord("A" + std::to_string(i), "new", "20261201");
            if (d4append(d) != 0) return 3;
            if (i == 11 && (d4seek(reader, "new") != 0 || d4recNoLow(reader) != 4)) return 4;
        }
        if (!CommitJournal()) return 5;
        code4initUndo(own);
        return 0;
    };
    Data4* d = KilledAtEveryCall(update);
    EXPECT_EQ(d4recCount(d), 33);
}

// Records deleted together within an update where the index is written by calls: the leaves
// changed, with the pages between them, go out by one write a span (index_update.cpp). Killed at
// any call, the table and its index are as before the update or as after it.
TEST_F(CrashTest, GatheredIndexPageWritesOfAnUpdateAreAllOrNothingKilledAtAnyCall) {
    constexpr long kRecords = 1500;
    auto code = [](long n) { return "C" + std::to_string(10000 + n * 7 % kRecords); };
    {
        Data4* d = Open();
        for (long n = 1; n <= kRecords; ++n)
            Append(d, table_tests::SmallRecord(code(n), "N" + std::to_string(n % 13), "20260101"));
        code4safety(cb, 0);
        ASSERT_NE(i4create(d, folder.prefix() + "small", kTags), nullptr);
        code4close(cb);
    }
    const std::string prefix = folder.prefix();
    auto update = [prefix, code] {
        const bool was = ForceCallWrites(true);
        UpdateHandles h;
        if (int rc = h.Begin(prefix, "CODE"); rc != 0) return rc;
        Code4* own = h.own;
        Data4 *d = h.d, *reader = h.reader;
        // Two rounds, the second over leaves the first already saved into the journal.
        for (long round = 0; round < 2; ++round) {
            std::vector<long> going;
            for (long n = 1 + round; n <= kRecords; n += 3)
                going.push_back(n);
            if (d4deleteRecords(d, going) != 0) return 3;
            if (d4seek(reader, code(1 + round)) == 0) return 4; // gone from the tag
        }
        if (!CommitJournal()) return 5;
        code4initUndo(own);
        ForceCallWrites(was);
        return 0;
    };
    Data4* d = KilledAtEveryCall(update);
    EXPECT_EQ(d4recCount(d), kRecords);
    std::vector<std::vector<long>> tags = TagContents(d);
    EXPECT_EQ(tags[0].size(), static_cast<size_t>(kRecords / 3))
        << "a third of the records left in the CODE tag";
}

// Records rewritten together within an update by calls: records a few apart go out by one write,
// those between them written back as they stand and not saved into the journal; the second round
// changes records the first round's writes passed over. Killed at any call, the table and its
// index are as before the update or as after it.
TEST_F(CrashTest, GatheredRecordRewritesOfAnUpdateAreAllOrNothingKilledAtAnyCall) {
    constexpr long kRecords = 300;
    {
        Data4* d = Open();
        for (long n = 1; n <= kRecords; ++n)
            Append(d, table_tests::SmallRecord("C" + std::to_string(10000 + n), "N" + std::to_string(n % 13),
                                               "20260101"));
        code4safety(cb, 0);
        ASSERT_NE(i4create(d, folder.prefix() + "small", kTags), nullptr);
        code4close(cb);
    }
    // Half get a new name (a key of the NAME tag), half a new amount.
    auto change = [](long n, std::string& record) {
        if (n % 2 == 0)
            record.replace(17, 8, "    2.50");
        else
            record.replace(7, 10, ("R" + std::to_string(n % 97) + std::string(10, ' ')).substr(0, 10));
    };
    const std::string prefix = folder.prefix();
    auto update = [prefix, change] {
        const bool was = ForceCallWrites(true);
        UpdateHandles h;
        if (int rc = h.Begin(prefix, "NAME"); rc != 0) return rc;
        Code4* own = h.own;
        Data4* d = h.d;
        for (long round = 0; round < 2; ++round) {
            std::vector<long> changing;
            for (long n = 1 + round; n <= kRecords; n += 3)
                changing.push_back(n);
            std::vector<long> written;
            if (d4rewriteRecords(d, changing, change, &written) != 0 || written.size() != changing.size())
                return 3;
        }
        if (!CommitJournal()) return 5;
        code4initUndo(own);
        ForceCallWrites(was);
        return 0;
    };
    Data4* d = KilledAtEveryCall(update);
    long changed = 0;
    for (long n = 1; n <= kRecords; ++n) {
        ASSERT_EQ(d4go(d, n), 0);
        std::string expected = table_tests::SmallRecord("C" + std::to_string(10000 + n),
                                                        "N" + std::to_string(n % 13), "20260101");
        if (n % 3 != 0) change(n, expected), ++changed;
        EXPECT_EQ(d4recordLow(d), expected) << n;
    }
    EXPECT_EQ(changed, 200);
}

} // namespace
