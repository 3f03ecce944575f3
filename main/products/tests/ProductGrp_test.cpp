/*
 * Checks the upkeep of product groups, mostly through the form and once by calling
 * SaveProductGroup directly: numbering, saving, refusals, batch changes, moving about and
 * deleting. Tests write the tables, act, and compare stored rows or whole files with what they
 * expect. Expected message boxes are queued before the click or key that raises them, and
 * VerifyAllShown then confirms that they appeared. The update lock must be free again after a
 * test, which the teardown checks.
 */
#include "main/products/screens/ProductGrp.h"

#include "main/products/screens/ProdSrch.h"

#include "core/formats.h"
#include "core/record_merge.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "main/products/product_groups.h"
#include "main/products/product_slots.h"
#include "platform/table/table.h"
#include "platform/ui/testing/ui_driver.h"
#include "products_fixture.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"

namespace products_tests {
namespace {

using products::ProductGrp;
using ui::testing::UiDriver;

// Takes the number as an integer and pads it to the stored form, so 7 becomes "   7". The fixed
// markups of 20 and 50 are the values later tests expect to find in untouched fields.
std::string Group(int number, const std::string& description, const std::string& reserved = "") {
    return Row(records::ProdGrp, {{"GROUPNUM", core::RightAlignNum(std::to_string(number), 4)},
                                  {"DESCRIPTN", description},
                                  {"TRMARKUP", "20"},
                                  {"WSMARKUP", "50"},
                                  {"RESERVED", reserved}});
}

// Stock and on-order are not zero, so a batch that clears them makes a visible change. "keepme"
// sits in a field no batch should touch. The group must come already padded to four characters.
std::string Product(const std::string& group, const std::string& code) {
    return Row(records::Product, {{"GROUP", group},
                                  {"CODE", code},
                                  {"DESCRIPTIN", "Product " + code},
                                  {"CURSTOCK", "   12.00"},
                                  {"ONORDER", "    5.00"},
                                  {"UNITCOST", "    3.00"},
                                  {"COSTTYPE", "0"},
                                  {"U_CURYEAR", "keepme"}});
}

class ProductGroupsTest : public ProductsTest {
  protected:
    // Files the three tables under the test folder. Prodmore gets no rows; it only has to exist.
    void MakeTables(const std::vector<std::string>& groups, const std::vector<std::string>& products = {}) {
        MakeIndexedTable(records::ProdGrp, groups);
        MakeIndexedTable(records::Product, products);
        MakeIndexedTable(records::Prodmore);
    }
    // The tables as the screen opens them.
    void OpenTables() {
        // Needed just by tests that call SaveProductGroup without a form. Product is opened in
        // group order and ProdGrp in number order.
        core::OpenTable("Product", products::kProductSlot, "GROUP", products::kGroupTagSlot);
        core::OpenTable("ProdGrp", products::kProdGrpSlot, "GROUPNUM", products::kGroupNumTagSlot);
    }
    void TearDown() override {
        // Runs after each test, even one that stopped at a failed ASSERT, so no path through the
        // form can leave the lock file open unnoticed.
        EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile)) << "the update lock was left held";
        ProductsTest::TearDown();
    }
    UiDriver ui;
};

// An empty number, blanks and a zero all ask for the lowest number not in use.
TEST_F(ProductGroupsTest, ABlankNumberTakesTheFirstFreeOne) {
    for (const char* blank : {"", "    ", "   0"}) {
        SCOPED_TRACE(blank);
        // The tables of the previous round are still open here and must be closed before their
        // files are made again.
        core::CloseAllTables();
        MakeTables({Group(1, "One"), Group(2, "Two"), Group(4, "Four")});
        OpenTables();
        // Groups 1, 2 and 4 leave 3 as the first gap. The texts are the description, the two
        // markups and the two commissions, in the order of the fields checked below.
        const auto saved = products::SaveProductGroup(blank, {"Three", "10", "20", "1", "2"});
        EXPECT_EQ(saved.number, "   3");
        const auto rows = Stored(records::ProdGrp);
        ASSERT_EQ(rows.size(), 4u);
        // The new group is appended as the fourth row; only the index puts it between 2 and 4.
        EXPECT_EQ(rows[3], Row(records::ProdGrp, {{"GROUPNUM", "   3"},
                                                  {"DESCRIPTN", "Three"},
                                                  {"TRMARKUP", "10"},
                                                  {"WSMARKUP", "20"},
                                                  {"TRCOMM", "1"},
                                                  {"WSCOMM", "2"}}));
        // Now 1 to 4 are taken, so the next free number is 5, and empty markups and commissions
        // are accepted.
        EXPECT_EQ(products::SaveProductGroup(blank, {"Five", "", "", "", ""}).number, "   5");
    }
}

TEST_F(ProductGroupsTest, NoFreeNumberWritesNothing) {
    std::vector<std::string> all;
    // 9999 is the largest number that fits the four characters of the field, so this leaves none
    // free.
    for (int n = 1; n <= 9999; ++n)
        all.push_back(Group(n, "Group " + std::to_string(n)));
    MakeTables(all);
    const std::string before = folder.readFile("ProdGrp.dbf");
    ProductGrp f;
    ui.Open(f);
    // The number box stays empty, which makes the save look for a free number.
    ui.Type(f.Text1(1), "One too many");
    ui.ExpectMsgBox("No numbers available!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
    EXPECT_EQ(folder.readFile("ProdGrp.dbf"), before);
}

// The checks all run and the last one that fails supplies the message. At level 3 an empty
// description gives "Need Description!" and not the access message, and a used group at level 2
// gives the linked products message and not "No Authority!".
TEST_F(ProductGroupsTest, RefusalsShowTheLastFailingCheckAndChangeNothing) {
    MakeTables({Group(3, "Unused"), Group(7, "Mouldings")}, {Product("   7", "MOULD-1")});
    struct Case {
        const char* name;
        // A higher level has fewer rights: 3 may neither save nor run a batch, 2 may run a batch
        // but not delete, and 1 may delete.
        int level;
        std::string number, description;
        // A pointer to the button member lets one loop click different buttons. Null means the
        // case clicks Command6 with the batch index instead.
        ui::CommandButton ProductGrp::*button;
        int batch; // for the batch buttons
        std::string message;
    } cases[] = {
        {"level 3 with an empty description", 3, "12", "", &ProductGrp::Command1, -1, "Need Description!"},
        {"level 3 with a description", 3, "12", "Glass", &ProductGrp::Command1, -1,
         "You have No Access to this function!"},
        {"a negative number with an empty description", 1, "-5", "", &ProductGrp::Command1, -1, "Need Description!"},
        {"a negative number", 1, "-5", "Glass", &ProductGrp::Command1, -1, "Invalid Group Number!"},
        {"level 2 deletes an unused group", 2, "3", "", &ProductGrp::Command3, -1, "No Authority!"},
        {"level 2 deletes a used group", 2, "7", "", &ProductGrp::Command3, -1,
         "There are products linked with this Group!"},
        {"a used group", 1, "7", "", &ProductGrp::Command3, -1, "There are products linked with this Group!"},
        {"an unknown group", 1, "9", "", &ProductGrp::Command3, -1, "Group does not exist!"},
        {"level 3 batch", 3, "7", "", nullptr, 3, "You have No Access to this function!"},
        {"batch on an unknown group", 2, "9", "", nullptr, 0, "No valid Product group entered!"},
    };
    // Whole files are kept, so an appended row, a deletion mark or a changed field would all show
    // in the comparison after the loop.
    const std::string groupsBefore = folder.readFile("ProdGrp.dbf");
    const std::string productsBefore = folder.readFile("Product.dbf");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        core::UserLevel = c.level;
        ProductGrp f;
        ui.Open(f);
        ui.Type(f.Text1(0), c.number);
        ui.Type(f.Text1(1), c.description);
        ui.ExpectMsgBox(c.message);
        if (c.button) {
            ui.Click(f.*(c.button));
        } else {
            ui.Click(f.Command6(c.batch));
        }
        ui.VerifyAllShown();
        // Closes this case's form so that the next case starts with empty boxes and its own user
        // level.
        f.Unload();
    }
    EXPECT_EQ(folder.readFile("ProdGrp.dbf"), groupsBefore);
    EXPECT_EQ(folder.readFile("Product.dbf"), productsBefore);
}

TEST_F(ProductGroupsTest, ABatchRewritesOneFieldOfTheGroupsProductsOnly) {
    struct Case {
        int batch;
        const char* question;
        const char* field;
        const char* value;
    } cases[] = {
        {0, "About to clear Stock on Order for Mouldings.   Proceed?", "ONORDER", "    0.00"},
        {1, "About to set Protected Cost Price ON for Products in Group Mouldings.   Proceed?", "COSTTYPE", "1"},
        {2, "About to set Protected Cost Price OFF for Products in Group Mouldings.   Proceed?", "COSTTYPE", "0"},
        {3, "About to reset Stock value to zero for Mouldings.   Proceed?", "CURSTOCK", "    0.00"},
    };
    // Group 7 is scattered among other groups and not filed in code order. Group 17 is there to
    // catch a match on the last digit alone.
    const std::vector<std::string> products = {Product("   8", "A-MAT"),    Product("   7", "B-OAK"),
                                               Product("  17", "C-OTHER"), Product("   7", "D-PINE"),
                                               Product("   8", "0-FIRST"), Product("   7", "E-ASH")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.batch);
        std::vector<std::string> start = products;
        // Batch 2 writes "0", which the products already hold, so they start at "1" here to make
        // the change visible.
        if (c.batch == 2)
            for (auto& p : start) records::Product.set(p, "COSTTYPE", "1");
        MakeTables({Group(7, "Mouldings"), Group(8, "Mats"), Group(17, "Other")}, start);
        // Level 2 is enough for a batch, though not for deleting a group.
        core::UserLevel = 2;
        ProductGrp f;
        ui.Open(f);
        ui.Type(f.Text1(0), "7");
        // No first: nothing changes.
        ui.ExpectMsgBox(c.question, ui::vbNo);
        ui.Click(f.Command6(c.batch));
        ui.VerifyAllShown();
        EXPECT_EQ(Stored(records::Product), start);
        // After Yes two boxes follow in order: the question and then the completion message.
        ui.ExpectMsgBox(c.question, ui::vbYes);
        ui.ExpectMsgBox("Operation Complete!");
        ui.Click(f.Command6(c.batch));
        ui.VerifyAllShown();
        f.Unload();
        // Only the one field of rows whose group is exactly "   7" is changed in the expectation.
        // Comparing full rows then shows that the other groups and the remaining fields stayed as
        // they were.
        std::vector<std::string> expected = start;
        for (auto& p : expected)
            if (records::Product.get(p, "GROUP") == "   7") records::Product.set(p, c.field, c.value);
        EXPECT_EQ(Stored(records::Product), expected);
        // The lock has to be free as soon as the batch ends, not just when the test is torn down.
        EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
    }
}

TEST_F(ProductGroupsTest, SavingAnExistingGroupRewritesItInPlace) {
    MakeTables({Group(5, "Five"), Group(12, "Glass", "leftover text"), Group(20, "Twenty")});
    ProductGrp f;
    ui.Open(f);
    ui.Type(f.Text1(0), "12");
    // Leaving the number box is what pads "12" to "  12" and loads the stored group into the other
    // boxes.
    ui.Focus(f.Text1(1));
    EXPECT_EQ(f.Text1(0).Text(), "  12");
    EXPECT_EQ(f.Text1(1).Text(), "Glass");
    EXPECT_EQ(f.Text1(3).Text(), "50");
    // Entry 0 stands for no group, so 5, 12 and 20 are entries 1, 2 and 3.
    EXPECT_EQ(f.Combo1.ListIndex(), 2);
    ui.Type(f.Text1(1), "Glass and acrylic");
    ui.Type(f.Text1(2), "35");
    ui.ExpectMsgBox("Group   12 Saved!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    const auto rows = Stored(records::ProdGrp);
    ASSERT_EQ(rows.size(), 3u);
    // The record stays in its place as row 2. RESERVED and the wholesale markup, which the test
    // never typed into, keep their stored values.
    EXPECT_EQ(rows[1], Row(records::ProdGrp, {{"GROUPNUM", "  12"},
                                              {"DESCRIPTN", "Glass and acrylic"},
                                              {"TRMARKUP", "35"},
                                              {"WSMARKUP", "50"},
                                              {"RESERVED", "leftover text"}}));
    // The entry in the list is renewed by the save and stays selected.
    EXPECT_EQ(f.Combo1.List(2), "  12 Glass and acrylic             ");
    EXPECT_EQ(f.Combo1.ListIndex(), 2);
}

// The form holds values read earlier, so a save must write only what was changed here and must
// notice that the record has gone.
TEST_F(ProductGroupsTest, ASaveKeepsAnotherDesksChangeAndDoesNotBringBackADeletedGroup) {
    MakeTables({Group(5, "Five"), Group(12, "Glass")});
    ProductGrp f;
    ui.Open(f);
    ui.Type(f.Text1(0), "12");
    ui.Focus(f.Text1(1));
    // Another desk raises the wholesale markup meanwhile.
    ASSERT_EQ(SetElsewhere(records::ProdGrp, 2, "WSMARKUP", "70"), 0);
    ui.Type(f.Text1(1), "Glass and acrylic");
    ui.ExpectMsgBox("Group   12 Saved!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    // The description comes from this form and the 70 from the other desk. The form had loaded 50,
    // and writing that back would have undone the other change.
    EXPECT_EQ(Stored(records::ProdGrp)[1], Row(records::ProdGrp, {{"GROUPNUM", "  12"},
                                                                  {"DESCRIPTN", "Glass and acrylic"},
                                                                  {"TRMARKUP", "20"},
                                                                  {"WSMARKUP", "70"}}));

    // Deleted at another desk while shown here: not written again.
    ASSERT_EQ(DeleteElsewhere(records::ProdGrp, 2), 0);
    ui.Type(f.Text1(2), "40");
    ui.ExpectMsgBox(core::kRecordGoneMessage);
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    // A deleted row stays in the file with its mark, so two rows are still read. A third row or a
    // cleared mark would mean the group had been brought back.
    EXPECT_EQ(Stored(records::ProdGrp).size(), 2u);
    EXPECT_EQ(Stored(records::ProdGrp)[1][0], '*');
}

// Follows one group through the form by keyboard: entering it, saving it, searching products from
// it and listing its products.
TEST_F(ProductGroupsTest, ANewGroupThenTheSearchAndTheGroupsProducts) {
    // Group 12 is filed with Z before B and with a row of group 7 between them, and group 13
    // follows directly in number. The list at the end must pick out just the two and sort them.
    MakeTables({Group(7, "Mouldings")}, {Product("  12", "Z-GLASS"), Product("   7", "A-OAK"), Product("  12", "B-GLASS"),
                                         Product("  13", "A-OTHER")});
    ProductGrp f;
    ui.Open(f);
    EXPECT_EQ(f.Combo1.ListIndex(), 0);
    ui.Type(f.Text1(0), "12");
    ui.PressKey(ui::vbKeyReturn); // leaves the box: an unknown number keeps empty fields
    EXPECT_TRUE(f.Text1(1).HasFocus());
    EXPECT_EQ(f.Text1(0).Text(), "  12");
    EXPECT_EQ(f.Text1(1).Text(), "");
    ui.Type(f.Text1(1), "Glass");
    for (int i = 2; i <= 5; ++i) {
        ui.PressKey(ui::vbKeyDown);
        EXPECT_TRUE(f.Text1(i).HasFocus());
        // Box i receives the digit i, so a value stored in the wrong field would show: box 2 must
        // end up as TRMARKUP "2" and box 5 as WSCOMM "5".
        ui.TypeKeys(std::to_string(i));
    }
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Command1.HasFocus());
    ui.ExpectMsgBox("Group   12 Saved!");
    // The first Enter only moved the focus to the save button; this one presses it.
    ui.PressKey(ui::vbKeyReturn);
    ui.VerifyAllShown();
    EXPECT_EQ(Stored(records::ProdGrp).back(), Row(records::ProdGrp, {{"GROUPNUM", "  12"},
                                                                       {"DESCRIPTN", "Glass"},
                                                                       {"TRMARKUP", "2"},
                                                                       {"WSMARKUP", "3"},
                                                                       {"TRCOMM", "4"},
                                                                       {"WSCOMM", "5"}}));
    // The search, run in code order, leaves the product table as the group screen needs it.
    ui.ExpectModal("ProdSrch", [&](ui::Form& search) {
        auto& s = dynamic_cast<products::ProdSrch&>(search);
        EXPECT_EQ(s.Combo1.ListIndex(), 2);
        ui.Click(s.Command2);
        // The empty code prefix ignores the chosen group and lists all four products.
        EXPECT_EQ(s.List2.ListCount(), 4);
        s.Unload();
    });
    ui.PressKey(ui::vbKeyF4);
    ui.VerifyAllShown();
    // The search has just used the product table in code order. Listing a group needs group order
    // again, or products of group 12 would be missed or others shown.
    ui.Click(f.Command7);
    EXPECT_EQ(f.Label1(11).Caption(), "  12");
    ASSERT_EQ(f.List1.ListCount(), 2);
    EXPECT_EQ(f.List1.List(0), "B-GLASS   Product B-GLASS                 ");
    EXPECT_EQ(f.List1.List(1), "Z-GLASS   Product Z-GLASS                 ");
}

TEST_F(ProductGroupsTest, MovingThroughTheGroupsAndDeletingOne) {
    MakeTables({Group(20, "Twenty"), Group(5, "Five"), Group(9, "Nine")});
    ProductGrp f;
    ui.Open(f);
    struct Step {
        // Command5 goes to the first group with 0, the last with 1, the next with 2 and the
        // previous with 3. Next on 20 and previous on 5 stay where they are.
        int button;
        const char* number;
        int entry;
    } steps[] = {{0, "   5", 1}, {2, "   9", 2}, {1, "  20", 3}, {2, "  20", 3}, {3, "   9", 2}, {3, "   5", 1},
                 {3, "   5", 1}};
    for (const auto& s : steps) {
        ui.Click(f.Command5(s.button));
        EXPECT_EQ(f.Text1(0).Text(), s.number) << s.button;
        EXPECT_EQ(f.Combo1.ListIndex(), s.entry) << s.button;
    }
    // Picking an entry loads its group just as the buttons do; Command2 then empties the form
    // again.
    ui.Pick(f.Combo1, 3);
    EXPECT_EQ(f.Text1(1).Text(), "Twenty");
    ui.Click(f.Command2);
    EXPECT_EQ(f.Text1(0).Text(), "");
    EXPECT_EQ(f.Combo1.ListIndex(), 0);

    ui.Type(f.Text1(0), "9");
    ui.Focus(f.Text1(1)); // the number is right-aligned as the box is left
    ui.ExpectMsgBox("Proceed to Delete?", ui::vbNo);
    ui.PressKey(ui::vbKeyF2);
    ui.VerifyAllShown();
    // Rows come in filing order, so index 2 is group 9, and a blank first byte means it is still
    // live after the No.
    EXPECT_EQ(Stored(records::ProdGrp)[2][0], ' ');
    ui.ExpectMsgBox("Proceed to Delete?", ui::vbYes);
    ui.ExpectMsgBox("Group deleted!");
    ui.PressKey(ui::vbKeyF2);
    ui.VerifyAllShown();
    EXPECT_EQ(Stored(records::ProdGrp)[2][0], '*');
    // What remains is the entry for no group and groups 5 and 20. The form moves on to group 5, so
    // it does not keep showing the deleted one.
    ASSERT_EQ(f.Combo1.ListCount(), 3);
    EXPECT_EQ(f.Text1(0).Text(), "   5");
    ui.PressKey(ui::vbKeyEscape);
    EXPECT_FALSE(f.IsLoaded());
    // Closing the form must return the caller flag to 0, or a search opened later would expect
    // tables in slots that are now empty.
    EXPECT_EQ(core::ProdSrchCaller, 0);
    EXPECT_EQ(core::DataHandles[products::kProductSlot], nullptr);
}

} // namespace
} // namespace products_tests
