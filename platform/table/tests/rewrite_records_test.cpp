// Many records rewritten at once (d4rewriteRecords) against the same records written one by one: the
// same bytes in the table and its index, with or without an update's journal, and its rollback; the
// records left as they stood not counted as written.
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <random>

#include "platform/table/file_io.h"
#include "platform/table/journal.h"
#include "platform/table/table_check.h"
#include "platform/table/table_internal.h"
#include "table_fixture.h"

using namespace table;
using table_tests::SmallRecord;

namespace {

constexpr long kRecords = 1200;

std::string CodeOf(long n) {
    std::string digits = std::to_string(n);
    return "C" + std::string(4 - digits.size(), '0') + digits;
}

// Where the two files first differ, for a failure message.
std::string FirstDifference(const std::string& a, const std::string& b) {
    const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
           ", first difference at byte " + std::to_string(at.first - a.begin());
}

class RewriteRecordsTest : public table_tests::TableTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        TableTest::SetUp();
        wasForced = ForceCallWrites(!GetParam());
    }
    void TearDown() override {
        TableTest::TearDown();
        ForceCallWrites(wasForced);
    }

    // The table in a folder of its own: codes in scattered record order, names shared by many
    // records, every 50th record deleted already, the three tags built.
    std::string MakeFolder(const std::string& name) {
        const std::filesystem::path path = folder.path() / name;
        std::filesystem::create_directory(path);
        const std::string prefix = path.string() + "/";
        EXPECT_EQ(CreateTable(prefix, "small", table_tests::SmallFields()), 0);
        Data4* d = d4open(cb, prefix + "small");
        for (long n = 1; n <= kRecords; ++n) {
            Append(d, SmallRecord(CodeOf(n * 7 % kRecords), "N" + std::to_string(n % 9),
                                  "2026" + std::to_string(1001 + n % 300)));
            if (n % 50 == 0) {
                EXPECT_EQ(d4delete(d), 0);
            }
        }
        code4safety(cb, 0);
        EXPECT_NE(i4create(d, prefix + "small", table_tests::ThreeTags()), nullptr);
        d4close(d);
        return prefix;
    }

    // Records to rewrite, in a scattered order: runs of neighbours, records far apart, the first and
    // the last, one named twice.
    static std::vector<long> ToRewrite() {
        std::vector<long> out;
        for (long n = 1; n <= kRecords; ++n)
            if ((n >= 100 && n < 140) || n % 37 == 0 || n == 1 || n == kRecords) out.push_back(n);
        std::mt19937 shuffle(162);
        std::shuffle(out.begin(), out.end(), shuffle);
        out.push_back(out.front());
        return out;
    }
    // A third get a new name (a key of the NAME tag), a third a new amount (no key), a third are
    // left as they stand.
    static void Change(long n, std::string& record) {
        if (n % 3 == 0) record.replace(7, 10, "R" + std::to_string(n % 97) + std::string(9, ' '), 0, 10);
        if (n % 3 == 1) record.replace(17, 8, "   42.00");
    }

    std::string File(const std::string& prefix, const char* name) {
        return folder.readFile(std::filesystem::path(prefix).parent_path().filename().string() + "/" + name);
    }

    bool wasForced = false;
};

INSTANTIATE_TEST_SUITE_P(Mapping, RewriteRecordsTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Mapped" : "ByCalls"; });

TEST_P(RewriteRecordsTest, LeaveTheTableAndItsIndexAsWritingThemOneByOne) {
    const std::vector<long> order = ToRewrite();
    const std::string original = File(MakeFolder("original"), "small.dbf");
    enum class Update { None, Committed, RolledBack };
    for (Update update : {Update::None, Update::Committed, Update::RolledBack}) {
        SCOPED_TRACE(update == Update::None        ? "no update"
                     : update == Update::Committed ? "committed"
                                                   : "rolled back");
        std::string files[2][2];
        unsigned writes[2] = {0, 0};
        uint64_t journalBytes[2] = {0, 0};
        IoCallCounts made[2];
        for (int atOnce : {0, 1}) {
            const std::string prefix =
                MakeFolder(std::string(atOnce ? "at-once" : "one-by-one") + std::to_string(int(update)));
            Data4* d = d4open(cb, prefix + "small");
            ASSERT_NE(d, nullptr);
            std::string error;
            if (update != Update::None) {
                ASSERT_TRUE(BeginJournal(prefix, error)) << error;
            }
            const IoCallCounts before = IoCalls();
            std::vector<long> written;
            if (atOnce) {
                ASSERT_EQ(d4rewriteRecords(d, order, Change, &written), 0);
            } else {
                std::vector<long> numbers(order);
                std::sort(numbers.begin(), numbers.end());
                numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
                for (long recNo : numbers) {
                    ASSERT_EQ(d4go(d, recNo), 0);
                    std::string record = d4recordLow(d);
                    Change(recNo, record);
                    if (record == d4recordLow(d)) continue;
                    d4recordLow(d) = record;
                    ASSERT_EQ(d4writeVB(d, recNo), 0);
                    written.push_back(recNo);
                }
            }
            const IoCallCounts calls = IoCalls() - before;
            if (update == Update::None) made[atOnce] = calls;
            writes[atOnce] = static_cast<unsigned>(written.size());
            if (update == Update::Committed) {
                EXPECT_TRUE(CommitJournal());
                journalBytes[atOnce] = LastJournalBytes();
            }
            if (update == Update::RolledBack) {
                EXPECT_EQ(AbandonJournal().outcome, JournalRecovery::RolledBack);
            }
            d4close(d);
            const TableCheck check = CheckTable(prefix + "small");
            EXPECT_TRUE(check.ok()) << table_tests::JoinLines(check.dataProblems)
                                    << table_tests::JoinLines(check.indexProblems);
            files[atOnce][0] = File(prefix, "small.dbf");
            files[atOnce][1] = File(prefix, "small.tix");
        }
        if (update == Update::None) {
            // The locks taken once and the records read by one call (the table is one run of
            // neighbours); by calls, as on a file server, written by one too, and with mappings
            // each written apart unless it neighbours the one before; the index's pages as one by
            // one at most.
            EXPECT_LE(made[1].lock, 3u);
            EXPECT_LE(made[1].pread, made[0].pread - writes[0] + 1);
            EXPECT_LE(made[1].pwrite, GetParam() ? made[0].pwrite : made[0].pwrite - writes[0] + 1);
        }
        // What a write passes over between the records changed goes back as it stands: the journal
        // saves no more than writing the records one by one saves.
        if (update == Update::Committed) {
            EXPECT_LE(journalBytes[1], journalBytes[0]);
        }
        // Only the records that changed count as written.
        EXPECT_EQ(writes[0], writes[1]);
        EXPECT_GT(writes[1], 0u);
        // The header's counters move by as many writes either way; the date may differ.
        EXPECT_TRUE(files[0][0].substr(4) == files[1][0].substr(4)) << "small.dbf: " << FirstDifference(files[0][0], files[1][0]);
        EXPECT_TRUE(files[0][1] == files[1][1]) << "small.tix: " << FirstDifference(files[0][1], files[1][1]);
        // The rollback puts every record back; only the header's counters move on.
        if (update == Update::RolledBack) {
            const std::string& records = files[1][0];
            EXPECT_TRUE(records.substr(28) == original.substr(28) && records.substr(0, 16) == original.substr(0, 16));
        }
    }
}

// The count a caller bounds a rewrite by is never below the rewrite's reads and writes of records
// (the header's read and write besides), every record changed (a field no tag holds, so that no
// index page is read or written).
TEST_P(RewriteRecordsTest, TakeNoMoreCallsThanCounted) {
    const std::vector<long> order = ToRewrite();
    Data4* d = d4open(cb, MakeFolder("counted") + "small");
    ASSERT_NE(d, nullptr);
    RewriteCalls counted(d);
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(counted.Add(order[i]), i + 1 < order.size()) << i; // the last is the first again
    const IoCallCounts before = IoCalls();
    std::vector<long> written;
    ASSERT_EQ(d4rewriteRecords(
                  d, order, [](long, std::string& record) { record.replace(17, 8, "    3.75"); }, &written),
              0);
    const IoCallCounts calls = IoCalls() - before;
    EXPECT_EQ(written.size(), order.size() - 1);
    EXPECT_LE(calls.pread + calls.pwrite, counted.Calls() + 2);
    d4close(d);
}

// Nothing changed: nothing written, the counters where they stood.
TEST_P(RewriteRecordsTest, WriteNothingWhenNoRecordChanges) {
    const std::string prefix = MakeFolder("unchanged");
    const std::string was = File(prefix, "small.dbf");
    Data4* d = d4open(cb, prefix + "small");
    ASSERT_NE(d, nullptr);
    std::vector<long> written = {99};
    const IoCallCounts before = IoCalls();
    ASSERT_EQ(d4rewriteRecords(d, {5, 6, 700}, [](long, std::string&) {}, &written), 0);
    EXPECT_EQ((IoCalls() - before).pwrite, 0u);
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(d4rewriteRecords(d, {5, kRecords + 1}, Change), e4record);
    d4close(d);
    EXPECT_TRUE(File(prefix, "small.dbf") == was);
}

} // namespace
