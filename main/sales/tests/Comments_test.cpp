/*
 * Drives the standard texts screen against two small tables and checks both what it shows and what
 * it leaves on disk. core::CommentsMode picks the list before the screen opens: DelivIns and
 * Comments share one table, split by a flag character, while ServDes has its own. A pick copies
 * the entry into the text boxes and, once confirmed, sets EditLineIndex to its record number; Save
 * then rewrites that record, or adds one while the index is 0. Message boxes are queued on the
 * driver before the action that raises them, and VerifyAllShown checks that they appeared.
 */
#include "main/sales/screens/Comments.h"

#include <gtest/gtest.h>

#include "core/record_merge.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "core/tests/within_update.h"
#include "core/update_lock.h"
#include "main/sales/screens/screens.h"
#include "platform/ui/testing/line_list_checks.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "records/standard_texts.h"
#include "sales_fixture.h"

namespace sales_tests {
namespace {

using namespace sales;

using ui::testing::UiDriver;

// Builds a stored DelivIns record of 112 characters: the blank that marks a live record, the flag,
// then two lines padded to 55 each. A deleted record has '*' in place of the first blank.
std::string Text(char flag, const std::string& line1, const std::string& line2 = "") {
    return std::string(" ") + flag + core::PadRight(line1, 55) + core::PadRight(line2, 55);
}

// The standard texts screen over fixture DelivIns and ServDes tables, opened as the main menu
// opens it.
class CommentsTest : public SalesTest {
  protected:
    void SetUp() override {
        SalesTest::SetUp();
        // Record numbers follow this order from 1, and the tests rely on them. Flag '1' puts an
        // entry in the Comments list, '0' in the delivery instructions. Sorted, the Comments list
        // runs records 3, 1, 4, so mixing up list positions and table positions shows in the
        // results.
        MakeTable(records::DelivIns, {
                                         Text('1', "Prices valid for 30 days from the quote date - A"),
                                         Text('0', "Deliver to the rear loading dock"),
                                         Text('1', "Framing turnaround is 10 working days"),
                                         Text('1', "Prices valid for 30 days from the quote date - B", "second"),
                                     });
        // One line per record and no flag character. The list sorts these as record 2, then record
        // 1.
        MakeTable(records::ServDes, {" Hanging on site", " Delivery within metro area"});
        sales::RegisterScreens();
    }
    void TearDown() override {
        // The screen registry and CommentsMode are global and outlive the fixture, so both are
        // emptied here for the next test.
        core::RegisterScreen("Comments", nullptr);
        core::CommentsMode.clear();
        SalesTest::TearDown();
    }
    // The item texts without their record numbers, and the numbers.
    static std::vector<std::string> Items(const Comments& f) {
        std::vector<std::string> items;
        for (int i = 0; i < f.List1.ListCount(); ++i)
            items.push_back(f.List1.List(i));
        return items;
    }
    UiDriver ui;
};

// The expected first lines stand in sorted order, not table order. They also show the flag at
// work: of the four DelivIns records, one is listed as a delivery instruction and three as
// comments.
TEST_F(CommentsTest, EachModeOpensItsListFromTheMenusName) {
    struct Case {
        const char* mode;
        const char* caption;
        const char* title;
        std::vector<std::string> firstLines;
        bool secondLine;
    } cases[] = {
        {"DelivIns", "Delivery Instructions", "Delivery Ins", {"Deliver to the rear loading dock"}, true},
        {"Comments", "Comments", "Comments",
         {"Framing turnaround is 10 working days", "Prices valid for 30 days from the quote date - A",
          "Prices valid for 30 days from the quote date - B"},
         true},
        {"ServDes", "Services ", "Service Description", {"Delivery within metro area", "Hanging on site"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        core::CommentsMode = c.mode;
        // The handler is queued before OpenScreen, because the screen is shown modally inside that
        // call. The Escape at the handler's end closes the screen, which lets OpenScreen return.
        ui.ExpectModal("Comments", [&](ui::Form& form) {
            auto& f = static_cast<Comments&>(form);
            EXPECT_EQ(f.Caption(), c.caption);
            EXPECT_EQ(f.Label1(0).Caption(), c.title);
            EXPECT_EQ(f.Text1(1).Visible(), c.secondLine);
            EXPECT_EQ(f.Label1(3).Visible(), c.secondLine);
            std::vector<std::string> firstLines;
            for (const std::string& item : Items(f)) {
                // The record number starts at character 114.
                EXPECT_EQ(item.substr(110, 3), "   ");
                // Record numbers count from 1. A 0 here could not be told from EditLineIndex 0,
                // which stands for no entry chosen.
                EXPECT_GT(core::NumericValue(item.substr(113)), 0);
                firstLines.push_back(core::TrimRight(item.substr(0, 55)));
            }
            // The first two comments agree in their first 30 characters: both stay listed.
            EXPECT_EQ(firstLines, c.firstLines);
            if (!c.secondLine) {
                // A service has no second line, yet its 55 columns stay in the item as blanks, so
                // the record number sits at the same offset in each mode.
                EXPECT_EQ(Items(f)[0].substr(55, 55), std::string(55, ' '));
            }
            ui.PressKey(ui::vbKeyEscape);
        });
        core::OpenScreen("Comments");
        ui.VerifyAllShown();
        EXPECT_EQ(core::DataHandles[3], nullptr) << "every table closes with the screen";
    }
}

// The steps run on one form because each starts from the chosen record and the box texts that the
// step before it left.
TEST_F(CommentsTest, AnEntryIsChangedInPlaceDeletedAndBroughtBackBySave) {
    core::CommentsMode = "Comments";
    Comments f;
    ui.Open(f);
    // Opening uses the mode up and sets it back to DelivIns, so the mode has to be set again
    // before another list is opened.
    EXPECT_EQ(core::CommentsMode, "DelivIns");
    ui.ExpectMsgBox("Nothing entered!");
    ui.Click(f.Command1);
    ui.ExpectMsgBox("No item has been selected to delete!");
    ui.Click(f.Command3);
    ui.VerifyAllShown();

    // Answering No chooses nothing: Save then adds a copy.
    ui.ExpectMsgBox("Modify this entry?", ui::vbNo);
    ui.Pick(f.List1, 2);
    EXPECT_EQ(f.Text1(0).Text(), "Prices valid for 30 days from the quote date - B");
    EXPECT_EQ(f.Text1(1).Text(), "second");
    // The boxes are filled even after a No; what the answer decides is whether a record number is
    // remembered for Save.
    EXPECT_EQ(f.EditLineIndex, 0);
    ui.ExpectMsgBox("Modify this entry?", ui::vbYes);
    ui.Pick(f.List1, 1);
    EXPECT_EQ(f.Text1(1).Text(), "");
    // This is the record number, not the list index. The two agree here because index 1 holds
    // record 1; picking index 0 further down gives 3.
    EXPECT_EQ(f.EditLineIndex, 1);
    ui.Type(f.Text1(1), "from the date of issue");
    ui.ExpectMsgBox("Information Saved!");
    ui.PressKey(ui::vbKeyF2);
    ui.VerifyAllShown();
    EXPECT_EQ(f.EditLineIndex, 0);
    EXPECT_EQ(f.Text1(1).Text(), "from the date of issue") << "the boxes keep their text";
    auto stored = Stored(records::DelivIns);
    ASSERT_EQ(stored.size(), 4u) << "a change rewrites its own record only";
    EXPECT_EQ(stored[0], Text('1', "Prices valid for 30 days from the quote date - A", "from the date of issue"));
    EXPECT_EQ(stored[3], Text('1', "Prices valid for 30 days from the quote date - B", "second"));

    // Delete, then Save writes the shown text back at the same record number.
    ui.ExpectMsgBox("Modify this entry?", ui::vbYes);
    ui.Pick(f.List1, 0);
    EXPECT_EQ(f.EditLineIndex, 3);
    ui.ExpectMsgBox("Are you sure you wish to delete this item?", ui::vbNo);
    ui.Click(f.Command3);
    // After a No the entry is still listed and still chosen, so the next click on delete needs no
    // new pick.
    EXPECT_EQ(f.List1.ListCount(), 3);
    ui.ExpectMsgBox("Are you sure you wish to delete this item?", ui::vbYes);
    ui.Click(f.Command3);
    ui.VerifyAllShown();
    EXPECT_EQ(f.List1.ListCount(), 2);
    // Deleting marks the record with '*' and leaves it in the table. The count therefore stays at
    // 4, and Save can write to the same number again.
    EXPECT_EQ(Stored(records::DelivIns)[2][0], '*');
    ui.ExpectMsgBox("Information Saved!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(f.List1.ListCount(), 3);
    stored = Stored(records::DelivIns);
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored[2], Text('1', "Framing turnaround is 10 working days"));
    ui.Click(f.Command2);
}

TEST_F(CommentsTest, AClickOnTheHighlightedEntryLoadsItAgain) {
    core::CommentsMode = "Comments";
    Comments f;
    ui.Open(f);
    // Two prompts are queued for the same entry, and VerifyAllShown needs both, so the second
    // click must ask again although the highlight has not moved.
    ui.ExpectMsgBox("Modify this entry?", ui::vbYes);
    ui.ExpectMsgBox("Modify this entry?", ui::vbYes);
    const ui::testing::ShownBoxes boxes = [&f] {
        return std::vector<std::string>{f.Text1(0).Text(), f.Text1(1).Text()};
    };
    // The last callback types over the second line, so a click that loads nothing cannot pass for
    // one that brought back "second".
    ui::testing::ExpectEveryClickLoads(ui, f.List1, 2, boxes,
                                       {"Prices valid for 30 days from the quote date - B", "second"},
                                       [&] { ui.Type(f.Text1(1), "typed over"); });
    ui.VerifyAllShown();
    EXPECT_EQ(f.EditLineIndex, 4);
    ui.Click(f.Command2);
}

TEST_F(CommentsTest, ServicesStoreOneLineAndEnterMovesToSave) {
    core::CommentsMode = "ServDes";
    Comments f;
    ui.Open(f);
    ui.Type(f.Text1(0), "Fitting of customer's own frame");
    // With the second line hidden, Return on the first goes straight to Save, and a further Return
    // presses it.
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Command1.HasFocus());
    ui.ExpectMsgBox("Information Saved!");
    ui.PressKey(ui::vbKeyReturn);
    ui.VerifyAllShown();
    ASSERT_EQ(f.List1.ListCount(), 3);
    // The new text is record 3 but sorts between the two fixture entries, hence index 1.
    EXPECT_EQ(f.List1.List(1), core::PadRight("Fitting of customer's own frame", 110) + "   3");
    ui.Click(f.Command2);
    const auto stored = Stored(records::ServDes);
    ASSERT_EQ(stored.size(), 3u);
    // A service record is the delete mark and one line of 55, 56 characters in all.
    EXPECT_EQ(stored[2], " " + core::PadRight("Fitting of customer's own frame", 55));
}

// A higher level means fewer rights: 1 to 3 save and delete, 4 saves but may not delete, 5 does
// neither. The table is not rebuilt inside the loop. Levels 1 to 3 each add one entry and delete
// one, leaving one listed; level 4 leaves two, so level 5 still has an entry to pick.
TEST_F(CommentsTest, SavingNeedsLevelFourAndDeletingLevelThree) {
    const char* const noAccess = "You have No Access to this function!";
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        core::UserLevel = level;
        core::CommentsMode = "DelivIns";
        Comments f;
        ui.Open(f);
        std::string before = folder.readFile("DelivIns.dbf");
        ui.Type(f.Text1(0), "Leave with the neighbour");
        ui.ExpectMsgBox(level <= 4 ? "Information Saved!" : noAccess);
        ui.Click(f.Command1);
        ui.VerifyAllShown();
        // Comparing the whole file's bytes catches a write to any record, which a count of records
        // would miss.
        EXPECT_EQ(folder.readFile("DelivIns.dbf") != before, level <= 4);

        before = folder.readFile("DelivIns.dbf");
        ui.ExpectMsgBox("Modify this entry?", ui::vbYes);
        ui.Pick(f.List1, 0);
        if (level <= 3)
            ui.ExpectMsgBox("Are you sure you wish to delete this item?", ui::vbYes);
        else
            ui.ExpectMsgBox(noAccess);
        ui.Click(f.Command3);
        ui.VerifyAllShown();
        EXPECT_EQ(folder.readFile("DelivIns.dbf") != before, level <= 3);
        ui.Click(f.Command2);
    }
    // UserLevel is global and would otherwise stay at 5, the level at which a save is refused.
    core::UserLevel = 1;
}

TEST_F(CommentsTest, AChangeInPlaceKeepsTheEntryAsAnotherDeskLeftIt) {
    core::CommentsMode = "ServDes";
    Comments f;
    ui.Open(f);
    ui.ExpectMsgBox("Modify this entry?", ui::vbYes);
    ui.Pick(f.List1, 0); // "Delivery within metro area", record 2
    ui.VerifyAllShown();
    // Another desk deletes it meanwhile: it is not written back.
    {
        // The lock has its own block so that it is released before the screen's own save below.
        core_tests::WithinUpdate lock;
        table::Code4* cb = table::code4initVB();
        table::Data4* d = table::d4open(cb, folder.prefix() + "ServDes");
        ASSERT_EQ(table::d4go(d, 2), 0);
        ASSERT_EQ(table::d4delete(d), 0);
        table::code4initUndo(cb);
    }
    ui.Type(f.Text1(0), "Delivery within the metro area");
    ui.ExpectMsgBox(core::kRecordGoneMessage);
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    const auto stored = Stored(records::ServDes);
    // Still two records: the refused save neither revived the deleted one nor added the typed text
    // as a new one.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1], "*" + core::PadRight("Delivery within metro area", 55));
    ui.Click(f.Command2);
}

// Return stops at the second line here because this list shows it; in the services list it skips
// to Save.
TEST_F(CommentsTest, TheArrowsAndEnterMoveBetweenTheLines) {
    core::CommentsMode = "DelivIns";
    Comments f;
    ui.Open(f);
    ui.Focus(f.Text1(0));
    ui.PressKey(ui::vbKeyDown);
    EXPECT_TRUE(f.Text1(1).HasFocus());
    ui.PressKey(ui::vbKeyUp);
    EXPECT_TRUE(f.Text1(0).HasFocus());
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Text1(1).HasFocus());
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Command1.HasFocus());
    ui.Click(f.Command2);
}

} // namespace
} // namespace sales_tests
