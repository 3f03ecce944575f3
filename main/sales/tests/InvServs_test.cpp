/*
 * Drives the service lines editor through its boxes, two lists and buttons, over a small table of
 * standard descriptions. A description is picked from the first list or typed, quantity and price
 * follow, and the add appends a line to the second list or replaces the one clicked before, which
 * EditLineIndex remembers. The lines travel through the shared ServiceLines, filled before the
 * form opens and read after it closes, while saved descriptions go to the table itself.
 */
#include "main/sales/screens/InvServs.h"

#include <gtest/gtest.h>

#include "core/table_access.h"
#include "main/sales/document_lines.h"
#include "platform/ui/testing/line_list_checks.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "records/standard_texts.h"
#include "sales_fixture.h"

namespace sales_tests {
namespace {

using namespace sales;

using ui::testing::UiDriver;

// The layout is 55 characters of description, 4 of quantity and 9 each of price and amount,
// without the code, price letter and cost of a product line.
const std::string kDelivery = "Delivery within metro area                                1    35.00    35.00";
const std::string kFitting = "Fitting                                                   0    20.00     0.00";
const std::string kHanging = "Hanging on site                                           2    15.50    31.00";

// The service lines editor over a ServDes table in slot 5 on its DESC tag.
class InvServsTest : public SalesTest {
  protected:
    void SetUp() override {
        SalesTest::SetUp();
        // The rows are stored in the reverse of the order the list shows, so a list read in record
        // order would fail the test. Each begins with a blank that the list does not show.
        MakeTable(records::ServDes, {" Hanging on site", " Delivery within metro area"});
        core::OpenTable("ServDes", 5, "DESC", 5);
        core::DocumentKind = 0;
        ServiceLines.assign(kServiceLinePlaces, std::string());
    }
    void TearDown() override {
        core::DocumentKind = 0;
        ServiceLines.assign(kServiceLinePlaces, std::string());
        SalesTest::TearDown();
    }
    void Enter(InvServs& f, const std::string& description, const std::string& quantity, const std::string& price) {
        ui.Type(f.Text1(0), description);
        ui.Type(f.Text1(1), quantity);
        ui.Type(f.Text1(2), price);
    }
    static std::vector<std::string> Lines() {
        return {ServiceLines.begin(), ServiceLines.begin() + LineCount(ServiceLines)};
    }
    UiDriver ui;
};

// One form goes through the whole life of a line, so each step builds on the list the last one
// left: four lines after the adds, three after the delete and four again at the end.
TEST_F(InvServsTest, LinesAreAddedReplacedByTheClickedLineAndHandedBack) {
    core::PriceLevel = 1;
    core::DocumentKind = 1;
    ServiceLines[0] = kHanging;
    InvServs f;
    ui.Open(f);
    EXPECT_EQ(f.Caption(), "Quote:  Services");
    EXPECT_EQ(f.Label1(5).Caption(), "Ex GST");
    EXPECT_EQ(f.Label1(7).Caption(), " Trade  ");
    EXPECT_EQ(f.Text1(1).Text(), "1");
    EXPECT_EQ(f.EditLineIndex, -1);
    // The standard descriptions in the order of their first 30 characters, trailing blanks kept.
    ASSERT_EQ(f.List1(0).ListCount(), 2);
    EXPECT_EQ(f.List1(0).List(0), core::PadRight("Delivery within metro area", 55));

    ui.Pick(f.List1(0), 0);
    EXPECT_EQ(f.Text1(0).Text(), core::PadRight("Delivery within metro area", 55));
    EXPECT_TRUE(f.Text1(1).HasFocus());
    ui.Type(f.Text1(2), "35");
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_EQ(f.List1(1).List(1), kDelivery);
    EXPECT_EQ(f.Text1(0).Text(), "");
    EXPECT_EQ(f.Text1(2).Text(), "");
    EXPECT_EQ(f.Text1(1).Text(), "1");
    EXPECT_TRUE(f.Text1(0).HasFocus());

    // Quantity 0 stays 0; a description of 60 characters is cut to 55.
    Enter(f, "Fitting", "0", "20");
    ui.Click(f.Command3(0));
    Enter(f, std::string(55, 'x') + "CUT!!", "1", "9.99");
    ui.Click(f.Command3(0));
    EXPECT_EQ(f.List1(1).List(2), kFitting);
    EXPECT_EQ(f.List1(1).List(3), std::string(55, 'x') + "   1     9.99     9.99");

    // A clicked line fills the boxes; the next add replaces it, the one after appends again.
    ui.Pick(f.List1(1), 0);
    EXPECT_EQ(f.EditLineIndex, 0);
    EXPECT_EQ(f.Text1(0).Text(), "Hanging on site");
    EXPECT_EQ(f.Text1(1).Text(), "2");
    EXPECT_EQ(f.Text1(2).Text(), "15.50");
    ui.Type(f.Text1(1), "3");
    ui.Click(f.Command3(0));
    // 3 x 15.50 = 46.50. The add sets the index back to -1; if it stayed at 0, the next add would
    // overwrite this line instead of appending.
    EXPECT_EQ(f.List1(1).List(0), "Hanging on site                                           3    15.50    46.50");
    EXPECT_EQ(f.EditLineIndex, -1);
    // A blank description adds nothing and leaves the boxes as they are.
    Enter(f, "   ", "4", "5");
    ui.Click(f.Command3(0));
    EXPECT_EQ(f.List1(1).ListCount(), 4);
    EXPECT_EQ(f.Text1(1).Text(), "4");

    // Delete after a click ends the edit: the next add appends.
    ui.Pick(f.List1(1), 3);
    ui.Click(f.Command3(1));
    Enter(f, "Fitting", "1", "20");
    ui.Click(f.Command3(0));
    EXPECT_EQ(f.List1(1).ListCount(), 4);
    EXPECT_EQ(f.List1(1).List(3), "Fitting                                                   1    20.00    20.00");

    ui.PressKey(ui::vbKeyEscape);
    EXPECT_FALSE(f.IsLoaded());
    // Unlike ProductLines, this array keeps its full number of places when it is handed back, the
    // unused ones empty.
    EXPECT_EQ(ServiceLines.size(), kServiceLinePlaces);
    EXPECT_EQ(Lines().size(), 4u);
    EXPECT_EQ(ServiceLines[1], kDelivery);
    EXPECT_EQ(f.EditLineIndex, 0);
}

// Of an invoice and of a quote: every click on a line loads it, the highlighted one as well, and
// a Delete leaves no line selected that the boxes do not show.
TEST_F(InvServsTest, AClickOnTheHighlightedLineLoadsItAndDeleteLeavesNoneSelected) {
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind == 0 ? "invoice" : "quote");
        core::DocumentKind = kind;
        ServiceLines.assign(kServiceLinePlaces, std::string());
        ServiceLines[0] = kHanging;
        ServiceLines[1] = kDelivery;
        ServiceLines[2] = kFitting;
        InvServs f;
        ui.Open(f);
        const ui::testing::ShownBoxes boxes = [&f] {
            return std::vector<std::string>{f.Text1(0).Text(), f.Text1(1).Text(), f.Text1(2).Text()};
        };
        const std::vector<std::string> hanging{"Hanging on site", "2", "15.50"};
        ui::testing::ExpectEveryClickLoads(ui, f.List1(1), 0, boxes, hanging,
                                           [&] { ui.Type(f.Text1(1), "7"); });
        // Replaced by an add, it stays highlighted: a click on it loads it for the next add.
        ui::testing::ExpectEveryClickLoads(ui, f.List1(1), 0, boxes, hanging,
                                           [&] { ui.Click(f.Command3(0)); });
        // An add ends the edit with -1, so it is the click after it that has set the index to 0
        // again.
        EXPECT_EQ(f.EditLineIndex, 0);

        ui::testing::ExpectDeleteLeavesNoneSelected(ui, f.List1(1), f.Command3(1));
        ui.PressKey(ui::vbKeyEscape);
        EXPECT_EQ(Lines(), (std::vector<std::string>{kDelivery, kFitting}));
    }
}

// The list holds 100 lines at most: a new one is refused, but a clicked one can still be replaced.
// A refusal for the amount keeps the boxes and the edit, so the quantity 2 typed before the second
// such message is still in the line that the last try writes to row 99.
TEST_F(InvServsTest, AmountsThatDoNotFitAndTheHundredAndFirstLineAreRefused) {
    for (int i = 0; i < 100; ++i)
        ServiceLines[static_cast<size_t>(i)] = kFitting;
    InvServs f;
    ui.Open(f);
    Enter(f, "Fitting", "1", "20");
    ui.ExpectMsgBox("Too many lines!");
    ui.Click(f.Command3(0));
    ui.VerifyAllShown();
    // Replacing a line of the full list still works; amounts are checked first.
    ui.Pick(f.List1(1), 99);
    ui.Type(f.Text1(2), "100000");
    ui.ExpectMsgBox("Amount too large!");
    ui.Click(f.Command3(0));
    ui.VerifyAllShown();
    // The price -5000.00 fits, but 2 x -5000 = -10000.00 takes nine characters, so the amount is
    // checked as well as the price.
    ui.Type(f.Text1(1), "2");
    ui.Type(f.Text1(2), "-5000");
    ui.ExpectMsgBox("Amount too large!"); // -10000.00 would lose a digit
    ui.Click(f.Command3(0));
    ui.VerifyAllShown();
    // Text that is not a number counts as 0, so the add passes with price and amount at 0.00.
    ui.Type(f.Text1(2), "abc");
    ui.Click(f.Command3(0));
    EXPECT_EQ(f.List1(1).List(99), "Fitting                                                   2     0.00     0.00");
    ui.Click(f.Command2);
    EXPECT_EQ(LineCount(ServiceLines), 100);
    EXPECT_EQ(ServiceLines.size(), kServiceLinePlaces);
}

// Saving does not look for duplicates: the button and F2 each store the same text, which makes 2 +
// 2 = 4 records.
TEST_F(InvServsTest, SaveServiceAddsTheTypedDescriptionEveryTime) {
    InvServs f;
    ui.Open(f);
    EXPECT_EQ(f.Caption(), "Invoice Services");
    EXPECT_EQ(f.Label1(7).Caption(), " W'sale ");
    ui.Type(f.Text1(0), "  ");
    ui.ExpectMsgBox("Nothing to Save!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    // The two leading blanks are dropped before saving, and the record then gets a single blank of
    // its own in front of the description.
    ui.Type(f.Text1(0), "  Assembly of " + std::string(60, 'z'));
    ui.Click(f.Command1);
    ui.PressKey(ui::vbKeyF2);
    ASSERT_EQ(f.List1(0).ListCount(), 4);
    EXPECT_EQ(f.List1(0).List(0), f.List1(0).List(1));
    EXPECT_EQ(f.List1(0).List(0), core::PadRight("Assembly of " + std::string(60, 'z'), 55));
    ui.Click(f.Command2);
    const auto stored = Stored(records::ServDes);
    ASSERT_EQ(stored.size(), 4u);
    // The new record is last in the table, in the order of storing, though it comes first in the
    // sorted list.
    EXPECT_EQ(stored[3], " " + core::PadRight("Assembly of " + std::string(60, 'z'), 55));
}

TEST_F(InvServsTest, SaveServiceNeedsALevelThatMaySave) {
    InvServs f;
    ui.Open(f);
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        core::UserLevel = level;
        // Counted anew in each round, since levels 1 to 4 each add a record of the same text.
        const size_t before = Stored(records::ServDes).size();
        ui.Type(f.Text1(0), "Hanging");
        if (level == 5) ui.ExpectMsgBox("You have No Access to this function!");
        ui.Click(f.Command1);
        ui.VerifyAllShown();
        EXPECT_EQ(Stored(records::ServDes).size(), level <= 4 ? before + 1 : before);
    }
    // The level is global, so it goes back to 1 for whatever runs next.
    core::UserLevel = 1;
    ui.Click(f.Command2);
}

} // namespace
} // namespace sales_tests
