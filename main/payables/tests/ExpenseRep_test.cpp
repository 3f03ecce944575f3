/*
 * Tests the supplier expenses report, first by running it directly with given criteria and then
 * through its screen. The direct run is compared with a golden file, and its layout, headings,
 * detail lines and totals are checked one by one. The screen test types criteria, runs and views
 * the report, closes the form, and opens a second one to see which criteria came back from the
 * settings record.
 */
#include "main/payables/screens/ExpenseRep.h"

#include "core/report/screens/report_lines.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "expense_report_fixture.h"

namespace {

using namespace expense_report_tests;

TEST_F(ExpenseReport, AllSuppliersAndAccountsInDateOrderToTheToDate) {
    // The first and last criteria, left blank, put no limit on supplier or ledger.
    testing_support::ExpectGoldenFile(Golden("expenses_all.fil"), Run({"", "01-12-2026", "10-12-2026", ""}));
    const auto lines = folder.readLines("abreport27.fil");
    EXPECT_EQ(lines[0], " 7148  210 13 8 2230 5337 90111011211432");
    // Date, invoice, supplier, ledger with its whole name, GST, total and details.
    std::vector<std::pair<int, int>> columns;
    // Column starts count from 1. The last column starts at 114 and is 32 wide, so it ends at 145,
    // the line length checked below.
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
    // The 31 blanks are the 30 of the supplier column and the gap after it; the account code still
    // prints, with 33 blanks for its name to fill the 37 of the ledger column.
    EXPECT_EQ(lines[7].substr(21, 68), std::string(31, ' ') + "6999" + std::string(33, ' '))
        << "a missing supplier and account";
    EXPECT_EQ(Invoices(), (std::vector<std::string>{"INV1", "G-7", "INV2", "X-1", "INV3"}));
    // The 89 blanks bring the GST total to column 90 and the grand total to column 101, under
    // their own columns.
    EXPECT_EQ(lines.back(), std::string(89, ' ') + core::FormatMoney(21, 11) + core::FormatMoney(231, 12));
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
        // Of the five invoices in the direct run, two are left once the supplier and the ledger
        // are both chosen.
        EXPECT_EQ(Invoices(), (std::vector<std::string>{"INV1", "INV3"}));
        bool shown = false;
        // The handler closes the viewer at once so that the click returns, and the flag proves
        // that the viewer did open.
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
    // The record is read after Escape has closed the form. It holds ten characters of supplier and
    // ten for each date, then a blank.
    const std::string settings = core::ReadReportSettings(records::kExpenseReportSettingsRecord);
    EXPECT_EQ(settings.substr(0, 31), "FRAMECO   01-12-202610-12-2026 ");
    payables::ExpenseRep g;
    ui.Open(g);
    EXPECT_EQ(g.Text1(0).Text(), "FRAMECO");
    EXPECT_EQ(g.Text1(2).Text(), "10-12-2026");
    // Entry 1 was picked before closing, yet the new form starts at entry 0.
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
