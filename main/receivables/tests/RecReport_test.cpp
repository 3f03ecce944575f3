/*
 * Walks the receipts report screen through its refusals, a successful run and a blocked close,
 * then reads the saved choices from the file and through a second form.
 */
#include "main/receivables/screens/RecReport.h"

#include "platform/ui/testing/ui_driver.h"
#include "receipts_report_fixture.h"

namespace {

using namespace receipts_report_tests;

TEST_F(ReceiptsReport, TheScreenChecksItsBoxesAndKeepsItsChoicesInRecordTwo) {
    core::CloseAllTables();
    ui::testing::UiDriver ui;
    {
        receivables::RecReport f;
        ui.Open(f);
        EXPECT_EQ(f.Caption(), "Receipt  Reports");
        EXPECT_TRUE(f.Option1(3).Value()) << "no record 2 yet: age analysis";
        EXPECT_FALSE(ui::Ticked(f.Check1(1)));
        ui.ExpectMsgBox("You must specify a Valid Date!");
        ui.Click(f.Command1);
        // Ticking this box changes what is required: with it on, Command1 asks for a receipt
        // number instead of a date. It is clicked again further down to return to a date range.
        ui.Click(f.Check1(0));
        ui.Type(f.Text1(3), "0");
        ui.Focus(f.Text1(6));
        EXPECT_EQ(f.Text1(3).Text(), "") << "a number box at 0 is emptied";
        ui.ExpectMsgBox("Need Receipt Number!");
        ui.Click(f.Command1);
        EXPECT_EQ(folder.readFile("abreport6.fil"), "") << "no file touched";
        ui.Click(f.Check1(0));
        ui.Type(f.Text1(0), "1/6/24");
        ui.Type(f.Text1(1), "30/6/24");
        ui.Type(f.Text1(2), "5");
        ui.Type(f.Text1(6), "42");
        ui.Type(f.Text1(4), "A");
        ui.Focus(f.Text1(5));
        // Receipt numbers are filled with zeros to eight digits and the customer code to six.
        EXPECT_EQ(f.Text1(2).Text(), "00000005");
        EXPECT_EQ(f.Text1(6).Text(), "000042");
        for (int i : {1, 2})
            ui.Click(f.Check1(i));
        ui.Click(f.Option1(6));
        ui.Screenshot(f, "/tmp/recreport.png");
        ui.Click(f.Command1);
        const Lines lines = folder.readLines("abreport6.fil");
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "# 11 Receipts.");
        core::Busy = 1;
        ui.CloseWindow(f);
        EXPECT_TRUE(f.IsLoaded());
        core::Busy = 0;
        ui.Click(f.Command3);
    }
    // Record two starts after the first 128 bytes.
    const std::string s = folder.readFile("config2.dat").substr(128, 128);
    // Two dates of ten, two receipt numbers of eight, and a two-character field. The number box
    // left empty is kept as eight zeros.
    EXPECT_EQ(s.substr(0, 38), "01-06-202430-06-20240000000500000000A ");
    // Check1(0) was clicked off again, while 1 and 2 are on.
    EXPECT_EQ(s.substr(49, 7), "0110000");
    EXPECT_EQ(s.substr(62, 4), "   1");
    receivables::RecReport again;
    ui.Open(again);
    EXPECT_EQ(again.Text1(1).Text(), "30-06-2024");
    EXPECT_EQ(again.Text1(6).Text(), "") << "the customer code is not kept";
    EXPECT_TRUE(again.Option1(6).Value());
    EXPECT_TRUE(ui::Ticked(again.Check1(2)));
    ui.Click(again.Command3);
    ui.VerifyAllShown();
}

} // namespace
