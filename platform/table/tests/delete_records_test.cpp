// Many records deleted at once (d4deleteRecords) against the same records deleted one by one: the
// same bytes in the table and its index, with or without an update's journal, and its rollback.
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

class DeleteRecordsTest : public table_tests::TableTest, public ::testing::WithParamInterface<bool> {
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

    // Records to delete, in a scattered order: the codes C0100 to C0599 (more than any leaf holds,
    // so that leaves of the code tag are emptied), the first and the last codes, every 37th record,
    // one deleted already and one named twice.
    static std::vector<long> ToDelete() {
        std::vector<long> out;
        for (long n = 1; n <= kRecords; ++n) {
            const long code = n * 7 % kRecords;
            if ((code >= 100 && code < 600) || code == 0 || code == kRecords - 1 || n % 37 == 0)
                out.push_back(n);
        }
        out.push_back(100);
        std::mt19937 shuffle(152);
        std::shuffle(out.begin(), out.end(), shuffle);
        out.push_back(out.front());
        return out;
    }

    std::string File(const std::string& prefix, const char* name) {
        return folder.readFile(std::filesystem::path(prefix).parent_path().filename().string() + "/" + name);
    }

    bool wasForced = false;
};

INSTANTIATE_TEST_SUITE_P(Mapping, DeleteRecordsTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Mapped" : "ByCalls"; });

TEST_P(DeleteRecordsTest, LeaveTheTableAndItsIndexAsDeletingThemOneByOne) {
    const std::vector<long> order = ToDelete();
    const std::string original = File(MakeFolder("original"), "small.dbf");
    enum class Update { None, Committed, RolledBack };
    for (Update update : {Update::None, Update::Committed, Update::RolledBack}) {
        SCOPED_TRACE(update == Update::None        ? "no update"
                     : update == Update::Committed ? "committed"
                                                   : "rolled back");
        std::string files[2][2];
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
            if (atOnce) {
                ASSERT_EQ(d4deleteRecords(d, order), 0);
            } else {
                for (long recNo : order) {
                    ASSERT_EQ(d4go(d, recNo), 0);
                    ASSERT_EQ(d4delete(d), 0);
                }
            }
            const IoCallCounts calls = IoCalls() - before;
            if (atOnce && update == Update::None) {
                // Each record and each changed page written once; the locks taken once.
                const auto pages =
                    static_cast<uint64_t>(std::filesystem::file_size(prefix + "small.tix") / 4096);
                EXPECT_LE(calls.lock, 3u);
                EXPECT_LE(calls.pwrite, (GetParam() ? 0 : pages + 1) + order.size());
                // By calls, the flags go by one write (the records lie together), the leaves
                // changed with the pages between them by one, then the two headers.
                if (!GetParam()) {
                    EXPECT_LE(calls.pwrite, 4u);
                }
            }
            if (update == Update::Committed) {
                EXPECT_TRUE(CommitJournal());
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
        EXPECT_TRUE(files[0][0] == files[1][0]) << "small.dbf: " << FirstDifference(files[0][0], files[1][0]);
        EXPECT_TRUE(files[0][1] == files[1][1]) << "small.tix: " << FirstDifference(files[0][1], files[1][1]);
        // The rollback puts every record back; only the header's counters move on.
        const std::string& records = files[1][0];
        if (update == Update::RolledBack) {
            EXPECT_TRUE(records.substr(28) == original.substr(28) &&
                        records.substr(0, 16) == original.substr(0, 16));
        } else {
            std::vector<long> live;
            std::copy_if(order.begin(), order.end(), std::back_inserter(live),
                         [](long n) { return n % 50 != 0; });
            std::sort(live.begin(), live.end());
            const auto newlyDeleted = std::unique(live.begin(), live.end()) - live.begin();
            EXPECT_EQ(std::count(records.begin() + 161, records.end(), '*'),
                      std::count(original.begin() + 161, original.end(), '*') + newlyDeleted);
        }
    }
}

} // namespace
