#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/report/report_files.h"
#include "core/report/screens/report_lines.h"
#include "core/report_settings.h"
#include "main/payables/screens/ExpenseRep.h"
#include "main/payables/expense_report.h"
#include "payables_screen_fixture.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "records/config2.h"
#include "records/expense.h"
#include "testing/golden.h"

namespace {

using namespace payables_tests;
using payables::ExpenseReportChoice;

std::string ExpenseRow(const std::string& code, const std::string& invoice, const std::string& date,
                       const std::string& account, double total, const std::string& details) {
    return testing_support::Record(records::Expense, {{"SUPPCODE", code},
                                                      {"INVNUM", invoice},
                                                      {"DATE", date},
                                                      {"GLCODE", account},
                                                      {"TOTAL", Money(total)},
                                                      {"GST", Money(total / 11)},
                                                      {"DETAILS", details}});
}

class ExpenseReport : public PayablesTest {
  protected:
    void SetUp() override {
        PayablesTest::SetUp();
        MakeTable(records::Supplier, {SupplierRow("000001", "FRAMECO", "Frame Co"),
                                      SupplierRow("000002", "GILDERS", "Gilders and Glass Pty Ltd"),
                                      SupplierRow("000003", "GLASSWORKS", "Glass Works")});
        MakeTable(records::Expense,
                  {ExpenseRow("000001", "INV1", "20261201", "6110", 110, "December rent"),
                   ExpenseRow("000002", "G-7", "20261203", "6150", 22, "Glass labels"),
                   ExpenseRow("000001", "INV2", "20261205", "6150", 55, "Frame labels"),
                   ExpenseRow("000009", "X-1", "20261205", "6999", 11, "Gone supplier and account"),
                   ExpenseRow("000001", "INV3", "20261210", "6110", 33, "On the to date"),
                   ExpenseRow("000001", "INV4", "20261211", "6110", 44, "The day after"),
                   ExpenseRow("000002", "G-6", "20261130", "6110", 66, "Before the from date")});
        std::vector<std::string> accounts = {core_tests::Account("6110"), core_tests::Account("6150")};
        records::Genled.set(accounts[0], "NAME", "Rent");
        records::Genled.set(accounts[1], "NAME", "Stationery and Postage");
        core_tests::MakeGenled(folder.prefix(), accounts);
        core::ReportNumber = payables::kExpenseReport;
    }
    void TearDown() override {
        core::ReportOutput().Close();
        PayablesTest::TearDown();
    }
    static void OpenTables() {
        core::OpenTable("supplier", 1, "CODE", 1);
        core::TakeTag(1, "SEARCHKEY", 21);
        core::OpenTable("Expense", 6, "CODE", 6);
        core::TakeTag(6, "DATE", 22);
        core::TakeTag(6, "GLCODE", 23);
        core::OpenTable("genled", 7, "CODE", 7);
    }
    std::string Run(const ExpenseReportChoice& choice) {
        OpenTables();
        EXPECT_EQ(payables::BeginExpenseReport(choice), "");
        payables::WriteExpenseReport(choice, [](const std::string&) {});
        EXPECT_TRUE(core::ReportOutput().Close());
        core::CloseAllTables();
        return folder.readFile("abreport27.fil");
    }
    // The invoice numbers of the body lines.
    std::vector<std::string> Invoices() const {
        const auto lines = folder.readLines("abreport27.fil");
        std::vector<std::string> invoices;
        for (size_t i = 4; i + 2 < lines.size(); ++i)
            invoices.push_back(core::TrimRight(lines[i].substr(12, 8)));
        return invoices;
    }
    static std::string Golden(const char* name) { return std::string(PAYABLES_GOLDEN_DIR) + name; }
    static std::string Rent() { return "6110 " + core::PadRight("Rent", 32); }
};

TEST_F(ExpenseReport, AllSuppliersAndAccountsInDateOrderToTheToDate) {
    testing_support::ExpectGoldenFile(Golden("expenses_all.fil"), Run({"", "01-12-2026", "10-12-2026", ""}));
    const auto lines = folder.readLines("abreport27.fil");
    EXPECT_EQ(lines[0], " 7148  210 13 8 2230 5337 90111011211432");
    // Date, invoice, supplier, ledger with its whole name, GST, total and details.
    std::vector<std::pair<int, int>> columns;
    for (const core::ReportColumn& c : core::ReportLayoutLine(lines[0], core::kViewerColumns).columns)
        columns.emplace_back(c.start, c.width);
    EXPECT_EQ(columns, (std::vector<std::pair<int, int>>{
                           {2, 10}, {13, 8}, {22, 30}, {53, 37}, {90, 11}, {101, 12}, {114, 32}}));
    EXPECT_EQ(lines[1], "Expenses 01-12-2026 to 10-12-2026.");
    EXPECT_EQ(lines[2], "# 1 For Ledger      Any Ledger");
    EXPECT_EQ(lines[3].size(), 145u) << "as wide as the lines: the details' heading over them";
    EXPECT_EQ(lines[5], " 03-12-2026 G-7      " + core::PadRight("Gilders and Glass Pty Ltd", 30) +
                            " 6150 " + core::PadRight("Stationery and Postage", 32) + core::FormatMoney(2, 11) + core::FormatMoney(22, 12) +
                            " " + core::PadRight("Glass labels", 32));
    EXPECT_EQ(lines[5].size(), 145u);
    EXPECT_EQ(lines[7].substr(21, 68), std::string(31, ' ') + "6999" + std::string(33, ' '))
        << "a missing supplier and account";
    EXPECT_EQ(Invoices(), (std::vector<std::string>{"INV1", "G-7", "INV2", "X-1", "INV3"}));
    EXPECT_EQ(lines.back(), std::string(89, ' ') + core::FormatMoney(21, 11) + core::FormatMoney(231, 12));
}

TEST_F(ExpenseReport, TheFiltersChooseTheTagAndWhatIsSkipped) {
    testing_support::ExpectGoldenFile(Golden("expenses_supplier.fil"),
                                      Run({"FRAMECO", "01-12-2026", "10-12-2026", ""}));
    EXPECT_EQ(Invoices(), (std::vector<std::string>{"INV1", "INV2", "INV3"}));
    Run({"", "01-12-2026", "10-12-2026", Rent()});
    EXPECT_EQ(folder.readLines("abreport27.fil")[2], "# 1 For Ledger " + Rent());
    EXPECT_EQ(Invoices(), (std::vector<std::string>{"INV1", "INV3"}));
    Run({"FRAMECO", "01-12-2026", "10-12-2026", Rent()});
    EXPECT_EQ(Invoices(), (std::vector<std::string>{"INV1", "INV3"}))
        << "another account skips, it does not stop";
    Run({"FRAMECO", "01-12-2026", "11-12-2026", ""});
    EXPECT_EQ(Invoices(), (std::vector<std::string>{"INV1", "INV2", "INV3", "INV4"}));
    Run({"", "10-12-2026", "01-12-2026", ""});
    const auto lines = folder.readLines("abreport27.fil");
    ASSERT_EQ(lines.size(), 6u) << "a to date before the from date";
    EXPECT_EQ(lines[4], "# 1" + std::string(150, '_'));
    EXPECT_EQ(lines[5], std::string(89, ' ') + core::FormatMoney(0, 11) + core::FormatMoney(0, 12));
}

TEST_F(ExpenseReport, ChecksGiveTheLastFailingMessage) {
    OpenTables();
    struct Case {
        bool held;
        ExpenseReportChoice choice;
        const char* message;
    };
    const Case cases[] = {
        {true, {"", "01-12-2026", "10-12-2026", ""}, "Report is being produced by another user!"},
        {true, {"", "", "10-12-2026", ""}, "You must specify a Valid Date!"},
        {false, {"", "01-12-2026", "", ""}, "You must specify a Valid Date!"},
        {true, {"NOBODY", "", "", ""}, "Customer Not Found!"},
        {false, {"frameco", "01-12-2026", "10-12-2026", ""}, "Customer Not Found!"},
        {false, {"FRAMECO", "01-12-2026", "10-12-2026", ""}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        core::ReportWriter other;
        if (c.held) {
            ASSERT_TRUE(other.CreateLocked(core::ReportFileName(payables::kExpenseReport)));
        }
        EXPECT_EQ(payables::BeginExpenseReport(c.choice), c.message);
        core::ReportOutput().Close();
    }
}

TEST_F(ExpenseReport, TheScreenKeepsSupplierAndDatesButNotTheLedger) {
    ui::testing::UiDriver ui;
    {
        payables::ExpenseRep f;
        ui.Open(f);
        EXPECT_EQ(f.Caption(), "Supplier Expenses ");
        EXPECT_EQ(core::ReportNumber, 27);
        ASSERT_EQ(f.Combo1.ListCount(), 3);
        EXPECT_EQ(f.Combo1.Text(), "     Any Ledger");
        ui.Type(f.Text1(0), "");
        ui.Focus(f.Text1(1));
        EXPECT_EQ(f.Label1(38).Caption(), "All suppliers");
        ui.Type(f.Text1(0), "FRA");
        EXPECT_TRUE(f.Text1(1).HasFocus()) << "a single match moves on to the dates";
        EXPECT_EQ(f.Label1(38).Caption(), "000001 " + core::PadRight("Frame Co", 30));
        ui.Type(f.Text1(1), "1/12/26");
        ui.PressKey(ui::vbKeyReturn);
        ui.Type(f.Text1(2), "10/12/26");
        ui.Pick(f.Combo1, 1);
        ui.Click(f.Command1);
        EXPECT_TRUE(f.Command2.HasFocus());
        EXPECT_EQ(Invoices(), (std::vector<std::string>{"INV1", "INV3"}));
        bool shown = false;
        ui.ExpectModal("RepShow2", [&](ui::Form& viewer) {
            shown = true;
            viewer.Unload();
        });
        ui.Click(f.Command2);
        ui.VerifyAllShown();
        EXPECT_TRUE(shown);
        ui.PressKey(ui::vbKeyEscape);
        EXPECT_FALSE(f.IsLoaded());
    }
    const std::string settings = core::ReadReportSettings(records::kExpenseReportSettingsRecord);
    EXPECT_EQ(settings.substr(0, 31), "FRAMECO   01-12-202610-12-2026 ");
    payables::ExpenseRep g;
    ui.Open(g);
    EXPECT_EQ(g.Text1(0).Text(), "FRAMECO");
    EXPECT_EQ(g.Text1(2).Text(), "10-12-2026");
    EXPECT_EQ(g.Combo1.ListIndex(), 0);
    EXPECT_FALSE(g.List2.Visible()) << "restoring the box opens no pick list";

    // Several suppliers: Ctrl and a letter picks one.
    ui.Type(g.Text1(0), "G");
    ASSERT_TRUE(g.List2.Visible());
    ui.PressKey(ui::vbKeyControl, ui::vbCtrlMask);
    ui.PressKey(ui::vbKeyA, ui::vbCtrlMask);
    EXPECT_FALSE(g.List2.Visible());
    EXPECT_EQ(g.Text1(0).Text(), "GILDERS   ");
    EXPECT_EQ(g.Label1(38).Caption(), "000002 " + core::PadRight("Gilders and Glass Pty Ltd", 30));
    EXPECT_TRUE(g.Text1(1).HasFocus());
}

} // namespace
