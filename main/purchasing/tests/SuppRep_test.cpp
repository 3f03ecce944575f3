/*
 * Drives the supplier report screen with simulated typing, clicks and keys, then compares the
 * files it writes, the messages it shows and the shared state in core with what is expected.
 * Choices on the form (columns in List1(4), two activity ticks, the order in Option3, report or
 * TAB file in Option2) feed a run started by Command1. A printed run ends in abreport30.fil, a TAB
 * run in the file named by Text1(11). core::Busy ties runs and closing together: 0 when idle,
 * while a refused close leaves it at -1.
 */
#include "main/purchasing/screens/SuppRep.h"

#include <QTimer>
#include <filesystem>
#include <functional>

#include "core/field_descriptor.h"
#include "core/report/column_report.h"
#include "core/report/report_files.h"
#include "core/report/report_state.h"
#include "core/table_access.h"
#include "main/purchasing/supplier_report.h"
#include "platform/ui/testing/ui_driver.h"
#include "supplier_report_fixture.h"

using purchasing::SuppRep;

namespace {

using namespace purchasing_tests;

class SuppRepTest : public purchasing_tests::SupplierReportTest {
  protected:
    // Picks add to the choices already made, and picking a chosen entry again takes it off, so the
    // places must hold no repeats.
    void Choose(SuppRep& f, std::initializer_list<int> places) {
        for (int i : places)
            ui.Pick(f.List1(4), i);
    }

    ui::testing::UiDriver ui;
};

TEST_F(SuppRepTest, LoadSetsTheDefaultsAndTheBoxesMoveOn) {
    SuppRep f;
    ui.Open(f);
    ui.Screenshot(f, "/tmp/purchasing_SuppRep.png");
    EXPECT_EQ(core::ReportNumber, 30);
    EXPECT_EQ(f.List1(4).ListCount(), 19);
    EXPECT_EQ(f.List1(4).SelCount(), 0);
    EXPECT_EQ(f.Check1(0).Value(), ui::vbChecked);
    EXPECT_EQ(f.Check1(1).Value(), ui::vbUnchecked);
    EXPECT_EQ(f.Text1(11).Text(), "Supplier List");
    EXPECT_TRUE(f.Option3(0).Value() && f.Option2(0).Value() && f.Option1(0).Value());
    EXPECT_EQ(f.Option2(1).ToolTipText(), "This format is for use by Word");

    ui.Type(f.Text1(0), "12");
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_EQ(f.Text1(0).Text(), "000012");
    EXPECT_TRUE(f.Text1(1).HasFocus());
    ui.Type(f.Text1(8), "1");
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Text1(9).HasFocus());

    ui.Click(f.Command3);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(core::DataHandles[1], nullptr);
}

TEST_F(SuppRepTest, StandardReportInListOrderWithTheBalanceTotal) {
    SuppRep f;
    ui.Open(f);
    // Chosen out of list order: printed in list order.
    Choose(f, {kBalance, kName, kCode});
    ui.Click(f.Command1);
    // The balances add up as 120.50 - 4.00 + 0.00 + 0.00 = 116.50. The last line counts the rows
    // printed, 4, although the highest code among them is 5.
    EXPECT_EQ(folder.readLines("abreport30.fil"), (Lines{
                                                      " 9 53  2 6  930 4010",
                                                      "Supplier List Report",
                                                      "# 1Supplier List",
                                                      " CODE   Name                           Balance    ",
                                                      " 000001 Alpha Mouldings                    120.50 ",
                                                      " 000002 smith                               -4.00 ",
                                                      " 000003 Smithers                             0.00 ",
                                                      " 000005 Eps Freight                          0.00 ",
                                                      "# 1" + std::string(180, '_'),
                                                      "                                           116.50 ",
                                                      "# 5Number = 4",
                                                  }));
    EXPECT_EQ(core::ReportFontSize, 9);
    EXPECT_TRUE(f.Command2.HasFocus());
    EXPECT_FALSE(f.Label1(20).Visible());
    EXPECT_EQ(core::Busy, 0);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "abreport30.idx"));

    // Balance alone, inactive only, in post-code order.
    ui.Pick(f.List1(4), kCode);
    ui.Pick(f.List1(4), kName);
    // Both boxes need a click: ticking the second alone would leave both on, which a run refuses.
    ui.Click(f.Check1(0));
    ui.Click(f.Check1(1));
    ui.Click(f.Option3(2));
    ui.Click(f.Command1);
    const Lines lines = folder.readLines("abreport30.fil");
    // Three heading lines, the column title, one supplier, the rule, the total and the count. The
    // size is asserted first because the indexes below would reach past the end of a shorter file.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], " 9 15  210");
    EXPECT_EQ(lines[3], " Balance    ");
    EXPECT_EQ(lines[4], "       5.00 ");
    EXPECT_EQ(lines[6], "       5.00 ");
    EXPECT_EQ(lines[7], "# 5Number = 1");
}

TEST_F(SuppRepTest, TabFileInSearchKeyOrder) {
    folder.writeFile("Suppliers.tab", "an earlier list\r\n");
    SuppRep f;
    ui.Open(f);
    Choose(f, {kOnOrder, kBalance, kPostcode, kCode, kDays30});
    ui.Click(f.Option2(1));
    ui.Click(f.Option3(1));
    // The blanks after the name are dropped before .tab is added, so this run replaces the earlier
    // file made above.
    ui.Type(f.Text1(11), "Suppliers  ");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    // Columns come in list order whatever the order of choosing, and a tab follows each value, the
    // last included. An empty amount keeps its place: 000005 has nothing under 30 Days but 0.00
    // under Balance.
    EXPECT_EQ(folder.readFile("Suppliers.tab"),
              "CODE  \tPostcode  \t30 Days   \tBalance   \tOn Order  \t\r\n"
              "000001\t2000\t     20.50\t    120.50\t\t\r\n"
              "000005\t\t\t      0.00\t    123.45\t\r\n"
              "000002\t3000\t\t     -4.00\t\t\r\n"
              "000003\t3001\t\t      0.00\t\t\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "abreport30.fil"));
}

TEST_F(SuppRepTest, RefusedRunsShowWhyAndLeaveTheirFileEmpty) {
    folder.writeFile("abreport30.fil", "earlier\r\n");
    SuppRep f;
    ui.Open(f);
    // The cases share one form, each starting from the choices the one before left. Check1(1) is
    // ticked in the second, still on in the third and clicked off in the fourth, so moving a case
    // changes what later ones test.
    struct Case {
        const char* what;
        std::function<void()> set;
        const char* message;
        const char* emptied; // the file the run opened, left empty
    } cases[] = {
        {"no information", [] {}, "No Information selected to print!", "abreport30.fil"},
        {"both activity ticks", [&] { ui.Click(f.Check1(1)); }, "Incompatible options!", "abreport30.fil"},
        {"both ticks, in place of no file name",
         [&] {
             // Two reasons to refuse hold here at once; the message shows that the ticks are
             // checked before the file name.
             ui.Click(f.Option2(1));
             ui.Type(f.Text1(11), "   ");
         },
         "Incompatible options!", nullptr},
        {"no file name", [&] { ui.Click(f.Check1(1)); }, "No Filename specified!", nullptr},
        {"no information in a TAB file", [&] { ui.Type(f.Text1(11), "List"); }, "No Information selected to print!",
         "List.tab"},
        {"a name outside the data folder",
         [&] {
             Choose(f, {kCode});
             ui.Type(f.Text1(11), "..\\x");
         },
         "Cannot create the file ..\\x.tab!", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        ui.ExpectMsgBox(c.message);
        ui.Click(f.Command1);
        ui.VerifyAllShown();
        EXPECT_EQ(core::Busy, 0);
        if (c.emptied) {
            EXPECT_EQ(folder.readFile(c.emptied), "");
        }
    }
    // The backslash is checked in both readings: as a step up to the parent folder and as a plain
    // character in a file name.
    EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "x.tab"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "..\\x.tab"));

    // The same user showing report 30 at another desk.
    ui.Click(f.Option2(0));
    // The reader stays open to the end of the test, so the run finds its own report file in use.
    core::ReportReader shownElsewhere;
    ASSERT_TRUE(shownElsewhere.Open(core::ReportFileName(30)));
    ui.ExpectMsgBox("Report is being produced by another user!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
}

TEST_F(SuppRepTest, DuringARunTheButtonsDoNothingAndClosingIsRefused) {
    SuppRep f;
    ui.Open(f);
    Choose(f, {kCode});
    core::Busy = 1;
    ui.Click(f.Command1);
    ui.Click(f.Command2);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "abreport30.fil"));
    ui.CloseWindow(f);
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_EQ(core::Busy, -1);

    // Closing in the middle of a run is refused; the run goes on to its end.
    core::Busy = 0;
    ui.Focus(f.Command1);
    int busyAfterClose = 0;
    // Queued before the key press, the timer fires once the run lets events through, so the close
    // falls inside the run. busyAfterClose starts at 0, so -1 shows that the request came and was
    // refused.
    QTimer::singleShot(0, &f, [&] {
        ui.CloseWindow(f);
        busyAfterClose = core::Busy;
    });
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_EQ(busyAfterClose, -1);
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_EQ(core::Busy, 0);
    EXPECT_EQ(folder.readLines("abreport30.fil").back(), "# 5Number = 4");

    bool shown = false;
    ui.ExpectModal("RepShow2", [&](ui::Form& viewer) {
        shown = true;
        viewer.Unload();
    });
    ui.Click(f.Command2);
    ui.VerifyAllShown();
    EXPECT_TRUE(shown);
}

} // namespace
