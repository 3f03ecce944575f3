/*
 * Posts amounts and runs the year-end roll-over on small genled tables on disk, then compares the
 * whole stored table with the records it should hold. A posting test makes the records, opens them
 * under kSlot, posts, and reads the table back with StoredGenled; WithCells derives the expected
 * records from those first made. A cell is written as year, month and text, where year 1 is the
 * current year, 2 the last one and 3 the one before that. The roll-over tests only make the table
 * and leave the opening to YearEndRollover. Each test holds the update lock before it changes
 * anything.
 */
#include "core/ledger_posting.h"

#include <filesystem>
#include <map>

#include "core/table_access.h"
#include "core/update_lock.h"
#include "data_folder_fixture.h"
#include "genled_fixture.h"

using core::PostStandardPairs;
using core::PostToLedger;
using core::YearEndRollover;
using core_tests::Account;
using core_tests::Cell;
using core_tests::MakeGenled;
using core_tests::StoredGenled;

namespace {

// One number serves as the table's slot and as its tag's slot in OpenTable, and the posting calls
// are given the same number to reach the open ledger.
constexpr int kSlot = 15;

// The fixture's accounts in record order; 2140 already holds 250.00 in November of this year.
const std::vector<std::string> kCodes = {"1020", "2140", "4110", "4910", "5010", "6100"};

// The 250.00 tells a posting that adds from one that overwrites: 100 posted to that November must
// give 350.00, not 100.00.
std::string InitialAccount(const std::string& code) {
    if (code == "2140") return Account(code, {{1, 11, "      250.00"}});
    return Account(code);
}

class LedgerPostingTest : public core_tests::DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // These starts decide the year of a date in the cases below: 20220315 falls in year 3,
        // 20220701 and 20230315 in year 2, and 20231115 in year 1. 20240815 lies past the end of
        // year 1 but is still posted there, in August.
        core::FinYearStart = "20230701";
        core::PrevFinYearStart = "20220701";
    }

    // A data folder of its own for one case of a table, with no table open.
    void UseFreshFolder() {
        // The counter outlives the call, so the cases get case1, case2 and so on, and none of them
        // finds a genled left by an earlier one.
        static int n = 0;
        auto path = folder.path() / ("case" + std::to_string(++n));
        std::filesystem::create_directory(path);
        core::DataFolder = path.string() + "/";
        table::code4close(core::CodeBaseHandle);
        // The handles still point at tables that code4close has just closed, so they are emptied
        // before the slots are used again.
        core::DataHandles.fill(nullptr);
        core::IndexHandles.fill(nullptr);
        core::TagHandles.fill(nullptr);
    }

    // Makes genled from `codes`, opens it as a screen would and returns the records as made.
    std::vector<std::string> OpenLedger(const std::vector<std::string>& codes) {
        std::vector<std::string> rows;
        for (const auto& c : codes)
            rows.push_back(InitialAccount(c));
        MakeGenled(core::DataFolder, rows);
        core::OpenTable("genled", kSlot, "CODE", kSlot);
        EXPECT_FALSE(ended());
        return rows;
    }

    // The records as made with the given cells changed; every other byte stays.
    static std::vector<std::string> WithCells(std::vector<std::string> rows,
                                              const std::vector<std::string>& codes,
                                              const std::multimap<std::string, Cell>& changes) {
        // `rows` and `codes` run in parallel, so the index found in `codes` is also that of the
        // record to change. A code that is not there fails the test and is then skipped, because
        // rows[i] would lie past the end.
        for (const auto& [code, cell] : changes) {
            size_t i = 0;
            while (i < codes.size() && codes[i] != code)
                ++i;
            EXPECT_LT(i, codes.size()) << code;
            if (i < codes.size()) core_tests::SetCell(rows[i], cell);
        }
        return rows;
    }
};

// `changes` is a multimap because a carry can touch several cells of one account. Left empty, it
// says that the posting must change nothing.
struct PostingCase {
    const char* what;
    std::vector<std::string> codes;
    std::string code;
    std::string date;
    double amount;
    std::multimap<std::string, Cell> changes;
};

// A posting into an earlier year is carried into the July cell of each newer year, as its roll-over
// opens it.
TEST_F(LedgerPostingTest, PostsIntoTheYearOfTheDateAndCarriesIntoNewerYears) {
    core::UpdateLockHold update; // the steps of a save, within its update
    const std::string h100 = "      100.00", m100 = "     -100.00", h50 = "       50.00";
    // The account decides where a carry goes. 2140 carries into its own July. 6100 and 4110 carry
    // into 1020 instead, 6100 with the sign turned: 100 posted in year 3 puts -100.00 into 1020's
    // July of year 2 and again of year 1. 4910 carries the same amount into the July of 4910, 5010
    // and 1020.
    const std::vector<PostingCase> cases = {
        {"this year", kCodes, "2140", "20231115", 100, {{"2140", {1, 11, "      350.00"}}}},
        {"after this year", kCodes, "2140", "20240815", 100, {{"2140", {1, 8, h100}}}},
        {"balance account last year",
         kCodes,
         "2140",
         "20230315",
         100,
         {{"2140", {2, 3, h100}}, {"2140", {1, 7, h100}}}},
        {"expense two years back",
         kCodes,
         "6100",
         "20220315",
         100,
         {{"6100", {3, 3, h100}}, {"1020", {2, 7, m100}}, {"1020", {1, 7, m100}}}},
        {"income last year",
         kCodes,
         "4110",
         "20230315",
         100,
         {{"4110", {2, 3, h100}}, {"1020", {1, 7, h100}}}},
        {"closing stock last year",
         kCodes,
         "4910",
         "20230315",
         50,
         {{"4910", {2, 3, h50}}, {"4910", {1, 7, h50}}, {"5010", {1, 7, h50}}, {"1020", {1, 7, h50}}}},
        {"closing stock two years back",
         kCodes,
         "4910",
         "20220315",
         50,
         {{"4910", {3, 3, h50}},
          {"4910", {2, 7, h50}},
          {"4910", {1, 7, h50}},
          {"5010", {2, 7, h50}},
          {"5010", {1, 7, h50}},
          {"1020", {2, 7, h50}},
          {"1020", {1, 7, h50}}}},
        {"first day of last year",
         kCodes,
         "2140",
         "20220701",
         100,
         {{"2140", {2, 7, h100}}, {"2140", {1, 7, h100}}}},
        {"account not in the ledger", kCodes, "9999", "20230315", 100, {}},
        {"code that only begins an account", kCodes, "21", "20231115", 100, {}},
        {"month outside the year", kCodes, "2140", "20231315", 100, {}},
        // A missing carry account is left out; the seek that missed it stops on a neighbour,
        // which must not be written.
        {"no 1020",
         {"2140", "4110", "4910", "5010", "6100"},
         "6100",
         "20220315",
         100,
         {{"6100", {3, 3, h100}}}},
        {"no 5010",
         {"1020", "2140", "4910", "6100"},
         "4910",
         "20230315",
         50,
         {{"4910", {2, 3, h50}}, {"4910", {1, 7, h50}}, {"1020", {1, 7, h50}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UseFreshFolder();
        auto made = OpenLedger(c.codes);
        PostToLedger(c.code, c.date, kSlot, c.amount);
        EXPECT_FALSE(ended());
        // Whole records are compared, so an amount written to a wrong account, month or year fails
        // the case just as a missing one does.
        EXPECT_EQ(StoredGenled(core::DataFolder), WithCells(made, c.codes, c.changes));
    }
}

TEST_F(LedgerPostingTest, StandardPairsPostEachNonZeroAmountToBothAccounts) {
    core::UpdateLockHold update; // the steps of a save, within its update
    const std::vector<std::string> codes = {"1020", "2140", "2160", "3120", "4010", "4910", "5010", "6510"};
    auto made = OpenLedger(codes);
    // The 200 goes to 4010 and to 2140, where it joins the 250.00 to make 450.00; the -30.5 goes
    // to 2160 and 4910. The zero between them must leave 6510 and 3120 as they were made.
    PostStandardPairs(200, 0, -30.5, "20231115", kSlot);
    EXPECT_EQ(StoredGenled(core::DataFolder), WithCells(made, codes,
                                                        {{"4010", {1, 11, "      200.00"}},
                                                         {"2140", {1, 11, "      450.00"}},
                                                         {"2160", {1, 11, "      -30.50"}},
                                                         {"4910", {1, 11, "      -30.50"}}}));

    // Last year's stock carries into this year through 4910, 5010 and 1020.
    PostStandardPairs(0, 12, 0, "20230510", kSlot);
    // The expected records start again from `made`, so the cells of the first call are listed once
    // more. The 12 lands on 6510 and 3120 in May of year 2. 3120 carries it into its own July,
    // while 6510, like 6100 above, takes it off 1020's July.
    EXPECT_EQ(StoredGenled(core::DataFolder), WithCells(made, codes,
                                                        {{"4010", {1, 11, "      200.00"}},
                                                         {"2140", {1, 11, "      450.00"}},
                                                         {"2160", {1, 11, "      -30.50"}},
                                                         {"4910", {1, 11, "      -30.50"}},
                                                         {"6510", {2, 5, "       12.00"}},
                                                         {"3120", {2, 5, "       12.00"}},
                                                         {"3120", {1, 7, "       12.00"}},
                                                         {"1020", {1, 7, "      -12.00"}}}));
}

std::string WithReserved(std::string record, const std::string& reserved) {
    // Three bytes replace three, so the record keeps its length. The roll-over is expected to
    // leave them as they are.
    record.replace(325, 3, reserved);
    return record;
}

TEST_F(LedgerPostingTest, YearEndRolloverMovesTheYearsOnAndOpensJulyInCodeOrder) {
    core::UpdateLockHold update; // the steps of a save, within its update
    // 5010 is stored before 4910: its opening must still be 4910's total of the year just ended.
    MakeGenled(folder.prefix(),
               {Account("5010", {{1, 9, "       40.00"}, {2, 9, "        4.00"}, {3, 9, "        0.40"}}),
                WithReserved(Account("2140", {{1, 8, "     1000.00"},
                                              {1, 3, "      500.00"},
                                              {2, 7, "       10.00"},
                                              {3, 7, "        1.00"}}),
                             "abc"),
                Account("4110", {{1, 10, "       70.00"}, {2, 10, "        7.00"}}),
                Account("4910", {{1, 7, "      300.00"}, {1, 12, "      -20.25"}, {2, 7, "        5.00"}}),
                Account("1020"), Account("0999", {{1, 1, "          3."}})});
    // Years 1 and 2 become years 2 and 3, and the old year 3 is dropped, as 2140's 1.00 shows.
    // 2140 opens with 1000.00 + 500.00 = 1500.00, while 4110 gets no opening of its own. The "3."
    // of 0999 moves on as the same text, but its opening is written anew as 3.00.
    YearEndRollover();
    EXPECT_FALSE(ended());
    EXPECT_EQ(core::DataHandles[1], nullptr);
    const std::vector<std::string> expected = {
        Account("5010", {{1, 7, "      279.75"}, {2, 9, "       40.00"}, {3, 9, "        4.00"}}),
        WithReserved(Account("2140", {{1, 7, "     1500.00"},
                                      {2, 8, "     1000.00"},
                                      {2, 3, "      500.00"},
                                      {3, 7, "       10.00"}}),
                     "abc"),
        Account("4110", {{2, 10, "       70.00"}, {3, 10, "        7.00"}}),
        Account("4910", {{1, 7, "      279.75"},
                         {2, 7, "      300.00"},
                         {2, 12, "      -20.25"},
                         {3, 7, "        5.00"}}),
        // The year's profit: 4110's 70.00 and 4910's 279.75 less 5010's 40.00.
        Account("1020", {{1, 7, "      309.75"}}),
        Account("0999", {{1, 7, "        3.00"}, {2, 1, "          3."}}),
    };
    EXPECT_EQ(StoredGenled(folder.prefix()), expected);
}

TEST_F(LedgerPostingTest, YearEndRolloverOpens5010AtZeroWithout4910) {
    core::UpdateLockHold update; // the steps of a save, within its update
    MakeGenled(folder.prefix(),
               {Account("5010", {{1, 7, "       40.00"}}), Account("6100", {{1, 7, "       12.00"}})});
    YearEndRollover();
    // 5010's July is still written, as 0.00, and its old 40.00 only moves to year 2 without
    // becoming an opening. 6100 gets no opening, and with no 1020 in the table the year's result
    // appears nowhere.
    EXPECT_EQ(StoredGenled(folder.prefix()),
              (std::vector<std::string>{Account("5010", {{1, 7, "        0.00"}, {2, 7, "       40.00"}}),
                                        Account("6100", {{2, 7, "       12.00"}})}));
}

} // namespace
