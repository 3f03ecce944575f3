/*
 * The postings report is run as its screen runs it and checked in the report file and in the
 * scratch file it is merged from. A run claims its files in BeginPostRepRun, writes the header,
 * collects and merges the lines, and is complete once the report is closed. The postings chosen in
 * SetUp give account 2010 entries on both sides, two on one date, one with an unknown balancing
 * ledger and one outside the month. The remaining tests cover refusals, where an earlier or held
 * report must keep its contents.
 */
#include "main/ledger/postings_report.h"

#include "core/dates.h"
#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/report/report_files.h"
#include "core/report_settings.h"
#include "ledger_fixture.h"
#include "platform/table/resolve_data_file.h"
#include "records/sinvoice.h"
#include "records/sinvserv.h"
#include "testing/child_process.h"
#include "testing/golden.h"

using ledger::PostRepChoice;
using ledger_tests::AccountRow;
using ledger_tests::PostingRow;
using records::Genled;

namespace {

// Fills the 28 characters of the details field. The report has room for 26, so the last two
// letters must not appear there.
const char* const kTwentyEight = "Stationery for office use ab";

class PostingsReport : public ledger_tests::LedgerTest {
  protected:
    // The tables without rows are still made, and before OpenPostRepTables is called.
    void SetUp() override {
        LedgerTest::SetUp();
        core::ReportNumber = ledger::kPostingsReport;
        Make(Genled, {AccountRow("2010", "Cash at Bank"), AccountRow("4010", "Sales"), AccountRow("6010", "Stationery"),
                      AccountRow("6020", "Cleaning")});
        Make(records::Posting, {
                                   PostingRow("20261105", "T", "6010", "2010", "    100.00", kTwentyEight),
                                   PostingRow("20261106", "T", "4010", "2010", "    100.00", "Cash sale"),
                                   PostingRow("20261105", "F", "2010", "6010", "     40.00", "Refund"),
                                   PostingRow("20261107", "T", "2010", "9999", "     10.00", "Unknown ledger"),
                                   PostingRow("20261201", "T", "6010", "2010", "      5.00", "Next month"),
                               });
        Make(records::Expense);
        Make(records::Sinvoice);
        Make(records::SinvServ);
        ledger::OpenPostRepTables();
    }
    // The report output and the scratch file outlive a single test, so they are closed here even
    // when a failed check ended the test early; the folder goes after them.
    void TearDown() override {
        core::CloseFile(ledger::kPostScratchFile);
        core::ReportOutput().Close();
        LedgerTest::TearDown();
    }
    // A postings run as the screen makes it, from the checks to the closed report.
    void Run(const std::string& ledger, const std::string& from = "01-11-2026", const std::string& to = "30-11-2026") {
        PostRepChoice choice{from, to, ledger, true};
        // A failed ASSERT leaves Run only, not the test that called it, so that test carries on to
        // its own checks.
        ASSERT_EQ(ledger::BeginPostRepRun(choice), "");
        ledger::WritePostRepHeader(choice);
        ledger::ProducePostingsReport(ledger::ChosenLedgerCode(ledger), core::DateToKey(from), core::DateToKey(to));
        // The text is read only after this close, which also has to report success.
        ASSERT_TRUE(core::ReportOutput().Close());
    }
    std::vector<std::string> Body() {
        auto lines = folder.readLines("abreport35.fil");
        // Skips the four header lines; a report shorter than that would put the start beyond the
        // end.
        return std::vector<std::string>(lines.begin() + 4, lines.end());
    }
    // The widths add up to 92: 1 + 4 + 1 + 32 + 1 + 10 + 3 + 12 + 2 + 26. The amount begins after
    // 52 characters, the same indent as the total line.
    static std::string Line(const std::string& code, const std::string& name, const std::string& date, double amount,
                            const std::string& details) {
        return " " + core::PadRight(code, 4) + " " + core::PadRight(name, 32) + " " + date + "   " +
               core::FormatMoney(amount, 12) + "  " + core::PadRight(details, 26);
    }
};

TEST_F(PostingsReport, BothSidesMergedByDateWithTheirSigns) {
    // The chosen ledger is passed as its list entry, code first and the name padded to 32, from
    // which ChosenLedgerCode takes the code.
    Run("2010 " + core::PadRight("Cash at Bank", 32));
    testing_support::ExpectGoldenFile(std::string(LEDGER_GOLDEN_DIR) + "postings_2010.fil",
                                      folder.readFile("abreport35.fil"));
    // Signs are seen from 2010. "T" on 6010 with 2010 gives -100, while "T" on 4010 with 2010
    // gives +100. The total is -40 - 100 + 100 + 10 = -30, and the posting of 1 December is
    // outside the period.
    EXPECT_EQ(Body(), (std::vector<std::string>{
                          // Ledger 1 first on one date; "F" negative; a missing balancing ledger blank.
                          Line("6010", "Stationery", "05-11-2026", -40, "Refund"),
                          Line("6010", "Stationery", "05-11-2026", -100, "Stationery for office use"),
                          Line("4010", "Sales", "06-11-2026", 100, "Cash sale"),
                          Line("", "", "07-11-2026", 10, "Unknown ledger"),
                          "# 1" + std::string(250, '-'),
                          std::string(52, ' ') + core::FormatMoney(-30, 12),
                      }));
    // post.dat keeps the run: ledger 1's two records, then ledger 2's, 128 bytes apart.
    const std::string scratch = folder.readFile("post.dat");
    // A record is an 8-character date key and the 92-character line, 100 in all, at steps of 128.
    // The last one is not filled up, so four records take 3 x 128 + 100 = 484 bytes.
    ASSERT_EQ(scratch.size(), 3u * 128 + 100);
    EXPECT_EQ(scratch.substr(0, 8), "20261105");
    EXPECT_EQ(scratch.substr(128, 8), "20261107");
    // The dates fall back here from the 7th to the 5th, as the sides are stored one after the
    // other; date order arises only when they are merged into the report.
    EXPECT_EQ(scratch.substr(256, 8), "20261105");
    EXPECT_EQ(scratch.substr(384, 8), "20261106");
    EXPECT_EQ(scratch.substr(8, 92), Line("6010", "Stationery", "05-11-2026", -40, "Refund"));
    EXPECT_FALSE(core::IsFileOpen(ledger::kPostScratchFile));
}

TEST_F(PostingsReport, TheOtherSideAndALedgerWithoutPostings) {
    Run("6010 Stationery");
    // The same two postings seen from 6010 are both positive, 100 and 40, where 2010 showed them
    // as negative. On an equal date the ledger 1 side again comes first.
    EXPECT_EQ(Body()[0], Line("2010", "Cash at Bank", "05-11-2026", 100, "Stationery for office use"));
    EXPECT_EQ(Body()[1], Line("2010", "Cash at Bank", "05-11-2026", 40, "Refund"));
    Run("6020 Cleaning");
    // An account with no postings still gets the rule and a total of 0.00, and not an empty
    // report.
    EXPECT_EQ(Body(), (std::vector<std::string>{"# 1" + std::string(250, '-'),
                                                std::string(52, ' ') + core::FormatMoney(0, 12)}));
    // A period whose start lies after its end lists nothing.
    Run("2010 Cash at Bank", "30-11-2026", "01-11-2026");
    EXPECT_EQ(Body().size(), 2u);
    EXPECT_EQ(folder.readLines("abreport35.fil")[2], " From 30-11-2026  to  01-11-2026.");
}

TEST_F(PostingsReport, ChecksInTheirOrder) {
    struct Case {
        const char* what;
        std::string from;
        std::string ledger;
        bool postings;
        bool held;
        std::string message;
    };
    // Where two checks would fail, the message shows which comes first: a missing ledger for
    // postings goes before the date, and the date before the report file.
    const Case cases[] = {
        {"no date", "", "2010 Cash", false, false, "You must specify a Valid Date!"},
        {"no date, all ledgers, postings", "", "     All Ledgers", true, false, "Must specify a ledger for Postings!"},
        {"all ledgers, postings", "01-11-2026", "     All Ledgers", true, false, "Must specify a ledger for Postings!"},
        {"all ledgers, expenses", "01-11-2026", "     All Ledgers", false, false, ""},
        {"report file held, expenses", "01-11-2026", "     All Ledgers", false, true,
         "Report is being produced by another user!"},
        {"report file held, postings", "01-11-2026", "2010 Cash", true, true,
         "Report is being produced by another user!"},
        {"no date, report file held", "", "2010 Cash", true, true, "You must specify a Valid Date!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::ReportWriter other;
        // The other writer keeps the report file locked during the call, as another user producing
        // it would.
        if (c.held) {
            ASSERT_TRUE(other.CreateLocked(core::ReportFileName(35)));
            other.PrintLine("kept");
        }
        EXPECT_EQ(ledger::BeginPostRepRun({c.from, "30-11-2026", c.ledger, c.postings}), c.message);
        EXPECT_EQ(core::ReportOutput().IsOpen(), c.message.empty());
        // A refused run may not leave the scratch file open; for an accepted run this line makes
        // no demand.
        EXPECT_FALSE(core::IsFileOpen(ledger::kPostScratchFile) && !c.message.empty());
        // Both are closed after each case, as an accepted run leaves the report open and would
        // affect the next one.
        core::ReportOutput().Close();
        core::CloseFile(ledger::kPostScratchFile);
        if (c.held) {
            other.Close();
            EXPECT_EQ(folder.readLines("abreport35.fil"), std::vector<std::string>{"kept"});
        }
    }
}

// The scratch file must be won before the report file is emptied: a refusal for post.dat leaves
// the earlier report readable.
TEST_F(PostingsReport, AnotherDeskHoldingTheScratchFileRefusesTheRun) {
    core::ReportWriter before;
    ASSERT_TRUE(before.Create(core::ReportFileName(35)));
    before.PrintLine("earlier report");
    before.Close();
    table_tests::Signal held, done;
    const std::string path = table::ResolveDataFile(core::DataFolder, "post.dat");
    table_tests::Child other([&] {
        // Drops the core files this process starts with, so that the hold on post.dat is one it
        // has taken itself.
        core::CloseAllFiles();
        if (core::OpenExclusiveFile(7, path, 128) != core::ExclusiveOpen::Held) return 1;
        held.raise();
        done.waitFor();
        return 0;
    });
    // Without this wait the run could begin before the child holds the file, and would then be
    // accepted.
    held.waitFor();
    EXPECT_EQ(ledger::BeginPostRepRun({"01-11-2026", "30-11-2026", "2010 Cash", true}),
              "Report is being produced by another user!");
    // The child keeps the file until this signal, so it has to come after the refused run and
    // before the wait for its end.
    done.raise();
    EXPECT_EQ(other.wait(), 0);
    EXPECT_FALSE(core::ReportOutput().IsOpen());
    EXPECT_EQ(folder.readLines("abreport35.fil"), std::vector<std::string>{"earlier report"});
}

TEST(ReportNature, SameNatureOnlyWithinOneSide) {
    EXPECT_TRUE(ledger::SameNature("6010", "2010"));
    EXPECT_TRUE(ledger::SameNature("1000", "4999"));
    // Here 5000 belongs with the accounts above it, although PostingSigns treats that code as
    // being of neither nature.
    EXPECT_TRUE(ledger::SameNature("5000", "9999"));
    EXPECT_FALSE(ledger::SameNature("4010", "2010"));
    // A code below 1000 is on neither side, so it does not even share a nature with itself.
    EXPECT_FALSE(ledger::SameNature("0999", "0999"));
    EXPECT_FALSE(ledger::SameNature("9999", "0000"));
}

} // namespace
