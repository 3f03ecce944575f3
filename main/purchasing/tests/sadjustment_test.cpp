/*
 * Drives the supplier adjustment screen as a user would, by typing, picking and pressing keys, and
 * checks both what it shows and what its saves and deletes store. The screen opens its own tables,
 * so the fixture's OpenTables is not called here. The tests cover how the boxes fill one another,
 * the return from the search screens, and a layout that holds still during a look-up.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "core/adjustments.h"
#include "core/formats.h"
#include "core/ledger_posting.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "core/tests/genled_fixture.h"
#include "main/products/screens/ProdSrch.h"
#include "main/purchasing/screens/SAdjust.h"
#include "main/purchasing/screens/SuppSrch.h"
#include "main/purchasing/sadjustment_save.h"
#include "platform/ui/testing/ui_driver.h"
#include "sadjustment_fixture.h"
#include "records/config1.h"
#include "records/genled.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/sadjust.h"

namespace {

class SupplierAdjustments : public purchasing_tests::SupplierAdjustmentsTest {
  protected:
    ui::testing::UiDriver ui;
};

TEST_F(SupplierAdjustments, TheScreenMovesTheAccountWithTheTypeAndWorksOutTheGst) {
    purchasing::SAdjust f;
    ui.Open(f);
    EXPECT_EQ(f.Caption(), "Supplier Adjustments    <F3>  Supplier Search     <F4> Product");
    EXPECT_EQ(f.Combo1(2).Text().substr(0, 4), "5020");
    // Shows the number the next save will use, one above the stored counter of 20.
    EXPECT_EQ(f.Label1(20).Caption(), "00000021");
    // Picking the opening balance type fills in the details and moves the account to 1010. Going
    // back restores the account but leaves the details, which might by then be the user's own
    // words.
    ui.Pick(f.Combo1(0), 1);
    EXPECT_EQ(f.Text1(5).Text(), "Opening Balance");
    EXPECT_EQ(f.Combo1(2).Text().substr(0, 4), "1010");
    ui.Pick(f.Combo1(0), 0);
    EXPECT_EQ(f.Combo1(2).Text().substr(0, 4), "5020");
    EXPECT_EQ(f.Text1(5).Text(), "Opening Balance") << "the details stay";

    // The search key is found although typed in lower case. The list threshold of 9 keeps the pick
    // list shut, so moving on to the date box does the look-up.
    ui.Type(f.Text1(0), "acme");
    ui.Type(f.Text1(1), "10-12-2026");
    EXPECT_EQ(f.Label1(12).Caption(), "000101");
    ui.Type(f.Text1(3), "-110");
    // Leaving the amount box works out the GST contained in the amount, one eleventh: -110 / 11 =
    // -10.00.
    ui.Focus(f.Text1(5));
    EXPECT_EQ(f.Text1(4).Text(), "-10.00");
    // A negative amount is put in the oldest bucket. The positive 55 in the next test, with the
    // same date, goes to CURRENT.
    EXPECT_EQ(f.Combo1(1).ListIndex(), 3) << "90+ Days";
    ui.ExpectMsgBox("Adjustment recorded");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    // The credit posts -110 - (-10) = -100. After the save the screen drops the supplier and shows
    // the next number.
    EXPECT_EQ(Cell("5020"), -100);
    EXPECT_EQ(f.Label1(14).Caption(), "Not selected");
    EXPECT_EQ(f.Label1(20).Caption(), "00000022");
}

// Ctrl and a letter picks from the type-ahead list; F3's supplier search and F4's product search
// come back to the screen's own tables, so a save and a delete after them work as before.
TEST_F(SupplierAdjustments, ThePickListAndTheSearchesLeaveTheScreenWorking) {
    // Replaces the fixture's supplier table with two whose keys start with "AC", so that a single
    // "A" lists both.
    Make(records::Supplier,
         {purchasing_tests::SupplierRow("000101", "ACME", {{"NAME", "Acme Mouldings"}, {"CURRENT", Money(40)}}),
          purchasing_tests::SupplierRow("000102", "ACORN", {{"NAME", "Acorn Glass"}})});
    Make(records::Product);
    Make(records::ProdGrp);
    Make(records::Prodmore);
    core::RegisterScreen<purchasing::SuppSrch>("SuppSrch");
    core::RegisterScreen<products::ProdSrch>("ProdSrch");
    // Lowered from the fixture's 9 so that one letter opens the list.
    records::BusinessDetails.set(core::ConfigRecord1, "CustomerListAfter", "1");
    purchasing::SAdjust f;
    ui.Open(f);
    ui.Type(f.Text1(0), "A");
    ASSERT_TRUE(f.List1.Visible());
    ASSERT_EQ(f.List1.ListCount(), 2);
    ui.PressKey(ui::vbKeyControl, ui::vbCtrlMask);
    // The letter stands for the row's place in the list: B takes the second, ACORN.
    ui.PressKey(ui::vbKeyB, ui::vbCtrlMask);
    EXPECT_FALSE(f.List1.Visible());
    EXPECT_EQ(f.Label1(12).Caption(), "000102");
    EXPECT_EQ(f.Label1(14).Caption(), core::PadRight("Acorn Glass", 30));
    EXPECT_TRUE(f.Text1(1).HasFocus());

    // The handler must be registered before F3 is pressed, because it runs while the search is
    // open. Its pick replaces the ACORN chosen just before.
    ui.ExpectModal("SuppSrch", [this](ui::Form& form) {
        auto& search = static_cast<purchasing::SuppSrch&>(form);
        ui.Type(search.Text1(0), "mouldings");
        ui.Click(search.Command2);
        ASSERT_EQ(search.List2.ListCount(), 1);
        ui.Pick(search.List2, 0);
    });
    ui.PressKey(ui::vbKeyF3);
    ui.VerifyAllShown();
    EXPECT_EQ(f.Label1(12).Caption(), "000101");
    EXPECT_TRUE(f.Text1(1).HasFocus());
    ui.Type(f.Text1(1), "10-12-2026");
    ui.Type(f.Text1(3), "55");
    ui.Focus(f.Text1(5));
    EXPECT_EQ(f.Text1(4).Text(), "5.00");
    // Closed without a pick; only the return to the screen matters here.
    ui.ExpectModal("ProdSrch", [](ui::Form& search) { search.Unload(); });
    ui.PressKey(ui::vbKeyF4);
    ui.VerifyAllShown();
    // Suppliers, adjustments and the ledger must be open again in these slots after both searches,
    // since the save below works through them.
    for (int slot : {1, 3, 7})
        EXPECT_NE(core::DataHandles[static_cast<size_t>(slot)], nullptr) << slot;
    ui.ExpectMsgBox("Adjustment recorded");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(Cell("3110"), 55);
    // Picked as a positive amount, the 55 goes to CURRENT: 40 + 55 = 95.
    EXPECT_EQ(Buckets(), (std::vector<double>{95, 0, 0, 0}));

    ui.Type(f.Text1(0), "ACME");
    ui.Focus(f.Text1(1));
    ASSERT_EQ(f.List2.ListCount(), 1);
    // The supplier's one adjustment is listed; picking it selects what Command3 will delete, after
    // a Yes to the question.
    ui.Pick(f.List2, 0);
    ui.ExpectMsgBox("Delete Adjustment 10-12-2026 ($55.00)", ui::vbYes);
    ui.ExpectMsgBox("Adjustment deleted!");
    ui.Click(f.Command3);
    ui.VerifyAllShown();
    // The row stays with its deletion mark, the bucket returns from 95 to 40, and the three ledger
    // cells are back at zero.
    EXPECT_EQ(Stored(records::Sadjust).at(0)[0], '*');
    EXPECT_EQ(Buckets(), (std::vector<double>{40, 0, 0, 0}));
    for (const char* code : {"3110", "3120", "5020"})
        EXPECT_EQ(Cell(code), 0) << code;
    ui.Click(f.Command4);
    // Closing the screen also releases its supplier table.
    EXPECT_EQ(core::DataHandles[1], nullptr);
}

// The address and balance lines that a look-up shows above the boxes move none of them: a click
// aimed at a box before the look-up lands in that box after it.
TEST_F(SupplierAdjustments, TheBoxesStayWhereTheyStoodWhenASupplierIsLookedUp) {
    purchasing::SAdjust f;
    ui.Open(f);
    // Tops are measured against the form itself rather than each box's parent, so a shift of a
    // container around the boxes would show too.
    auto places = [&f] {
        std::vector<int> tops;
        for (int i = 1; i <= 5; ++i)
            tops.push_back(f.Text1(i).widget()->mapTo(&f, QPoint(0, 0)).y());
        for (int i = 0; i <= 2; ++i)
            tops.push_back(f.Combo1(i).widget()->mapTo(&f, QPoint(0, 0)).y());
        return tops;
    };
    const std::vector<int> before = places();
    ui.Type(f.Text1(0), "acme");
    ui.Focus(f.Text1(1));
    // Makes sure the look-up really filled in the address and balance lines; otherwise unchanged
    // positions would prove nothing.
    ASSERT_EQ(f.Label1(15).Caption(), "5 Mill Lane Dandenong\rCurrent $40.00   30d $0.00   60d $0.00   90d $0.00");
    EXPECT_EQ(places(), before);
}

} // namespace
