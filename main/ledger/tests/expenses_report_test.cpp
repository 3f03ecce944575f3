#include "main/ledger/expenses_report.h"

#include <QTimer>

#include "core/formats.h"
#include "core/report/report_files.h"
#include "ledger_fixture.h"
#include "main/ledger/screens/PostRep.h"
#include "main/ledger/postings_report.h"
#include "platform/ui/testing/ui_driver.h"
#include "records/sinvoice.h"
#include "records/sinvserv.h"
#include "testing/golden.h"

using ledger::ExpensesChoice;
using ledger_tests::AccountRow;
using ledger_tests::ExpenseRow;
using ledger_tests::PostingRow;
using records::Genled;
using testing_support::Record;

namespace {

std::string Invoice(const std::string& number, const std::string& date, const std::string& detail) {
    return Record(records::Sinvoice,
                  {{"SUPPCODE", "000001"}, {"INVNUM", number}, {"DATE", date}, {"DETAIL", detail}, {"PENDING", "P"}});
}

std::string Service(const std::string& number, const std::string& glCode, const std::string& quantity,
                    const std::string& price, const std::string& gstEach) {
    return Record(records::SinvServ, {{"INVNUM", number},
                                      {"GLCODE", glCode},
                                      {"DESCRIPTN", "Service"},
                                      {"QTY", quantity},
                                      {"PRICE", price},
                                      {"GSTEACH", gstEach}});
}

class ExpensesReport : public ledger_tests::LedgerTest {
  protected:
    void SetUp() override {
        LedgerTest::SetUp();
        core::ReportNumber = ledger::kPostingsReport;
        Make(Genled, {AccountRow("2110", "Cash at Bank"), AccountRow("4999", "Sundry Costs"),
                      AccountRow("5000", "COST OF SALES"), AccountRow("6100", "Freight and Couriers"),
                      AccountRow("6200", "Repairs and Maintenance"), AccountRow("6300", "Advertising")});
        Make(records::Expense, {
                                   ExpenseRow("20261203", "6100", "    110.00", "     10.00", "Courier"),
                                   ExpenseRow("20261205", "4999", "     55.00", "      5.00", "Sundries"),
                                   ExpenseRow("20261205", "5000", "     22.00", "      2.00", "Stock freight"),
                                   ExpenseRow("20261220", "6100", "     33.00", "      3.00", "Courier again"),
                                   ExpenseRow("20270105", "6100", "     99.00", "      9.00", "Next month"),
                               });
        Make(records::Sinvoice, {
                                    Invoice("INV1", "20261204", "Two lines, two ledgers"),
                                    Invoice("U0000001", "20261210", "Unfinished"),
                                    Invoice("INV3", "20261211", "Cost of sales line"),
                                    Invoice("INV4", "20261212", "No service lines"),
                                    Invoice("INV5", "20270102", "Next month"),
                                });
        Make(records::SinvServ, {
                                    Service("INV1", "6200", "   2", "   50.00", "  5.0000"),
                                    Service("INV1", "6100", "   1", "  100.00", " 10.0000"),
                                    Service("U0000001", "6200", "   2", "   50.00", "  5.0000"),
                                    Service("INV3", "5000", "   1", "   40.00", "  4.0000"),
                                    Service("INV5", "6200", "   1", "   10.00", "  1.0000"),
                                });
        Make(records::Posting, {
                                   PostingRow("20261206", "T", "6100", "2110", "     25.00", "Fuel"),
                                   PostingRow("20261207", "T", "6200", "6100", "     15.00", "Reallocation"),
                               });
        ledger::OpenPostRepTables();
    }
    void TearDown() override {
        core::ReportOutput().Close();
        LedgerTest::TearDown();
    }
    // An expenses run into report 35 over December 2026 (or the period given); `stopAt` n: the
    // progress callback asks to stop at its n-th call.
    void Run(const ExpensesChoice& choice, int stopAt = 0, std::string from = "20261201", std::string to = "20261231") {
        ASSERT_EQ(core::OpenReportFile(35), 0);
        int calls = 0;
        ledger::ProduceExpensesReport(choice, from, to, [&](const std::string& text) {
            progress.push_back(text);
            return ++calls == stopAt;
        });
        ASSERT_TRUE(core::ReportOutput().Close());
    }
    std::vector<std::string> Lines() { return folder.readLines("abreport35.fil"); }
    bool Has(const std::string& start) {
        for (const std::string& l : Lines())
            if (l.rfind(start, 0) == 0) return true;
        return false;
    }
    void ExpectGolden(const std::string& name) {
        testing_support::ExpectGoldenFile(std::string(LEDGER_GOLDEN_DIR) + name, folder.readFile("abreport35.fil"));
    }
    static std::string Totals(const std::string& label, int firstWidth, double ex, double gst, double inc) {
        return label + core::FormatMoney(ex, firstWidth) + core::FormatMoney(gst, 11) + core::FormatMoney(inc, 11);
    }

    std::vector<std::string> progress;
};

TEST_F(ExpensesReport, TheLedgerListing) {
    Run({"6200", false, false});
    ExpectGolden("expenses_6200.fil");
    // The invoice's 6200 line counts, its 6100 line does not; unfinished invoices too.
    EXPECT_TRUE(Has(Totals(" Invoice Total" + std::string(35, ' '), 11, 200, 20, 220)));
    EXPECT_TRUE(Has(Totals(" Expense Total" + std::string(35, ' '), 11, 0, 0, 0)));
    EXPECT_EQ(progress, (std::vector<std::string>{"  Repairs and Maintena..04-12-2026",
                                                  "  Repairs and Maintena..10-12-2026"}));
}

TEST_F(ExpensesReport, TheAllLedgersListing) {
    Run({"", false, false});
    ExpectGolden("expenses_all.fil");
    EXPECT_TRUE(Has(" 6100 " + core::PadRight("Freight and Couriers", 32) +
                    " 03-12-2026     100.00      10.00     110.00"));
    EXPECT_TRUE(Has(Totals(" Grand Total" + std::string(36, ' '), 12, 540, 54, 594)));
    // "Expense Ledgers Only": the 5000 expense stays, the 4999 one and the 5000 service line go.
    Run({"", false, true});
    EXPECT_TRUE(Has(" 5000 "));
    EXPECT_FALSE(Has(" 4999 "));
    EXPECT_TRUE(Has(Totals(" Expense Total" + std::string(35, ' '), 11, 150, 15, 165)));
    EXPECT_TRUE(Has(Totals(" Invoice Total" + std::string(35, ' '), 11, 300, 30, 330)));
}

TEST_F(ExpensesReport, TheCollatedListing) {
    Run({"", true, false});
    ExpectGolden("expenses_collated.fil");
    // 6100: expenses 143.00, the second service line of INV1 110.00, the fuel posting 25.00, the
    // reallocation taken out (-15.00).
    EXPECT_TRUE(Has(Totals(" Sub Total " + std::string(38, ' '), 11, 240, 23, 263)));
    // 6200: two services 220.00 and the reallocation 15.00.
    EXPECT_TRUE(Has(Totals(" Sub Total " + std::string(38, ' '), 11, 215, 20, 235)));
    EXPECT_TRUE(Has(Totals(" Grand Total" + std::string(36, ' '), 12, 455, 43, 498)));
    EXPECT_FALSE(Has(" 5000 "));
    EXPECT_FALSE(Has(" 6300 "));
}

TEST_F(ExpensesReport, EveryServiceLineCountsUnderItsOwnLedgerAndTheLinesAddUpToTheInvoice) {
    // February: a freight invoice with a 6160 line and a 6150 line (GST 8.50 in all), and a
    // postage invoice of two lines whose GST each is 0.006, 0.01 on each line as the invoice shows
    // it (GST 0.02 in all).
    core::CloseAllTables();
    Make(Genled,
         {AccountRow("6150", "Stationery and Postage"), AccountRow("6160", "Motor Vehicle Expenses")});
    Make(records::Sinvoice,
         {Invoice("SF20902", "20270213", "Freight and handling"), Invoice("SM00017", "20270214", "Postage")});
    Make(records::SinvServ, {
                                Service("SF20902", "6160", "   1", "   60.00", "  6.0000"),
                                Service("SF20902", "6150", "   2", "   12.50", "  1.2500"),
                                Service("SM00017", "6150", "   1", "   10.00", "  0.0060"),
                                Service("SM00017", "6150", "   1", "   10.00", "  0.0060"),
                            });
    ledger::OpenPostRepTables();
    const std::string stationery = " 6150 " + core::PadRight("Stationery and Postage", 32) + " ";
    const std::string invoiceTotal = " Invoice Total" + std::string(35, ' ');

    Run({"6150", false, false}, 0, "20270201", "20270228");
    EXPECT_TRUE(Has(stationery + "13-02-2027" + core::FormatMoney(25, 11) + core::FormatMoney(2.5, 11) +
                    core::FormatMoney(27.5, 11) + " Freight and handling"));
    EXPECT_TRUE(Has(Totals(invoiceTotal, 11, 45, 2.52, 47.52)));
    EXPECT_EQ(progress.size(), 3u);

    Run({"", false, true}, 0, "20270201", "20270228");
    EXPECT_TRUE(Has(Totals(invoiceTotal, 11, 105, 8.52, 113.52)));
    EXPECT_TRUE(Has(Totals(" Grand Total" + std::string(36, ' '), 12, 105, 8.52, 113.52)));

    Run({"", true, false}, 0, "20270201", "20270228");
    const std::string subTotal = " Sub Total " + std::string(38, ' ');
    EXPECT_TRUE(Has(Totals(subTotal, 11, 45, 2.52, 47.52)));
    EXPECT_TRUE(Has(Totals(subTotal, 11, 60, 6, 66)));
    EXPECT_TRUE(Has(Totals(" Grand Total" + std::string(36, ' '), 12, 105, 8.52, 113.52)));
}

TEST_F(ExpensesReport, AnEmptyPeriodWritesHeadingsRulesAndZeroTotals) {
    Run({"6100", false, false}, 0, "20260101", "20260131");
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "# 5From Direct Expense Entry", "# 1" + std::string(150, '_'),
                           Totals(" Expense Total" + std::string(35, ' '), 11, 0, 0, 0), "# 1" + std::string(150, '_'),
                           "# 5Supplier Invoices ... Services", "# 1" + std::string(250, '-'),
                           Totals(" Invoice Total" + std::string(35, ' '), 11, 0, 0, 0), "# 1" + std::string(250, '-'),
                           Totals(" Grand Total" + std::string(36, ' '), 12, 0, 0, 0)}));
    Run({"", true, false}, 0, "20261231", "20261201");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"# 1" + std::string(250, '-'),
                                                 Totals(" Grand Total" + std::string(36, ' '), 12, 0, 0, 0)}));
}

TEST_F(ExpensesReport, AStopKeepsWhatWasListedAndStillWritesTheTotals) {
    // Stopped at the third expense of the all-ledgers scan: the first two count, no invoice is read.
    Run({"", false, false}, 3);
    EXPECT_TRUE(Has(Totals(" Expense Total" + std::string(35, ' '), 11, 150, 15, 165)));
    EXPECT_TRUE(Has(Totals(" Invoice Total" + std::string(35, ' '), 11, 0, 0, 0)));
    EXPECT_TRUE(Has(Totals(" Grand Total" + std::string(36, ' '), 12, 150, 15, 165)));
    EXPECT_EQ(progress.size(), 3u);
    // Collated, stopped at 6100's third item: the later ledgers write nothing.
    progress.clear();
    Run({"", true, false}, 3);
    EXPECT_FALSE(Has(" 6200 "));
    EXPECT_TRUE(Has(Totals(" Sub Total " + std::string(38, ' '), 11, 130, 13, 143)));
    EXPECT_TRUE(Has(Totals(" Grand Total" + std::string(36, ' '), 12, 130, 13, 143)));
}

TEST_F(ExpensesReport, ACloseAskedDuringACollatedRunIsRefusedAndTheReportFinished) {
    core::CloseAllTables();
    ui::testing::UiDriver ui;
    ledger::PostRep f;
    ui.Open(f);
    ui.Type(f.Text1(0), "01-12-2026");
    ui.Type(f.Text1(1), "31-12-2026");
    f.Check1(1).SetValue(ui::vbChecked);
    ui.Focus(f.Command1);
    // Seen by the run at its first pause for window events.
    int busyAfterClose = 0;
    QTimer::singleShot(0, &f, [&] {
        ui.CloseWindow(f);
        busyAfterClose = core::Busy;
    });
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_EQ(busyAfterClose, -1);
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_EQ(core::Busy, 0);
    const auto lines = Lines();
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[1], " Expenses:      All Ledgers");
    EXPECT_EQ(lines[lines.size() - 2], "# 1" + std::string(250, '-'));
    EXPECT_TRUE(std::filesystem::exists(core::PageIndexName(35)));
    ui.Click(f.Command3);
    EXPECT_FALSE(f.IsLoaded());
}

} // namespace
