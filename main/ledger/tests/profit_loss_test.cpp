/*
 * One chart with figures for two years feeds the profit and loss, the balance sheet and the screen
 * that starts them. The report tests call the producing function directly and compare the file
 * with stored copies or single lines; the screen tests go through the form, where the report must
 * be produced before it can be displayed or printed. The period is tested without any table, from
 * a month, a year choice and a given day. The report goes to one file per user, so each run
 * replaces the one before.
 */
#include "main/ledger/profit_loss.h"

#include <map>

#include "core/formats.h"
#include "core/report/report_files.h"
#include "core/report/tests/proposed_pdf.h"
#include "ledger_fixture.h"
#include "main/ledger/screens/ProfitL.h"
#include "main/ledger/screens/ledger_report_runs.h"
#include "platform/ui/testing/ui_driver.h"
#include "testing/golden.h"

using ledger::ProfitLossKind;
using ledger_tests::AccountRow;
using records::Genled;

namespace {

// Cells by (block, calendar month): 1 this year, 2 last year.
using Cells = std::map<std::pair<int, int>, double>;

// Works on its own copy of the record and writes twelve characters per cell. Cells not named keep
// what the row builder put there.
std::string WithCells(std::string record, const Cells& cells) {
    for (const auto& [at, value] : cells)
        records::Put(record, records::GenledCellPosition(at.first, at.second), core::FormatMoney(value, 12));
    return record;
}

// A small chart over the financial year 2026/2027 (today 14-12-2026) and the year before.
std::vector<std::string> Chart() {
    // Rows stand in code order, with the headings (1000, 2000, 4000 and so on) holding no figures.
    // From July to December 2026 Sales come to 1000 + 2500 = 3500 and Purchases to 200 + 700 =
    // 900, while March of block 2 falls in 2026 but in the year before.
    return {
        AccountRow("1000", "EQUITY"),
        WithCells(AccountRow("1010", "Proprietor's Capital"), {{{1, 7}, 5000}, {{2, 7}, 4000}}),
        AccountRow("2000", "ASSETS"),
        WithCells(AccountRow("2110", "Cash at Bank"), {{{1, 7}, 3000}, {{1, 12}, 1250.5}, {{2, 9}, 800}}),
        WithCells(AccountRow("2160", "Stock on Hand"), {{{1, 8}, 900}}),
        AccountRow("3000", "LIABILITIES"),
        WithCells(AccountRow("3110", "Trade Creditors"), {{{1, 11}, 420}, {{2, 11}, 300}}),
        AccountRow("4000", "INCOME"),
        WithCells(AccountRow("4010", "Sales"), {{{1, 7}, 1000}, {{1, 12}, 2500}, {{2, 12}, 1800}, {{2, 3}, 700}}),
        WithCells(AccountRow("4910", "Closing Stock"), {{{1, 7}, 600}, {{1, 12}, 150}, {{2, 7}, 500}}),
        AccountRow("5000", "Cost of Goods Sold"),
        WithCells(AccountRow("5010", "Opening Stock"), {{{1, 7}, 600}, {{2, 7}, 450}}),
        WithCells(AccountRow("5020", "Purchases"), {{{1, 12}, 700}, {{1, 8}, 200}, {{2, 12}, 650}}),
        AccountRow("6000", "Overheads"),
        WithCells(AccountRow("6110", "Rent"), {{{1, 7}, 400}, {{1, 12}, 400}, {{2, 12}, 380}}),
        AccountRow("6120", "New Account"),
    };
}

class ProfitLoss : public ledger_tests::LedgerTest {
  protected:
    // The chart has to be stored before it is opened, and it is opened here because these tests
    // call the report without its screen.
    void SetUp() override {
        LedgerTest::SetUp();
        core::ReportNumber = ledger::kProfitLossReport;
        Make(Genled, Chart());
        core::OpenTable("genled", ledger::kReportGenledSlot, "CODE", 1);
    }
    std::vector<std::string> Report() { return folder.readLines("abreport34.fil"); }
    std::string ReportBytes() { return folder.readFile("abreport34.fil"); }
    void ExpectGolden(const std::string& name) {
        testing_support::ExpectGoldenFile(std::string(LEDGER_GOLDEN_DIR) + name, ReportBytes());
    }
    bool Has(const std::string& line) {
        for (const std::string& l : Report())
            if (l == line) return true;
        return false;
    }
    bool HasStarting(const std::string& start) {
        // Looking back from position 0 can match only at the start of the line, so a text further
        // along does not count.
        for (const std::string& l : Report())
            if (l.rfind(start, 0) == 0) return true;
        return false;
    }
};

TEST_F(ProfitLoss, ProfitAndLossOfTheYearToDateInCurrentYearMode) {
    // The arguments are the month, year to date, previous year, the kind of report and the ledgers
    // to leave out.
    ASSERT_TRUE(ledger::ProduceProfitLossReport(12, true, false, ProfitLossKind::ProfitLoss, {}));
    ExpectGolden("profit_loss_ytd.fil");
    // Producing the report also writes a page index next to it, under the same report number.
    EXPECT_TRUE(std::filesystem::exists(core::PageIndexName(34)));
}

TEST_F(ProfitLoss, ProfitAndLossOfOneMonthInPreviousYearMode) {
    ASSERT_TRUE(ledger::ProduceProfitLossReport(12, false, true, ProfitLossKind::ProfitLoss, {}));
    ExpectGolden("profit_loss_month_previous.fil");
}

TEST_F(ProfitLoss, BalanceSheetInBothModes) {
    // Both modes write to the same report file, so the first result is compared before the second
    // run replaces it.
    ASSERT_TRUE(ledger::ProduceProfitLossReport(12, false, false, ProfitLossKind::BalanceSheet, {}));
    ExpectGolden("balance_sheet.fil");
    ASSERT_TRUE(ledger::ProduceProfitLossReport(12, false, true, ProfitLossKind::BalanceSheet, {}));
    ExpectGolden("balance_sheet_previous.fil");
}

TEST_F(ProfitLoss, AllLedgersIsTheHeaderAndAnEmptyLine) {
    ASSERT_TRUE(ledger::ProduceProfitLossReport(12, true, false, ProfitLossKind::AllLedgers, {}));
    // For this kind no account of the chart is printed, and the title and period lines stay empty
    // as well.
    EXPECT_EQ(Report(), (std::vector<std::string>{" 9100  637 4812 6012", "", "", "", ""}));
}

TEST_F(ProfitLoss, Exclusions) {
    // Without 6000 there is no closing stock, cost of sales or gross profit.
    ASSERT_TRUE(ledger::ProduceProfitLossReport(12, true, false, ProfitLossKind::ProfitLoss, {"6000"}));
    EXPECT_FALSE(HasStarting("# 5less"));
    EXPECT_FALSE(HasStarting("^b     COST OF SALES"));
    EXPECT_FALSE(HasStarting("^b     GROSS PROFIT"));
    EXPECT_FALSE(HasStarting("^b     Overheads"));
    // Without 5000 the costs stay in the first section (at 60) and add to the profit:
    // 3500 sales + 750 closing stock + 600 opening + 900 purchases + 800 rent.
    ASSERT_TRUE(ledger::ProduceProfitLossReport(12, true, false, ProfitLossKind::ProfitLoss, {"5000"}));
    EXPECT_FALSE(HasStarting("^b     TOTAL INCOME"));
    // Padding to 59 characters puts the amount at column 60. Purchases are 200 in August and 700
    // in December.
    EXPECT_TRUE(HasStarting(core::PadRight("     5020:Purchases", 59) + core::FormatMoney(900, 12)));
    // This line is padded to 61 and not 59 because it opens with the two characters "^b", which
    // move the amount two places along in the file.
    EXPECT_TRUE(HasStarting(core::PadRight("^b     NETT PROFIT / LOSS", 61) + core::FormatMoney(6550, 12)));
}

TEST_F(ProfitLoss, HeldReportFileIsRefused) {
    ui::testing::UiDriver ui;
    core::ReportWriter other;
    ASSERT_TRUE(other.CreateLocked(core::ReportFileName(34)));
    other.PrintLine("kept");
    // Here the refusal is a message box and a false result, where the postings report returns the
    // same words as text.
    ui.ExpectMsgBox("Report is being produced by another user!");
    EXPECT_FALSE(ledger::ProduceProfitLossReport(12, true, false, ProfitLossKind::ProfitLoss, {}));
    ui.VerifyAllShown();
    other.Close();
    // The other writer's line is still there, so the refused run did not empty the file.
    EXPECT_EQ(Report(), std::vector<std::string>{"kept"});
}

TEST(ProfitLossPeriod, LastDayOfTheChosenMonth) {
    struct Case {
        int month;
        bool previous;
        const char* today;
        const char* from;
        const char* to;
    };
    // The financial year is found from the given day: 15-03-2024 lies in the year from 01-07-2023,
    // so February ends on 29-02-2024 and July is that of 2023. A month later than the day is
    // allowed, as June shows. With the previous year chosen, 15-07-2025 goes back to 01-07-2024
    // and February ends on 28-02-2025.
    const Case cases[] = {
        {2, false, "20240315", "01-07-2023", "29-02-2024"}, {2, false, "20250315", "01-07-2024", "28-02-2025"},
        {6, false, "20240315", "01-07-2023", "30-06-2024"}, {7, false, "20240315", "01-07-2023", "31-07-2023"},
        {12, false, "20261214", "01-07-2026", "31-12-2026"}, {12, true, "20261214", "01-07-2025", "31-12-2025"},
        {2, true, "20250715", "01-07-2024", "28-02-2025"},  {7, false, "20260701", "01-07-2026", "31-07-2026"},
    };
    for (const Case& c : cases) {
        // The period is left in the shared core::PeriodFrom and core::PeriodTo, so each case must
        // be checked before the next call overwrites them.
        ledger::ProfitLossPeriod(c.month, c.previous, c.today);
        EXPECT_EQ(core::PeriodFrom, c.from) << c.today << " " << c.month;
        EXPECT_EQ(core::PeriodTo, c.to) << c.today << " " << c.month;
    }
}

// Makes the same chart as ProfitLoss but does not open it, leaving that to the screen.
class ProfitLScreen : public ledger_tests::LedgerTest {
  protected:
    void SetUp() override {
        LedgerTest::SetUp();
        core::ReportNumber = ledger::kProfitLossReport;
        Make(Genled, Chart());
    }
};

TEST_F(ProfitLScreen, ProducesAndDisplaysOnTheScreenOrThePrinter) {
    ui::testing::UiDriver ui;
    ledger::ProfitL f;
    ui.Open(f);
    // The month offered follows the test day, 14-12-2026, and the years are listed with the
    // current one first.
    EXPECT_EQ(f.Combo1.Text(), "December");
    EXPECT_EQ(f.Combo2.List(0), " 2026/2027");
    EXPECT_EQ(f.Combo2.List(1), " 2025/2026");
    // Only the accounts from 4000 up are listed, nine of the sixteen; the balance sheet accounts
    // cannot be picked here.
    ASSERT_EQ(f.List1.ListCount(), 9);
    EXPECT_EQ(f.List1.List(0), "4000 " + core::PadRight("INCOME", 32));
    f.List1.SetSelected(8, true); // 6120
    // Switches from profit and loss to the balance sheet, as the title read from the file below
    // confirms.
    ui.Click(f.Option2);
    ui.Click(f.Command1);
    EXPECT_TRUE(f.Command2.HasFocus());
    EXPECT_EQ(folder.readLines("abreport34.fil")[1], " Balance Sheet at 31-12-2026.");
    bool shown = false;
    // The viewer has to be announced before the click that opens it, and its handler must unload
    // it, as the click returns only when the modal form is gone.
    ui.ExpectModal("RepShow2", [&](ui::Form& viewer) {
        shown = true;
        viewer.Unload();
    });
    ui.Click(f.Command2);
    ui.VerifyAllShown();
    EXPECT_TRUE(shown);
    // With this option the same button opens the printing form and not the viewer; the report is
    // not produced again.
    ui.Click(f.Option4);
    ui.ExpectModal("Printing", [](ui::Form& printer) { printer.Unload(); });
    ui.Click(f.Command2);
    ui.VerifyAllShown();
    ui.Screenshot(f, "/tmp/ledger_ProfitL.png");
    ui.Click(f.Command3);
    EXPECT_FALSE(f.IsLoaded());
}

// The month's profit and loss sent to a PDF file is proposed under its title and month.
TEST_F(ProfitLScreen, ItsPdfIsNamedAfterTheReportAndItsMonth) {
    ui::testing::UiDriver ui;
    ledger::ProfitL f;
    ui.Open(f);
    ui.Click(f.Check1); // the month alone, not the year to date
    ui.Click(f.Command1);
    ui.Click(f.Option4);
    // The click is passed in as a function because the name is proposed while the printing it
    // starts is under way. The month in the name is the chosen one, written as 2026-12.
    EXPECT_EQ(report_tests::ProposedPdfName(ui, [&] { ui.Click(f.Command2); }),
              "profit-and-loss-account-2026-12.pdf");
    ui.Click(f.Command3);
}

} // namespace
