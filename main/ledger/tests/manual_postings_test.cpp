/*
 * Manual postings are saved and deleted against a small chart, and both tables are compared with
 * what they held before. Open makes and opens the tables and keeps the chart as first stored;
 * Changed then reports the cells that differ from it, which catches a wrong amount as well as a
 * write to an account that should not move. Deleting starts from a list line, which carries the
 * record number, so a line can be out of date by the time it is used. The last two tests produce
 * that case with a child process acting as another desk.
 */
#include "main/ledger/manual_postings.h"

#include <map>

#include "core/formats.h"
#include "ledger_fixture.h"
#include "main/ledger/ledger_accounts.h"
#include "testing/answers.h"
#include "testing/child_process.h"
#include "testing/engine_messages.h"

using ledger_tests::AccountRow;
using ledger_tests::PostingRow;
using records::Genled;
using records::Posting;

namespace {

// Works through all 98 combinations of seven codes by seven codes by two flags. The codes sit on
// the edges of the ranges, where a wrong comparison would show.
TEST(PostingSigns, FollowTheNaturesOfBothAccounts) {
    struct Case {
        const char* code;
        // The sign of ledger 1 depends on its own nature and the flag alone; ledger 2 plays no
        // part in it.
        int addCredited, takeCredited; // s1 for "T" and "F"
        // The sign of ledger 2 depends on its own nature and on whether ledger 1 came out
        // credited, not directly on the flag.
        int s2WhenCredited, s2WhenDebited;
    };
    // Ledger 1 credited: credit "T", debit "F", neither always.
    const Case natures[] = {
        {"0999", 1, 1, 1, 1},     // neither
        {"1000", 1, -1, -1, 1},   // credit
        {"2999", 1, -1, 1, -1},   // debit
        {"3000", 1, -1, -1, 1},   // credit
        {"4999", 1, -1, -1, 1},   // credit
        {"5000", 1, 1, 1, 1},     // neither
        {"5001", 1, -1, 1, -1},   // debit
    };
    for (const Case& one : natures) {
        for (const Case& two : natures) {
            for (const char* flag : {"T", "F"}) {
                SCOPED_TRACE(std::string(one.code) + " " + two.code + " " + flag);
                const bool add = std::string(flag) == "T";
                const int n1 = core::ParseInt(one.code);
                const bool credit = (n1 >= 1000 && n1 < 2000) || (n1 >= 3000 && n1 < 5000);
                // The comparison is above 5000, not from 5000: that code itself is of neither
                // nature here, which is why it has its own row in the table beside 5001.
                const bool debit = (n1 >= 2000 && n1 < 3000) || n1 > 5000;
                // For "F" on 2999 with 4999, ledger 1 is a debit account and add is false, so it
                // counts as credited. The signs expected are then -1 for 2999 and -1 for 4999.
                const bool credited = credit ? add : debit ? !add : true;
                const auto [s1, s2] = ledger::PostingSigns(one.code, two.code, flag);
                EXPECT_EQ(s1, add ? one.addCredited : one.takeCredited);
                EXPECT_EQ(s2, credited ? two.s2WhenCredited : two.s2WhenDebited);
            }
        }
    }
}

// The accounts of the cases, in record order.
const std::vector<std::string> kCodes = {"0000", "0999", "1020", "2110", "4000", "4110", "6110"};

// Base for the tests that need stored tables. Open is called by each test and not by SetUp,
// because the postings to start from differ.
class ManualPostings : public ledger_tests::LedgerTest {
  protected:
    void Open(const std::vector<std::string>& postings = {}) {
        std::vector<std::string> rows;
        // Every account holds a figure in November, 2110 a larger one.
        for (const std::string& code : kCodes) {
            rows.push_back(AccountRow(code, "Account " + code));
            // Block 1, month 11 is November of this year. The figures are twelve characters wide,
            // the width of a cell, so the neighbouring cells stay as they were.
            records::Put(rows.back(), records::GenledCellPosition(1, 11), code == "2110" ? "      400.00" : "      100.00");
        }
        Make(Genled, rows);
        Make(Posting, postings);
        // The tables must exist before they are opened. Posting is opened with its CODE1 tag and
        // then gives a second tag, CODE2, from the same slot, as an account may stand on either
        // side of a posting.
        core::OpenTable("genled", ledger::kGenledSlot, "CODE", ledger::kGenledCodeTagSlot);
        core::OpenTable("posting", ledger::kPostingSlot, "CODE1", ledger::kCode1TagSlot);
        core::TakeTag(ledger::kPostingSlot, "CODE2", ledger::kCode2TagSlot);
        // Taken after the rows are stored, so later comparisons are between stored bytes on both
        // sides.
        chart = Stored(Genled);
    }
    // The cell of an account as stored: block 1 this year, 2 last year.
    std::string Cell(const std::string& code, int block, int month) {
        for (const std::string& row : Stored(Genled))
            if (Genled.get(row, "CODE") == code)
                return records::Mid(row, records::GenledCellPosition(block, month), 12);
        return "(no account)";
    }
    // Every cell that differs from the chart as made: code/block/month -> cell.
    std::map<std::string, std::string> Changed() {
        std::map<std::string, std::string> changed;
        const auto now = Stored(Genled);
        // A row is matched to its code by position alone, so kCodes has to keep the order in which
        // Open writes the accounts.
        for (size_t i = 0; i < now.size(); ++i)
            for (int block : {1, 2, 3})
                for (int month = 1; month <= 12; ++month) {
                    const int at = records::GenledCellPosition(block, month);
                    if (records::Mid(now[i], at, 12) != records::Mid(chart[i], at, 12))
                        changed[kCodes[i] + "/" + std::to_string(block) + "/" + std::to_string(month)] =
                            records::Mid(now[i], at, 12);
                }
        return changed;
    }
    // Record numbers start at 1 and the vector at 0. The result is the text a user would pick from
    // the list, which is also what the delete takes.
    std::string LineOf(long recordNo) { return ledger::PostingListLine(Stored(Posting)[recordNo - 1], recordNo); }
    static core::Answers Yes() { return testing_support::Answering(core::vbYes); }
    void StaleDelete(bool reuse);

    // The accounts as stored by Open, the base that Changed compares with.
    std::vector<std::string> chart;
};

using Cells = std::map<std::string, std::string>;

TEST_F(ManualPostings, SavesPostBothAccountsAndDeletesTakeThemBack) {
    Open();
    struct Case {
        const char* what;
        std::string flag, code1, code2, amount;
        Cells cells;
    };
    // The first case by PostingSigns: 2110 is a debit account and the flag is "F", so both signs
    // are -1, giving 400 - 100 = 300 and 100 - 100 = 0. In the third, 20.005 is rounded to 20.01
    // before it is added to both accounts.
    const Case cases[] = {
        {"take 100 from an asset balanced by income", "F", "2110", "4110", "100",
         {{"2110/1/11", "      300.00"}, {"4110/1/11", "        0.00"}}},
        {"add 50 to an expense balanced by an asset", "T", "6110", "2110", "50",
         {{"6110/1/11", "      150.00"}, {"2110/1/11", "      350.00"}}},
        {"an account of neither side gains either way", "F", "0999", "6110", "20.005",
         {{"0999/1/11", "      120.01"}, {"6110/1/11", "      120.01"}}},
    };
    long recordNo = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ledger::SaveManualPosting("05-11-2026", c.flag, c.code1, c.code2, c.amount, "Transfer"),
                  "Information Saved!");
        // The previous case's record is flagged as deleted but not taken again, so each save adds
        // a record and the number rises with the cases.
        ++recordNo;
        const std::string stored = Stored(Posting).back();
        // The leading blank is the deletion flag of a live record. The amount is stored rounded to
        // cents in ten characters, and without a sign: the direction is held by the flag.
        EXPECT_EQ(stored, " 20261105" + c.flag + c.code1 + c.code2 +
                              core::FormatMoney(core::RoundCents(core::NumericValue(c.amount)), 10) +
                              core::PadRight("Transfer", 28));
        // The whole map is compared, so a change in an account, year or month not listed in the
        // case fails too.
        EXPECT_EQ(Changed(), c.cells);
        EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
        // Taken back, the cells are as before, byte for byte.
        EXPECT_EQ(ledger::DeleteManualPosting(LineOf(recordNo), Yes()), "Posting Deleted!");
        EXPECT_EQ(Stored(Genled), chart);
        EXPECT_EQ(Stored(Posting).back()[0], '*');
    }
}

TEST_F(ManualPostings, RefusalsWriteNothing) {
    Open();
    struct Case {
        const char* what;
        std::string date, code1, code2;
        int level;
        std::string message;
    };
    // The one case that saves stands last: the cases before it expect an empty posting table, and
    // the check after the loop counts on exactly one record.
    const Case cases[] = {
        {"no date", "  ", "2110", "4110", 1, "You must specify a Valid Date!"},
        {"a closed period", "31-12-2025", "2110", "4110", 1, "Closed Period!"},
        {"ledger 1 missing", "05-11-2026", "2111", "4110", 1, "Need Ledger 1"},
        {"no ledger 1 chosen", "05-11-2026", "", "4110", 1, "Need Ledger 1"},
        {"a heading as ledger 1", "05-11-2026", "4000", "4110", 1, "Cannot use a heading code!"},
        {"0000 as ledger 1", "05-11-2026", "0000", "4110", 1, "Cannot use a heading code!"},
        {"ledger 2 missing", "05-11-2026", "2110", "9999", 1, "Need Ledger 2"},
        {"a heading as ledger 2", "05-11-2026", "2110", "0000", 1, "Cannot use a heading code!"},
        {"level 4 may post", "05-11-2026", "2110", "4110", 4, "Information Saved!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A higher level number means fewer rights here: 4 may still post and 5 may not.
        core::UserLevel = c.level;
        EXPECT_EQ(ledger::SaveManualPosting(c.date, "T", c.code1, c.code2, "10", ""), c.message);
        EXPECT_EQ(Stored(Posting).size(), c.message == "Information Saved!" ? 1u : 0u);
    }
    testing_support::EngineMessages ui;
    core::UserLevel = 5;
    // This refusal is shown in a message box and the call returns an empty text, unlike the
    // others, which return their message. The box has to be announced before the call that raises
    // it.
    ui.ExpectMsgBox("You have No Access to this function!");
    EXPECT_EQ(ledger::SaveManualPosting("05-11-2026", "T", "2110", "4110", "10", ""), "");
    ui.VerifyAllShown();
    EXPECT_EQ(Stored(Posting).size(), 1u);
}

// An amount that comes to nothing (none typed, not a number, under half a cent) is refused before
// anything is written; a posting takes a free record before it appends.
TEST_F(ManualPostings, AZeroAmountIsRefusedAndAFreeRecordIsTakenFirst) {
    // The second row, with 0000 on both sides and no amount, is the free record.
    const std::vector<std::string> rows = {PostingRow("20261101", "T", "6110", "2110", "     10.00"),
                                           PostingRow("20250101", "T", "0000", "0000", "")};
    Open(rows);
    // "0.004" is a number above zero but rounds to 0.00, so the test for nothing has to come after
    // the rounding.
    for (const char* amount : {"", "abc", "0", "0.004", "-0.00"}) {
        SCOPED_TRACE(amount);
        EXPECT_EQ(ledger::SaveManualPosting("06-11-2026", "T", "6110", "2110", amount, "Nothing"),
                  "You must specify an Amount!");
        // The free record must still be free as well: a refused posting may not claim it.
        EXPECT_EQ(Stored(Posting), rows);
        EXPECT_TRUE(Changed().empty());
        EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
    }
    EXPECT_EQ(ledger::SaveManualPosting("06-11-2026", "T", "6110", "2110", "2.50", "Something"),
              "Information Saved!");
    const auto stored = Stored(Posting);
    // Still two records: the new posting has replaced the free one in place, and nothing was
    // appended.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1], " 20261106T61102110      2.50" + core::PadRight("Something", 28));
}

TEST_F(ManualPostings, APostingOfThePreviousYearIsCarriedIntoThisYear) {
    Open();
    // March 2026 lies before the year start of 20260701 but after the earliest open date of
    // 20260101, so the posting is accepted and goes to block 2, month 3.
    EXPECT_EQ(ledger::SaveManualPosting("15-03-2026", "T", "2110", "4110", "30", "Late"), "Information Saved!");
    // Carried into this year's opening, in July.
    EXPECT_EQ(Changed(), (Cells{{"2110/2/3", "       30.00"},
                                {"2110/1/7", "       30.00"},
                                {"4110/2/3", "       30.00"},
                                {"1020/1/7", "       30.00"}}));
}

TEST_F(ManualPostings, ListLinesAndTheDeleteChecks) {
    Open({PostingRow("20261103", "T", "6110", "2110", "     12.50", "Twenty-eight characters long"),
          PostingRow("20261101", "F", "2110", "4110", "      7.00", "Refund")});
    EXPECT_EQ(LineOf(1), "03-11-2026 T  6110  2110       12.50 Twenty-eight characters long  1");
    // The record number begins at position 67, after details padded to their full 28 characters.
    // The first posting's details fill that width, so a longer field would push the number along.
    EXPECT_EQ(LineOf(1).substr(67), "1");
    std::vector<std::string> lines;
    // Account 2110 is ledger 2 of the first record and ledger 1 of the second. The walk takes the
    // ledger 1 side first, so the lines come out against record order.
    ledger::ForEachPostingLine("2110", [&](const std::string& line) { lines.push_back(line); });
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], LineOf(2)); // as ledger 1 first
    EXPECT_EQ(lines[1].substr(20, 4), "2110");

    std::vector<std::string> asked;
    // Questions put to the user are collected in the list, which lets the checks below tell a
    // refusal made before asking from an answer of no.
    const core::Answers no = testing_support::Answering(core::vbNo, &asked);
    EXPECT_EQ(ledger::DeleteManualPosting("", no), "");
    // Deleting is stricter than saving: level 2 is already turned away, with an empty result and
    // no question.
    core::UserLevel = 2;
    EXPECT_EQ(ledger::DeleteManualPosting(LineOf(1), no), "");
    EXPECT_TRUE(asked.empty());
    core::UserLevel = 1;
    // The new limit falls between the two postings: the one of 1 November is now closed and the
    // one of 3 November is still open.
    core::EarliestOpenDate = "20261102";
    EXPECT_EQ(ledger::DeleteManualPosting(LineOf(2), no), "Closed Period!");
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(ledger::DeleteManualPosting(LineOf(1), no), "");
    EXPECT_EQ(asked, std::vector<std::string>{"Are you sure you wish to delete the selected posting?"});
    EXPECT_EQ(Stored(Posting)[0][0], ' ');
    // With nobody to answer, the question is the caller's mistake, and nothing is deleted.
    EXPECT_THROW(ledger::DeleteManualPosting(LineOf(1), {}), core::UnansweredQuestion);
    EXPECT_EQ(Stored(Posting)[0][0], ' ');
}

// The list shows a posting; another desk takes it back (or turns its record into another
// posting); the delete then changes nothing.
void ManualPostings::StaleDelete(bool reuse) {
    {
        Open();
        ASSERT_EQ(ledger::SaveManualPosting("05-11-2026", "T", "6110", "2110", "50", ""), "Information Saved!");
        // The line is taken while the posting is still there, so it goes stale once the other desk
        // has acted.
        const std::string line = LineOf(1);
        chart = Stored(Genled);
        table_tests::Child other([&] {
            // The child gets an engine of its own and empty slots before it opens the tables, so
            // it works as a separate desk and not through the handles made by Open.
            core::CodeBaseHandle = table::code4initVB();
            core::DataHandles.fill(nullptr);
            core::OpenTable("genled", ledger::kGenledSlot, "CODE", ledger::kGenledCodeTagSlot);
            core::OpenTable("posting", ledger::kPostingSlot, "CODE1", ledger::kCode1TagSlot);
            core::TakeTag(ledger::kPostingSlot, "CODE2", ledger::kCode2TagSlot);
            if (!reuse) return ledger::DeleteManualPosting(line, Yes()) == "Posting Deleted!" ? 0 : 1;
            // The update lock is held around the direct write, and closing its file lets the
            // parent's delete go ahead afterwards.
            core::LockUpdates();
            // Date, flag, ledger 1 and amount match the listed posting, and only ledger 2 differs,
            // 4110 for 2110. Record number, date and amount together are therefore not enough to
            // recognise the posting.
            core::RecordBuffer = PostingRow("20261105", "T", "6110", "4110", "     50.00");
            core::WriteRecord(ledger::kPostingSlot, 1);
            core::CloseFile(core::kUpdateLockFile); // the posting complete
            return 0;
        });
        ASSERT_EQ(other.wait(), 0);
        // Read after the child has ended, so the comparison below covers only what the stale
        // delete does.
        const auto genledThen = Stored(Genled);
        const auto postingsThen = Stored(Posting);
        // The answer is yes, so the empty result comes from the posting having changed and not
        // from the user declining.
        EXPECT_EQ(ledger::DeleteManualPosting(line, Yes()), "");
        EXPECT_EQ(Stored(Genled), genledThen);
        EXPECT_EQ(Stored(Posting), postingsThen);
        EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
    }
}

TEST_F(ManualPostings, AListedPostingAnotherDeskDeletedIsLeftAlone) {
    StaleDelete(false);
}

TEST_F(ManualPostings, AListedPostingAnotherDeskReusedIsLeftAlone) {
    StaleDelete(true);
}

} // namespace
