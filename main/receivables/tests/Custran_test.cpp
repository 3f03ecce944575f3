/*
 * Checks the customer statements from three sides: the text lines written to the report file, the
 * columns in which the viewer draws them, and the screen where the range, dates and options are
 * chosen. The screen writes abreport9.fil, the viewer draws that report, and the screen's choices
 * go to a record of config2.dat from which the next form is filled. Column checks turn drawing
 * positions back into character cells, so they depend on the 94-character page width used here.
 */
#include "main/receivables/screens/Custran.h"

#include "core/report/screens/RepShow2.h"
#include "core/report/screens/report_lines.h"
#include "core/report/screens/viewer_canvas.h"
#include "platform/ui/testing/ui_driver.h"
#include "statements_fixture.h"

namespace {

using namespace statements_tests;

TEST(StyledReportLine, BuildsTheLineTheReportReaderTakesForStyledText) {
    // A backquote opens the line, the two flags become b and i or a blank, and both numbers take
    // two digits, so 6 is written as 06. The text therefore begins at the eighth character
    // whatever the style.
    EXPECT_EQ(core::StyledReportLine(true, true, 14, 6, "Acme"), "`bi1406Acme");
    EXPECT_EQ(core::StyledReportLine(false, false, 8, 15, "x"), "`  0815x");
    // Ties the writer to the reader: the line built here must be classified as styled text by the
    // function that reads report lines.
    EXPECT_EQ(core::LineDirectiveOf(core::StyledReportLine(true, false, 14, 30, "STATEMENT")),
              core::LineDirective::StyledLine);
}

// The order number column reaches the page's edge: a receipt's details and reference, an
// adjustment's details and an invoice's order number are shown whole from where the order
// numbers begin, under the heading "Order Num" in its place.
TEST_F(Statements, TheViewerShowsEveryReferenceWholeUnderOrderNum) {
    choice.mode = StatementChoice::Mode::One;
    choice.firstKey = "HEAD      ";
    // Slot 5 is let go before the receipt table is made again with a long details text, then the
    // new table is opened in the same slot for the run.
    core::CloseTable(5, {5});
    MakeTable(records::Receipt,
              {testing_support::Record(records::Receipt, {{"RECEIPTNUM", "00000201"},
                                                          {"DATE", "20240310"},
                                                          {"CUSTCODE", "000001"},
                                                          {"PAIDCUR", Money(60, 8)},
                                                          {"DETAILS", "Cheque 004711 Westpac Hobart"},
                                                          {"REFERENCE", "R1"}})});
    core::OpenTable("receipt", 5, "CODE", 5);
    Run();
    // The viewer takes its report from these globals, so number, font size and index must be in
    // place before it opens.
    core::ReportNumber = 9;
    core::ReportFontSize = 8;
    core::IndexReportFile();
    ui::testing::UiDriver ui;
    core::RepShow2 viewer;
    ui.Open(viewer);
    // The width of one character when 94 of them fill the printable width. Dividing a drawing
    // position by it gives the column.
    const int c = core::CharacterCell(static_cast<int>(viewer.Canvas().printableWidth()), 94);
    // Gives the column of the first drawn text that equals `text` exactly, trailing blanks
    // included, or -1 if there is none, which fails the column checks below.
    auto at = [&](const std::string& text) {
        for (const print::DrawCall& call : viewer.Canvas().Page())
            if (call.text == text) return static_cast<int>(call.x / c);
        return -1;
    };
    // The heading is 29 characters from column 66 and the padded adjustment and invoice texts are
    // 32 from column 63, so they all end at the same place, 95.
    EXPECT_EQ(at("Order Num" + std::string(20, ' ')), 66);
    EXPECT_EQ(at(core::PadRight("Cheque 004711 Westpac Hobart", 26) + "    R1"), 63);
    EXPECT_EQ(at(core::PadRight("Adjustment 01", 32)), 63);
    EXPECT_EQ(at(core::PadRight("PO01", 32)), 63);
    ui.Click(viewer.Command8);
}

TEST_F(Statements, APickIntoTheLastCustomerBoxEndsTheRangeThere) {
    core::CloseAllTables();
    // A second "HEAD" key, so that typing it offers a list to pick from.
    MakeTable(records::Customer,
              {CustomerRow("000001", "HEAD", "Head Office Frames", {100, 0, 0, 0}),
               CustomerRow("000002", "BRANCH", "Branch Frames", {0, 50, 0, 0}, {{"HEADOFFICE", "000001"}}),
               CustomerRow("000003", "PLAIN", "Plain Trade"),
               CustomerRow("000004", "HEADLAND", "Headland Gallery", {0, 0, 0, 0})});
    ui::testing::UiDriver ui;
    receivables::Custran f;
    ui.Open(f);
    ui.Type(f.Text1(0), "B"); // the one match is taken at once
    EXPECT_EQ(f.Text1(0).Text(), "BRANCH    ");
    // HEAD is also the start of HEADLAND, so two customers match and nothing is taken until one is
    // picked. Each customer box has its own list: List2(1) serves the last box and List2(0) the
    // first.
    ui.Type(f.Text1(4), "HEAD");
    ASSERT_TRUE(f.List2(1).Visible());
    ASSERT_EQ(f.List2(1).ListCount(), 2);
    EXPECT_FALSE(f.List2(0).Visible());
    ui.Pick(f.List2(1), 0);
    EXPECT_EQ(f.Text1(4).Text(), "HEAD      ");
    EXPECT_EQ(f.Label1(5).Caption(), "000001 " + core::PadRight("Head Office Frames", 32));
    EXPECT_EQ(f.Label1(38).Caption(), "000002 " + core::PadRight("Branch Frames", 32)) << "the first box's";
    EXPECT_FALSE(f.List2(1).Visible());
    EXPECT_TRUE(f.Text1(1).HasFocus());

    ui.Type(f.Text1(1), "1/3/24");
    ui.Type(f.Text1(2), "31/3/24");
    ui.Click(f.Option3(1));
    ui.Click(f.Command1);
    // HEADLAND begins with the same four letters but sorts after HEAD, so it must stay out of this
    // range.
    EXPECT_EQ(ListedCodes(folder.readLines("abreport9.fil")), (std::vector<std::string>{"000002", "000001"}))
        << "by name from BRANCH, stopping after HEAD";

    // Ctrl and a letter take the list's entry of that letter.
    ui.Type(f.Text1(4), "HEAD");
    ASSERT_TRUE(f.List2(1).Visible());
    // The second entry goes with B, here HEADLAND after HEAD. Ctrl and the letter are sent as two
    // presses.
    ui.PressKey(ui::vbKeyControl);
    ui.PressKey(ui::vbKeyB);
    EXPECT_EQ(f.Text1(4).Text(), "HEADLAND  ");
    EXPECT_EQ(f.Label1(5).Caption(), "000004 " + core::PadRight("Headland Gallery", 32));
    ui.Click(f.Command1);
    // Moving the end of the range to HEADLAND adds customer 000004, even though all its amounts
    // are zero.
    EXPECT_EQ(ListedCodes(folder.readLines("abreport9.fil")),
              (std::vector<std::string>{"000002", "000001", "000004"}));
    ui.Click(f.Command3);
}

// "&Display Report" shows the screen's own report: before one was produced it says so and opens
// nothing, leaving the user's other reports as they were; once produced, the viewer shows a
// balance of 0.00 as the figure it is.
TEST_F(Statements, DisplayTakesItsOwnReportAndShowsANoughtBalance) {
    core::CloseAllTables();
    // Report 7 stands for another job of the user. Its file is compared byte for byte after the
    // refusals.
    core::ReportNumber = 7;
    folder.writeFile("abreport7.fil", " 8 90\r\nJobs\r\n\r\n\r\n");
    ui::testing::UiDriver ui;
    receivables::Custran f;
    ui.Open(f);
    // Both output choices must refuse, each with its own message box.
    for (int output : {2, 1}) {
        ui.Click(f.Option1(output));
        ui.ExpectMsgBox("You must produce a report before it can be printed!!");
        ui.Click(f.Command2);
        ui.VerifyAllShown();
    }
    EXPECT_EQ(folder.readFile("abreport7.fil"), " 8 90\r\nJobs\r\n\r\n\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "abreport9.fil"));

    // The loop ended on output 1, so output 2 is chosen again; it is the one that opens the viewer
    // below.
    ui.Click(f.Option1(2));
    ui.Type(f.Text1(0), "B");
    ui.Type(f.Text1(1), "1/3/24");
    ui.Type(f.Text1(2), "31/3/24");
    ui.Click(f.Command1);
    const Lines lines = folder.readLines("abreport9.fil");
    // The label takes 11 characters and the blanks 38, which puts the 12-wide amount at positions
    // 50 to 61.
    ASSERT_TRUE(std::find(lines.begin(), lines.end(), " Br Forward" + std::string(38, ' ') + core::FormatMoney(0, 12)) !=
                lines.end());
    ui.ExpectModal("RepShow2", [&ui](ui::Form& form) {
        auto& viewer = static_cast<core::RepShow2&>(form);
        const int c = core::CharacterCell(static_cast<int>(viewer.Canvas().printableWidth()), 94);
        // Stays -1, and so fails the lower bound, if no 0.00 is drawn at all.
        int noughtAt = -1;
        for (const print::DrawCall& call : viewer.Canvas().Page())
            if (call.text == "0.00") noughtAt = static_cast<int>(call.x / c);
        // Drawn right-aligned to the end of the Balance column (positions 50-61).
        EXPECT_GE(noughtAt, 58);
        EXPECT_LE(noughtAt, 61);
        // Closed inside the callback, because the click that opened the viewer waits for it to go.
        ui.Click(viewer.Command8);
    });
    ui.Click(f.Command2);
    ui.VerifyAllShown();
    ui.Click(f.Command3);
}

TEST_F(Statements, TheScreenKeepsItsSettingsAndRefusesToCloseWhileRunning) {
    core::CloseAllTables();
    folder.writeFile("ctype.dat", core::PadRight("Framers", 20) + core::PadRight("Galleries", 20));
    ui::testing::UiDriver ui;
    {
        receivables::Custran f;
        ui.Open(f);
        // Two types of 20 characters each in ctype.dat, after the entry for everyone.
        EXPECT_EQ(f.List1(2).ListCount(), 3);
        EXPECT_TRUE(f.List1(2).Selected(0));
        // Nothing kept yet: each option group on its first option.
        for (int i = 0; i <= 4; ++i)
            EXPECT_EQ(f.Option2(i).Value(), i == 0) << "Option2(" << i << ")";
        EXPECT_TRUE(f.Option3(0).Value());
        EXPECT_FALSE(f.Option3(1).Value());
        ui.Type(f.Text1(0), "HEAD");
        ui.Type(f.Text1(1), "1/3/24");
        ui.Type(f.Text1(2), "31/3/24");
        ui.Type(f.Text1(5), "250");
        ui.Click(f.Check1(7));
        ui.Click(f.Option2(2));
        ui.Click(f.Option3(1));
        ui.Screenshot(f, "/tmp/custran.png");
        ui.Click(f.Command1);
        // The same styled layout as above: b, a blank for the second flag, then 12 and 10 before
        // the text.
        EXPECT_EQ(folder.readLines("abreport9.fil").back(), "`b 1210Balance Owing  $289.00" +
                                                                std::string(50, ' ') +
                                                                "Amount Remitted $...................");
        ui.Click(f.Check1(3));
        core::Busy = 1;
        ui.CloseWindow(f);
        EXPECT_TRUE(f.IsLoaded());
        core::Busy = 0;
        ui.Click(f.Command3);
    }
    // Records are 128 bytes long, so skipping seven of them reaches the eighth, which holds this
    // screen's settings.
    const std::string s = folder.readFile("config2.dat").substr(7 * 128, 128);
    // Four fields of ten: first customer, both dates, and ten blanks for the last customer box,
    // which was left empty.
    EXPECT_EQ(s.substr(0, 40), "HEAD      01-03-202431-03-2024          ");
    // One character for each check box, counted from 0: the 1 at place 7 is Check1(7), and place 3
    // is blank.
    EXPECT_EQ(s.substr(49, 11), "000 0001000") << "Check1(3) is not kept";
    // One digit for each Option2 button, so the third digit is Option2(2). The two Option3 buttons
    // follow at 76 in the same way.
    EXPECT_EQ(s.substr(69, 5), "00100");
    EXPECT_EQ(s.substr(76, 2), "01");
    EXPECT_EQ(s.substr(79, 14), "          250 ");
    receivables::Custran again;
    ui.Open(again);
    EXPECT_EQ(again.Text1(1).Text(), "01-03-2024");
    EXPECT_TRUE(again.Option2(2).Value());
    EXPECT_TRUE(again.Option3(1).Value());
    EXPECT_FALSE(ui::Ticked(again.Check1(3)));
    EXPECT_TRUE(ui::Ticked(again.Check1(7)));
    // The amount was kept in a four-character field, and its padding blank comes back with it.
    EXPECT_EQ(again.Text1(5).Text(), "250 ");
    ui.Click(again.Command3);
}

} // namespace
