/*
 * Runs the customer list report from its screen and compares the files it writes. A test typically
 * opens the form, picks columns in List1(4), sets code range, file name and options, and starts
 * the run with Command1. The standard report goes to abreport3.fil, the TAB option to a file named
 * in Text1(11). core::Busy is the state shared between screen and run: 0 when idle, not 0 during a
 * run, and -1 once closing was asked for meanwhile.
 */
#include "main/customers/screens/CustRep.h"

#include <QTimer>
#include <filesystem>
#include <functional>

#include "core/formats.h"
#include "core/report/screens/RepShow2.h"
#include "core/report/report_files.h"
#include "core/report/report_state.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "customer_report_fixture.h"
#include "customer_screen_fixture.h"
#include "main/customers/customer_report.h"
#include "main/customers/screens/screens.h"
#include "records/adjust.h"
#include "records/custadd.h"
#include "records/delivery_instructions.h"
#include "records/invoice.h"
#include "records/quote.h"
#include "records/receipt.h"
#include "records/reps.h"

using customers::CustRep;

namespace {

using namespace customer_report_tests;

class CustRepTest : public CustomerReportTest {
  protected:
    // Picks entries in the order given, which lets a test choose columns out of list order.
    void Choose(CustRep& f, std::initializer_list<int> places) {
        for (int i : places)
            ui.Pick(f.List1(4), i);
    }

    ui::testing::UiDriver ui;
};

TEST_F(CustRepTest, LoadFillsTheListsAndTheDefaults) {
    CustRep f;
    ui.Open(f);
    ui.Screenshot(f, "/tmp/customers_CustRep.png");
    EXPECT_EQ(core::ReportNumber, 3);
    EXPECT_EQ(f.Text1(11).Text(), "CustList");
    EXPECT_EQ(f.List1(4).ListCount(), 33);
    EXPECT_EQ(f.List1(4).List(32), "On Consign      (485,10,10)");
    EXPECT_EQ(f.List1(4).SelCount(), 0);
    // Each pair is an index into List1 and the lines expected there. Trailing blanks are part of
    // the comparison.
    const std::pair<int, Codes> lists[] = {
        {2, {" 0 Not Specified    ", " 1 Retail              ", " 2 Trade               ", " 3 Gallery             "}},
        {3, {"   Any Rep                      ", "  1 Rep One                  ", "  2 Rep Two                  "}},
        {5, {"Not Specified", "Street    ", "PO Box    "}},
    };
    for (const auto& [index, lines] : lists) {
        Codes shown;
        for (int i = 0; i < f.List1(index).ListCount(); ++i)
            shown.push_back(f.List1(index).List(i));
        EXPECT_EQ(shown, lines) << index;
        // These lists start with their first entry selected, unlike the column list above, which
        // starts with none.
        EXPECT_TRUE(f.List1(index).Selected(0));
        EXPECT_EQ(f.List1(index).SelCount(), 1);
    }
    EXPECT_EQ(f.Check1(5).Value(), ui::vbChecked);
    EXPECT_TRUE(f.Option3(0).Value() && f.Option2(0).Value() && f.Option1(0).Value());

    // Code boxes take six digits; the date box stays blank; Enter moves on.
    ui.Type(f.Text1(0), "12");
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_EQ(f.Text1(0).Text(), "000012");
    EXPECT_TRUE(f.Text1(1).HasFocus());
    ui.Type(f.Text1(10), "");
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_EQ(f.Text1(10).Text(), "");
    EXPECT_TRUE(f.Command1.HasFocus());

    ui.Click(f.Command3);
    EXPECT_FALSE(f.IsLoaded());
    // Slot 1 holds the customer table; closing the screen has to leave it empty.
    EXPECT_EQ(core::DataHandles[1], nullptr);
}

TEST_F(CustRepTest, StandardReportLinesFollowTheColumns) {
    CustRep f;
    ui.Open(f);
    // Clicked out of list order: the columns still come in list order.
    Choose(f, {kBalance, kCode, kName});
    ui.Click(f.Command1);
    // The first line packs the layout: font size 9, page width 55, then five characters a column,
    // three for its start and two for its width. Code starts at 2 and is 6 wide, Name at 9 with
    // 32, Balance at 42 with 10, so one blank separates neighbours. The total of 130.00 is 100.00
    // + 50.00 - 20.00, the other three customers adding nothing, and the count of 6 matches the
    // rows.
    EXPECT_EQ(Lines("abreport3.fil"), (Codes{
                                          " 9 55  2 6  932 4210",
                                          "Customer List Report",
                                          "# 1CustList",
                                          " CODE   Name                             Balance    ",
                                          " 000001 Alpha Art                            100.00 ",
                                          " 000002 Beta Gallery                           0.00 ",
                                          " 000003 Gamma Prints                          50.00 ",
                                          " 000005 smith & co                             0.00 ",
                                          " 000006 Zeta                                 -20.00 ",
                                          " 000008 Theta Framing                          0.00 ",
                                          "# 1" + std::string(180, '_'),
                                          "                                             130.00 ",
                                          "# 5Number = 6",
                                      }));
    EXPECT_EQ(core::ReportFontSize, 9);
    // The focus goes to the button that opens the viewer, so the finished report can be shown at
    // once.
    EXPECT_TRUE(f.Command2.HasFocus());
    EXPECT_FALSE(f.Label1(20).Visible());
    EXPECT_EQ(core::Busy, 0);
    // The page index is built.
    EXPECT_EQ(folder.readFile("abreport3.idx").size(), 4u);

    // A rep column: font 8, page width 81; the unknown rep shows "Any Rep".
    ui.Pick(f.List1(4), kRep);
    ui.Type(f.Text1(0), "3");
    ui.Type(f.Text1(1), "3");
    ui.Click(f.Command1);
    const auto lines = Lines("abreport3.fil");
    // The range 3 to 3 lists one customer: layout, title, file name line, headings and one row,
    // then the rule, the total and the count make eight lines.
    ASSERT_EQ(lines.size(), 8u);
    // Rep fills 42 to 66 and moves Balance to 68. A row is then 78 characters long and the page
    // width three more, 81, just as the 52 characters of the first run gave 55.
    EXPECT_EQ(lines[0], " 8 81  2 6  932 4225 6810");
    EXPECT_EQ(lines[4], " 000003 Gamma Prints                     Any Rep                        50.00 ");
    EXPECT_EQ(lines[6], "                                                                        50.00 ");
    EXPECT_EQ(lines[7], "# 5Number = 1");
}

TEST_F(CustRepTest, AllColumnsAndAnEmptyRun) {
    CustRep f;
    ui.Open(f);
    for (int i = 0; i < 33; ++i)
        ui.Pick(f.List1(4), i);
    ui.Type(f.Text1(0), "1");
    ui.Type(f.Text1(1), "1");
    ui.Type(f.Text1(11), "All of them");
    ui.Click(f.Command1);
    auto lines = Lines("abreport3.fil");
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0].substr(0, 5), " 7608");
    // Five characters hold font size and page width, and each of the 33 columns adds five. The
    // last column starts at 595 and is 10 wide, so with its closing blank a row has 605
    // characters, three fewer than the page width of 608.
    EXPECT_EQ(lines[0].size(), 5u + 33 * 5);
    EXPECT_EQ(lines[0].substr(lines[0].size() - 5), "59510");
    EXPECT_EQ(lines[2], "# 1All of them");
    EXPECT_EQ(lines[4].size(), 605u);
    EXPECT_EQ(lines[4].substr(0, 8), " 000001 ");
    // Customer type, address type and the four buckets with the balance.
    EXPECT_NE(lines[4].find(" Retail               "), std::string::npos);
    EXPECT_NE(lines[4].find(" Street     "), std::string::npos);
    // The last 66 characters are six columns of ten plus a blank each: the four buckets, the
    // balance and the consignment amount, which is blank for this customer.
    EXPECT_EQ(lines[4].substr(lines[4].size() - 66),
              "    100.00       0.00       0.00       0.00     100.00            ");
    // With a single customer listed, the totals repeat the amounts of the row.
    EXPECT_EQ(lines[6].size(), 605u);
    EXPECT_EQ(lines[6].substr(lines[6].size() - 66),
              "    100.00       0.00       0.00       0.00     100.00            ");
    EXPECT_EQ(core::ReportFontSize, 7);

    // Nobody listed: the head, the rule, blanks and zero amounts, a count of 0.
    ui.Type(f.Text1(0), "999998");
    ui.Type(f.Text1(1), "999999");
    ui.Click(f.Command1);
    lines = Lines("abreport3.fil");
    // One line fewer than before: without a customer row the rule moves up from index 5 to 4.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[4], "# 1" + std::string(180, '_'));
    EXPECT_EQ(lines[5].size(), 605u);
    EXPECT_EQ(lines[5].substr(lines[5].size() - 66),
              "      0.00       0.00       0.00       0.00       0.00            ");
    // The first character that is not a blank is the first bucket's 0.00, six blanks into the last
    // 66 characters. Nothing is totalled to the left of the buckets.
    EXPECT_EQ(lines[5].find_first_not_of(' '), lines[5].size() - 66 + 6);
    EXPECT_EQ(lines[6], "# 5Number = 0");
}

TEST_F(CustRepTest, TabFileWithNotesAndDeliveryInstructions) {
    // The first customer is made of values that need a fallback: rep 42 shows as "Any Rep", a
    // blank type as " 0 Not Specified" and the address type "@" as "Not Specified". The mail
    // address is split over two fields, ".c" and "om", and has to come out joined. The second
    // customer has ordinary types, 2 for Trade and B for PO Box, but no mail address.
    Make(records::Customer,
         {CustomerRow("000001", "LONGMAIL",
                      {{"NAME", "Long Mail"}, {"REPCODE", " 42"}, {"CUSTTYPE", "  "}, {"ADDRTYPE", "@"},
                       {"LAYOUT", "*"}, {"CURRENT", "     12.50"},
                       {"EMAIL", "accounts.department@a-long-domain-name.c"}, {"EMAIL2", "om"}}),
          CustomerRow("000002", "PLAIN", {{"NAME", "Plain"}, {"CUSTTYPE", " 2"}, {"ADDRTYPE", "B"}, {"LAYOUT", "*"}})});
    // Line ends and tabs would break the columns of the TAB file. In the instruction they are
    // dropped and the outer blanks trimmed, giving "Back doorRingfirst".
    Make(records::Cdeliv, {testing_support::Record(records::Cdeliv, {{"CUSTCODE", "000001"},
                                                                      {"DESCRIPTN", "  Back door\r\nRing\tfirst  "}})});
    // In the notes each such character becomes a blank instead, so CR LF gives two: "Pays late
    // Call Jo  ". Leading blanks go, trailing ones stay.
    folder.writeFile("000001.txt", "  Pays late\r\nCall\tJo\r\n");
    CustRep f;
    ui.Open(f);
    Choose(f, {kCode, kEmail, kRep, kType, kAddressType, kBalance});
    // Ticking this box moves the choice to the TAB file by itself, as the next check shows.
    ui.Click(f.Check1(7));
    EXPECT_TRUE(f.Option2(1).Value());
    ui.Type(f.Text1(11), "Mail List  ");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    // The blanks typed after the name are not part of the file's name. Headings are fitted to
    // their column, which cuts "Address Type" to "Address Ty", and each line has a tab before its
    // CR LF.
    EXPECT_EQ(folder.readFile("Mail List.tab"),
              "CODE  \tEMAIL                                       \tRep                      \t"
              "Customer Type       \tAddress Ty\tBalance   \tDelivery Instructions\tNotes\t\r\n"
              "000001\taccounts.department@a-long-domain-name.com  \tAny Rep                      \t"
              " 0 Not Specified\tNot Specified\t     12.50\tBack doorRingfirst\tPays late  Call Jo  \t\r\n"
              "000002\t    \tAny Rep                      \t 2 Trade\tPO Box\t      0.00\t\t\t\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "abreport3.fil"));
}

TEST_F(CustRepTest, RefusedRunsShowWhyAndLeaveEarlierFilesAlone) {
    // Both output files exist beforehand, so a refused run that had already begun to write would
    // be noticed at the end.
    folder.writeFile("abreport3.fil", "earlier\r\n");
    folder.writeFile("CustList.tab", "earlier tab\r\n");
    CustRep f;
    ui.Open(f);

    // The notes tick chooses the TAB file; back on the standard report it is refused.
    ui.Click(f.Check1(7));
    EXPECT_TRUE(f.Option2(1).Value());
    ui.Click(f.Option2(0));
    ui.ExpectMsgBox("Notes and Delivery Instructions can only be selected for the TAB separated file option!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    // Takes the notes tick off again, or the cases below would be refused for it first.
    ui.Click(f.Check1(7));

    // The cases build on one another: each changes only what its text says and leaves the rest of
    // the form as it was, so their order matters. Together they fix the order of the checks. With
    // both activity ticks set, no file name and no columns, the ticks are reported first, then the
    // missing name, then the missing columns; the file is tried last.
    struct Case {
        const char* what;
        std::function<void()> set;
        const char* message;
    } cases[] = {
        {"no information", [] {}, "No Information selected to print!"},
        {"both activity ticks, in place of no file name",
         [&] {
             ui.Click(f.Option2(1));
             ui.Type(f.Text1(11), "  ");
             ui.Click(f.Check1(6));
         },
         "Incompatible options!"},
        {"no file name", [&] { ui.Click(f.Check1(6)); }, "No Filename specified!"},
        {"no information, with a file name", [&] { ui.Type(f.Text1(11), "CustList"); },
         "No Information selected to print!"},
        {"a name outside the data folder",
         [&] {
             Choose(f, {kCode});
             ui.Type(f.Text1(11), "../CustList");
         },
         "Cannot create the file ../CustList.tab!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        ui.ExpectMsgBox(c.message);
        ui.Click(f.Command1);
        ui.VerifyAllShown();
        // A refusal must not leave the screen marked as running, or later clicks would do nothing.
        EXPECT_EQ(core::Busy, 0);
    }
    EXPECT_EQ(folder.readFile("abreport3.fil"), "earlier\r\n");
    EXPECT_EQ(folder.readFile("CustList.tab"), "earlier tab\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "CustList.tab"));

    // The same user showing report 3 on another workstation.
    ui.Click(f.Option2(0));
    // The report file is held open by a reader, as a viewer elsewhere would hold it. The standard
    // report was chosen again just before, because a TAB run writes to another file.
    core::ReportReader shownElsewhere;
    ASSERT_TRUE(shownElsewhere.Open(core::ReportFileName(3)));
    ui.ExpectMsgBox("Report is being produced by another user!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(folder.readFile("abreport3.fil"), "earlier\r\n");
}

TEST_F(CustRepTest, DuringARunTheButtonsDoNothingAndClosingIsRefused) {
    CustRep f;
    ui.Open(f);
    Choose(f, {kCode});
    // Set by hand, so that the screen behaves as during a run although none is going on.
    core::Busy = 1;
    ui.Click(f.Command1);
    ui.Click(f.Command2);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "abreport3.fil"));
    ui.CloseWindow(f);
    EXPECT_TRUE(f.IsLoaded());
    // The refused close turns 1 into -1, and the exit button is refused in that state as well.
    EXPECT_EQ(core::Busy, -1);
    ui.Click(f.Command3);
    EXPECT_TRUE(f.IsLoaded());

    // Closing in the middle of a run is refused; the run goes on to its end.
    core::Busy = 0;
    ui.Focus(f.Command1);
    // Seen by the run at its first pause for window events.
    int busyAfterClose = 0;
    // Queued before the key press, which returns only when the run is over; afterwards it would be
    // too late to interrupt anything.
    QTimer::singleShot(0, &f, [&] {
        ui.CloseWindow(f);
        busyAfterClose = core::Busy;
    });
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_EQ(busyAfterClose, -1);
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_EQ(core::Busy, 0);
    // All six customers are counted, so the refused close did not cut the report short.
    EXPECT_EQ(Lines("abreport3.fil").back(), "# 5Number = 6");

    // Idle again: the report is shown in the viewer, and the screen closes.
    bool shown = false;
    // Announced before the click, which returns only after the viewer has closed; the callback has
    // to unload it.
    ui.ExpectModal("RepShow2", [&](ui::Form& viewer) {
        shown = true;
        viewer.Unload();
    });
    ui.Click(f.Command2);
    ui.VerifyAllShown();
    EXPECT_TRUE(shown);
    ui.Click(f.Command3);
    EXPECT_FALSE(f.IsLoaded());
}

TEST_F(CustRepTest, TheReportsMenuOpensIt) {
    // Registration comes first, since OpenScreen has only the name to find the form by.
    customers::RegisterScreens();
    bool opened = false;
    ui.ExpectModal("CustRep", [&](ui::Form& f) {
        opened = true;
        f.Unload();
    });
    core::OpenScreen("CustRep");
    ui.VerifyAllShown();
    EXPECT_TRUE(opened);
}

} // namespace
