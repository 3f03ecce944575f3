/*
 * Drives the invoice and quote report screens as a user would, through keys, clicks and focus
 * changes, and checks what they show and save. Criteria travel from the boxes into a 128-character
 * record of config2.dat when a screen closes, and back into the boxes when it opens again;
 * invoices use record 3 and quotes record 4. Both screens share global table slots and run state,
 * so the tests close one before opening the other. Dialogs and message boxes are announced to the
 * driver before the step that raises them.
 */
#include "main/salesreports/screens/sales_report_screen.h"

#include <filesystem>

#include "core/formats.h"
#include "core/report/report_state.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "main/products/screens/ProdSrch.h"
#include "main/sales/screens/document_print.h"
#include "platform/table/table.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "sales_report_fixture.h"

namespace salesreports_tests {
namespace {

using salesreports::InvoiceRep;
using salesreports::QuoteRep;
using ui::testing::UiDriver;

// Fixture whose customer keys are chosen for the type-ahead: "br" fits one key, while "a" fits
// ACME, ACORN and ADAMS.
class SalesReportScreenTest : public SalesReportTest {
  protected:
    void SetUp() override {
        SalesReportTest::SetUp();
        MakeTables({Customer("000001", "ACME", "Acme Framing"), Customer("000002", "BRUSH", "Brush & Easel Gallery"),
                    Customer("000003", "ACORN", "Acorn Prints"), Customer("000004", "ADAMS", "Adams Art")},
                   {Rep("  1", "Rose Tanner"), Rep("  2", "Ken Oduya"), Rep("  3", "Mia Sollers")},
                   {Group("   1", "Mouldings"), Group("  12", "Glass")},
                   {Product("OAK-20", "Oak frame 20mm", "   1"), Product("GLASS2", "Glass 2mm", "  12")});
        // Two customer types of 20 characters each; the blanks are part of the entry and reappear
        // in the list.
        folder.writeFile("ctype.dat", "Retail              Framer              ");
    }
    // Record n (from 1) of config2.dat.
    std::string SettingsRecord(int n) {
        const std::string all = folder.readFile("config2.dat");
        // Records are 128 characters without separators, so record 3 is characters 256 to 383. A
        // file that ends before the record is complete gives an empty string, not a part of it.
        return all.size() >= static_cast<size_t>(n) * 128 ? all.substr(static_cast<size_t>(n - 1) * 128, 128) : "";
    }

    UiDriver ui;
};

TEST_F(SalesReportScreenTest, OpensItsTablesAndFillsItsLists) {
    InvoiceRep f;
    ui.Open(f);
    EXPECT_EQ(f.Caption(), "Invoice Reports");
    EXPECT_EQ(core::DocumentKind, 0);
    EXPECT_EQ(core::CustSrchCaller, 1);
    EXPECT_EQ(f.PickListState, 0);
    for (int slot : {1, 2, 3, 4, 5, 6, 7, 10, 13, 16})
        EXPECT_NE(core::Slot(slot), nullptr) << slot;
    for (int tag : {1, 21, 4, 24, 25, 26, 2, 13, 3, 5, 27, 6, 7, 16, 10})
        EXPECT_NE(core::TagHandles[static_cast<size_t>(tag)], nullptr) << tag;
    // One entry for any group, then the two groups of the table.
    ASSERT_EQ(f.Combo2.ListCount(), 3);
    EXPECT_EQ(f.Combo2.List(0), "0000 Any Product Group");
    EXPECT_EQ(f.Combo2.List(1), "   1 Mouldings                     ");
    EXPECT_EQ(f.Combo2.List(2), "  12 Glass                         ");
    EXPECT_EQ(f.Combo2.ListIndex(), 0);
    // "No Rep Specified" takes position 0, so position 2 is the second rep.
    ASSERT_EQ(f.Combo1.ListCount(), 4);
    EXPECT_EQ(f.Combo1.List(0), "No Rep Specified");
    EXPECT_EQ(f.Combo1.List(2), "  2 Ken Oduya                ");
    ASSERT_EQ(f.List1.ListCount(), 3);
    EXPECT_EQ(f.List1.List(0), "** All Customer Types");
    EXPECT_EQ(f.List1.List(2), " 2 Framer              ");
    EXPECT_TRUE(f.List1.Selected(0));
    EXPECT_FALSE(f.List2(0).Visible());
    EXPECT_FALSE(f.List2(1).Visible());
    EXPECT_FALSE(f.Label1(11).Visible());
    EXPECT_EQ(f.Label1(16).Caption(), "All customers");
    EXPECT_EQ(f.Check1(14).Value(), ui::vbChecked);
    EXPECT_EQ(f.Check1(23).Value(), ui::vbChecked);
    EXPECT_EQ(f.Check1(25).Value(), ui::vbChecked);
    EXPECT_TRUE(f.Option1(2).Value());
    EXPECT_TRUE(f.Option1(0).Value());
    // Closing gives the table slots back, which the quote screen is about to use.
    ui.Click(f.Command3);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(core::Slot(1), nullptr);

    QuoteRep q;
    ui.Open(q);
    EXPECT_EQ(q.Caption(), "Quote Reports");
    EXPECT_EQ(core::DocumentKind, 1);
    EXPECT_EQ(q.Command5.Count(), 1);
    EXPECT_EQ(q.Command5(0).Caption(), "Activate 4");
    // Set by hand so that the reset on closing can be seen; it would be 0 anyway otherwise.
    core::ShowConvertedLines = 1;
    ui.PressKey(ui::vbKeyEscape);
    EXPECT_FALSE(q.IsLoaded());
    EXPECT_EQ(core::DocumentKind, 0);
    EXPECT_EQ(core::ShowConvertedLines, 0);
}

TEST_F(SalesReportScreenTest, InvoiceCriteriaAreKeptInRecordThree) {
    {
        // The block destroys the first form before the second one is opened, so the values checked
        // later can only come from the file.
        InvoiceRep f;
        ui.Open(f);
        // This and the report name are set only to show that closing the screen clears them.
        sales::DispatchNotice = 1;
        core::AutoReportName = "2";
        f.Text1(0).SetText("01-03-2025");
        f.Text1(1).SetText("10-03-2025");
        f.Text1(2).SetText("00000010");
        f.Text1(3).SetText("00000020");
        ui.Type(f.Text1(4), "br"); // one match: the box holds the whole key
        f.Text1(5).SetText("Smith wedding");
        f.Text1(6).SetText("ORDER-1234567"); // 13 characters: the first 10 are kept
        f.Text1(7).SetText("DEPT1");
        f.Text1(14).SetText(" 500");
        f.Text1(11).SetText("CN1"); // not kept
        for (int i : {0, 2, 4, 6, 7, 9, 11, 17})
            f.Check1(i).SetValue(ui::vbChecked);
        f.Check1(18).SetValue(ui::vbChecked); // not kept
        f.Combo1.SetListIndex(2);
        f.Option1(4).SetValue(true);
        ui.Click(f.Command3);
    }
    EXPECT_EQ(sales::DispatchNotice, 0);
    EXPECT_EQ(core::AutoReportName, "");
    const std::string expected = "01-03-202510-03-20250000001000000020BRUSH     Smith wedding" + std::string(19, ' ') +
                                 " ORDER-1234DEPT1  5001010101101 2   0101   001    ";
    // Checks the test's own string first, so that a miscounted blank is not taken for a fault of
    // the screen.
    ASSERT_EQ(expected.size(), 128u);
    // From character 99 the record holds boxes 0 to 9 as digits: 0, 2, 4, 6, 7 and 9 ticked give
    // 1010101101. The rep position follows in characters 109 and 110, here " 2".
    EXPECT_EQ(SettingsRecord(3), expected);
    // Saving record 3 into a new file fills the records before it with blanks.
    EXPECT_EQ(SettingsRecord(1), std::string(128, ' '));

    InvoiceRep again;
    ui.Open(again);
    EXPECT_EQ(again.Text1(0).Text(), "01-03-2025");
    EXPECT_EQ(again.Text1(3).Text(), "00000020");
    EXPECT_EQ(again.Text1(4).Text(), "BRUSH");
    EXPECT_EQ(again.Label1(16).Caption(), "Brush & Easel Gallery           ");
    // Reopening looks the saved key up again, so the shared customer record is that of BRUSH. The
    // code starts at its second character.
    EXPECT_EQ(core::MasterRecord.substr(1, 6), "000002");
    EXPECT_EQ(again.Text1(5).Text(), "Smith wedding");
    EXPECT_EQ(again.Text1(6).Text(), "ORDER-1234");
    // Saved as " 500" in four characters, and shown without the blank.
    EXPECT_EQ(again.Text1(14).Text(), "500");
    EXPECT_EQ(again.Text1(11).Text(), "");
    for (int i = 0; i <= 12; ++i) {
        const bool ticked = i == 0 || i == 2 || i == 4 || i == 6 || i == 7 || i == 9 || i == 11;
        EXPECT_EQ(again.Check1(i).Value(), ticked ? 1 : 0) << i;
    }
    EXPECT_EQ(again.Check1(17).Value(), 1);
    EXPECT_EQ(again.Check1(18).Value(), 0);
    EXPECT_EQ(again.Combo1.ListIndex(), 2);
    EXPECT_TRUE(again.Option1(4).Value());
    EXPECT_FALSE(again.Option1(2).Value());
    // Filling the customer box from the file must not open the type-ahead list as typing does.
    EXPECT_FALSE(again.List2(0).Visible());
    EXPECT_EQ(again.PickListState, 0);
}

// With 130 reps the positions reach three digits. Only the last two characters are saved, so 123
// becomes "23" and reopens as 23, while -1 and " 5" fit and come back unchanged.
TEST_F(SalesReportScreenTest, RepPositionsAreKeptInTwoCharacters) {
    std::vector<std::string> reps;
    for (int n = 1; n <= 130; ++n)
        reps.push_back(Rep(core::RightAlignNum(std::to_string(n), 3), "Rep " + std::to_string(n)));
    Make(records::Reps, reps);
    struct Case {
        int position;
        std::string saved;
        int reopened;
    };
    for (const Case& c : std::vector<Case>{{-1, "-1", -1}, {5, " 5", 5}, {123, "23", 23}}) {
        {
            InvoiceRep f;
            ui.Open(f);
            f.Combo1.SetListIndex(c.position);
            ui.Click(f.Command3);
        }
        // Characters 109 and 110 of the invoice record hold the rep position.
        EXPECT_EQ(SettingsRecord(3).substr(109, 2), c.saved) << c.position;
        InvoiceRep again;
        ui.Open(again);
        EXPECT_EQ(again.Combo1.ListIndex(), c.reopened) << c.position;
        // Closing saves again, so each case leaves its reopened position in the record.
        ui.Click(again.Command3);
    }
    // A position past the list (the reps table shrank) chooses the first item.
    Make(records::Reps, {Rep("  1", "Rose Tanner")});
    // The last case left 23 in the record, but the list now has two items, positions 0 and 1.
    InvoiceRep f;
    ui.Open(f);
    EXPECT_EQ(f.Combo1.ListIndex(), 0);
}

TEST_F(SalesReportScreenTest, QuoteCriteriaAreKeptInRecordFourButNotPrintQuotes) {
    {
        QuoteRep f;
        ui.Open(f);
        f.Text1(0).SetText("01-01-2025");
        f.Text1(1).SetText("10-03-2025");
        f.Text1(5).SetText("Gallery wall");
        f.Text1(7).SetText("D7");
        f.Text1(9).SetText("freight"); // not kept
        for (int i : {1, 3, 6, 7, 8, 11, 12, 13, 19})
            f.Check1(i).SetValue(ui::vbChecked);
        f.Combo1.SetListIndex(3);
        ui.Click(f.Command3);
    }
    // The 26 blanks are the two document numbers of 8 and the customer key of 10. Boxes 0 to 6
    // give 0101001 and the rep " 3"; boxes 8 to 12 give 10011 and box 19 the last 1. Box 7 was
    // ticked but leaves no mark.
    const std::string expected = "01-01-202510-03-2025" + std::string(26, ' ') + "Gallery wall" +
                                 std::string(20, ' ') + std::string(11, ' ') + "D7    " + std::string(4, ' ') +
                                 "0101001" + " 3" + " " + "10011" + "1" + std::string(13, ' ');
    ASSERT_EQ(expected.size(), 128u);
    EXPECT_EQ(SettingsRecord(4), expected);

    QuoteRep again;
    ui.Open(again);
    EXPECT_EQ(again.Text1(5).Text(), "Gallery wall");
    EXPECT_EQ(again.Text1(9).Text(), "");
    EXPECT_EQ(again.Check1(7).Value(), 0);  // "Print Quotes" always reopens clear
    EXPECT_EQ(again.Check1(13).Value(), 0); // so does "As PDF"
    // The ticked boxes other than 7 and 13, which do return.
    for (int i : {1, 3, 6, 8, 11, 12, 19})
        EXPECT_EQ(again.Check1(i).Value(), 1) << i;
    EXPECT_EQ(again.Combo1.ListIndex(), 3);
}

TEST_F(SalesReportScreenTest, MissingShortAndOddSettingsOpenPlainly) {
    // No config2.dat and no ctype.dat: both are made, empty.
    std::filesystem::remove(folder.prefix() + "ctype.dat");
    {
        InvoiceRep f;
        ui.Open(f);
        EXPECT_EQ(f.Text1(0).Text(), "");
        EXPECT_EQ(f.Check1(7).Value(), 0);
        EXPECT_EQ(f.Combo1.ListIndex(), 0);
        EXPECT_TRUE(f.Option1(2).Value());
        // Without customer types only the entry for all types is left.
        EXPECT_EQ(f.List1.ListCount(), 1);
        ui.Click(f.Command3);
    }
    EXPECT_TRUE(std::filesystem::exists(folder.prefix() + "ctype.dat"));

    // A record cut short, with letters where digits belong.
    folder.writeFile("config2.dat", std::string(256, ' ') + "01-01-2024" + std::string(89, ' ') + "1x1");
    // Record 3 starts at character 256 and ends after 102 of its 128. Its tick digits begin at 99,
    // so "1x1" sets boxes 0 and 2; the letter counts as clear, and so does box 3, which lies past
    // the end. The rep position is missing as well and falls back to 0.
    InvoiceRep f;
    ui.Open(f);
    EXPECT_EQ(f.Text1(0).Text(), "01-01-2024");
    EXPECT_EQ(f.Text1(1).Text(), "");
    EXPECT_EQ(f.Check1(0).Value(), 1);
    EXPECT_EQ(f.Check1(1).Value(), 0);
    EXPECT_EQ(f.Check1(2).Value(), 1);
    EXPECT_EQ(f.Check1(3).Value(), 0);
    EXPECT_EQ(f.Combo1.ListIndex(), 0);
    EXPECT_TRUE(f.Option1(2).Value());
}

// Boxes are completed on losing focus, not while typing. The expected values take 10-03-2025 as
// today: an empty date becomes today and "5" the 5th of this month. 31-02-2024 does not exist and
// empties the box, and document numbers are filled with zeros to eight digits.
TEST_F(SalesReportScreenTest, LeavingABoxCompletesDatesAndNumbers) {
    struct Case {
        int box;
        std::string typed, left;
    };
    const std::vector<Case> cases = {
        {0, "", "10-03-2025"},   {1, "5", "05-03-2025"},  {12, "31-02-2024", ""}, {13, "1-2-24", "01-02-2024"},
        {2, "123", "00000123"}, {3, "", "00000000"},
    };
    InvoiceRep f;
    ui.Open(f);
    for (const Case& c : cases) {
        ui.Type(f.Text1(c.box), c.typed);
        // Moving to another box is what triggers the completion.
        ui.Focus(f.Text1(5));
        EXPECT_EQ(f.Text1(c.box).Text(), c.left) << c.box << " " << c.typed;
    }
    // A product code: padded, upper-cased and looked up.
    ui.Type(f.Text1(8), "glass2");
    ui.Focus(f.Text1(5));
    EXPECT_EQ(f.Text1(8).Text(), "GLASS2   ");
    EXPECT_EQ(f.Label1(12).Caption(), "Glass 2mm                       ");
    // The product found stays in the shared work record, its code at characters 5 to 13.
    EXPECT_EQ(core::WorkRecord.substr(5, 9), "GLASS2   ");
    // An unknown code must clear both the label and the work record, or the earlier product would
    // still seem chosen.
    ui.Type(f.Text1(8), "NONE");
    ui.Focus(f.Text1(5));
    EXPECT_EQ(f.Label1(12).Caption(), "> All products");
    EXPECT_EQ(core::WorkRecord, "");
    // No key starts with "zz", so the label goes back to all customers.
    ui.Type(f.Text1(4), "zz");
    ui.Focus(f.Text1(5));
    EXPECT_EQ(f.Label1(16).Caption(), "All customers");
}

TEST_F(SalesReportScreenTest, CustomerTypeAheadHotKeysAndSearches) {
    // The real product search is needed here, because the test looks at the tables it opens and
    // gives back. It is taken out of the registry at the end, so other tests do not find it.
    core::RegisterScreen<products::ProdSrch>("ProdSrch");
    InvoiceRep f;
    ui.Open(f);

    // One match fills the box and moves on to "Reference".
    ui.Type(f.Text1(4), "br");
    EXPECT_EQ(f.Text1(4).Text(), "BRUSH     ");
    EXPECT_EQ(f.Label1(16).Caption(), "Brush & Easel Gallery           ");
    EXPECT_TRUE(f.Text1(5).HasFocus());

    // Three matches: Ctrl then D (past the list) does nothing, Ctrl then C picks the third.
    ui.Type(f.Text1(4), "a");
    ASSERT_TRUE(f.List2(0).Visible());
    ASSERT_EQ(f.List2(0).ListCount(), 3);
    // The choice takes two steps, Ctrl alone and then a letter for the line: A is the first, so D
    // would be the fourth of three. After the failed try the Ctrl step is done again.
    ui.PressKey(ui::vbKeyControl, ui::vbCtrlMask);
    ui.PressKey(ui::vbKeyD, ui::vbCtrlMask);
    EXPECT_TRUE(f.List2(0).Visible());
    EXPECT_EQ(f.Text1(4).Text(), "a");
    ui.PressKey(ui::vbKeyControl, ui::vbCtrlMask);
    ui.PressKey(ui::vbKeyC, ui::vbCtrlMask);
    EXPECT_FALSE(f.List2(0).Visible());
    EXPECT_EQ(f.Text1(4).Text(), "ADAMS     ");
    EXPECT_EQ(f.Label1(16).Caption(), "Adams Art                       ");
    EXPECT_TRUE(f.Text1(5).HasFocus());

    // F3 without a pick changes nothing; with one, its key is taken.
    ui.ExpectModal("CustSrch", [](ui::Form& search) { search.Unload(); });
    ui.PressKey(ui::vbKeyF3);
    EXPECT_EQ(f.Text1(4).Text(), "ADAMS     ");
    // The search hands back a customer code, 000001, but the box receives that customer's search
    // key, ACME, padded to ten characters.
    ui.ExpectModal("CustSrch", [](ui::Form& search) {
        core::PickedCode = "000001";
        search.Unload();
    });
    ui.PressKey(ui::vbKeyF3);
    ui.VerifyAllShown();
    EXPECT_EQ(f.Text1(4).Text(), "ACME      ");
    EXPECT_EQ(f.Label1(16).Caption(), "Acme Framing                    ");
    EXPECT_TRUE(f.Text1(5).HasFocus());

    // F4: the product search opens its own tables and gives this screen's back.
    table::Data4* products = core::Slot(2);
    // The table pointers are noted before the search opens, so that they can be compared
    // afterwards.
    table::Data4* delivery = core::Slot(3);
    table::Data4* more = core::Slot(16);
    // The caller number is checked inside the dialog, while the search is open.
    ui.ExpectModal("ProdSrch", [](ui::Form& search) {
        EXPECT_EQ(core::ProdSrchCaller, 0);
        search.Unload();
    });
    ui.PressKey(ui::vbKeyF4);
    ui.VerifyAllShown();
    EXPECT_EQ(core::Slot(2), products);
    EXPECT_EQ(core::Slot(3), delivery);
    EXPECT_EQ(core::Slot(16), more);
    // The same pointer alone would not show that the table is still usable, so a record is looked
    // up by its key, padded to nine characters.
    EXPECT_EQ(core::FindRecord("OAK-20   ", 2), 0);
    core::RegisterScreen("ProdSrch", nullptr);

    // The product list: a click takes the line's code and moves to "&Produce Report".
    ui.Type(f.Text1(8), "");
    // Only OAK-20 starts with "o", so one letter completes the box.
    ui.Type(f.Text1(8), "o");
    EXPECT_EQ(f.Text1(8).Text(), "OAK-20   ");
    EXPECT_TRUE(f.Command1.HasFocus());
}

TEST_F(SalesReportScreenTest, EnterMovesThroughTheBoxes) {
    InvoiceRep f;
    ui.Open(f);
    // Pairs of box and next box, picked from the screen's tab chain.
    const std::vector<std::pair<int, int>> moves = {{0, 1}, {3, 4}, {7, 8}, {12, 13}};
    for (const auto& [from, to] : moves) {
        ui.Focus(f.Text1(from));
        ui.PressKey(ui::vbKeyReturn);
        EXPECT_TRUE(f.Text1(to).HasFocus()) << from;
    }
    // Boxes 8 and 13 end their chains, so Enter goes on to the report button.
    for (int box : {8, 13}) {
        ui.Focus(f.Text1(box));
        ui.PressKey(ui::vbKeyReturn);
        EXPECT_TRUE(f.Command1.HasFocus()) << box;
    }
    ui.Click(f.Command3);
    QuoteRep q;
    ui.Open(q);
    ui.Focus(q.Text1(6));
    ui.PressKey(ui::vbKeyReturn);
    // On the quote screen the department box, 7, is the last one, whereas on the invoice screen it
    // leads on to 8.
    EXPECT_TRUE(q.Text1(7).HasFocus());
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(q.Command1.HasFocus());
}

TEST_F(SalesReportScreenTest, NoClosingDuringARunAndTheDisplayShowsTheScreensReport) {
    InvoiceRep f;
    ui.Open(f);
    core::Busy = 1;
    ui.CloseWindow(f);
    EXPECT_TRUE(f.IsLoaded());
    // Closing during a run does not unload the form but changes the busy mark from 1 to -1.
    EXPECT_EQ(core::Busy, -1);
    ui.Click(f.Command2); // nothing while a run goes on
    // Stands for the end of the run; from then on the window closes as usual.
    core::Busy = 0;
    ui.CloseWindow(f);
    EXPECT_FALSE(f.IsLoaded());

    // The menu leaves report 3 for the quote screen; the display shows report 2.
    core::ReportNumber = 3;
    QuoteRep q;
    ui.Open(q);
    // No report has been made yet, so the message comes first, and the display opens after it.
    ui.ExpectMsgBox("You must produce a report before it can be printed!!");
    ui.ExpectModal("RepShow2", [](ui::Form& viewer) {
        // Checked while the viewer is open: the screen has put its own report number in place of
        // the menu's 3.
        EXPECT_EQ(core::ReportNumber, 2);
        viewer.Unload();
    });
    ui.Click(q.Command2);
    ui.VerifyAllShown();
    // This option sends the same button to the "Printing" dialog instead of the display.
    ui.Click(q.Option1(1));
    ui.ExpectModal("Printing", [](ui::Form& printer) {
        printer.Unload();
    });
    ui.Click(q.Command2);
    ui.VerifyAllShown();
}

} // namespace
} // namespace salesreports_tests
