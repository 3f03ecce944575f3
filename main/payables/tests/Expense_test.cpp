/*
 * Tests the expense entry screen against small supplier, expense, ledger and GST tables that are
 * built afresh for each test. One test enters an expense from supplier to details and checks the
 * stored record and the supplier's balance, one checks the GST calculation against a flag left in
 * shared state, and one deletes an expense. Saving adds the total to the supplier's first balance
 * bucket and deleting takes it off again, so both ends of that rule are checked here.
 */
#include <gtest/gtest.h>

#include "core/gst_rates.h"
#include "main/payables/screens/Expense.h"
#include "payables_screen_fixture.h"
#include "platform/ui/testing/line_list_checks.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "records/expense.h"

namespace {

using namespace payables_tests;
using ui::testing::UiDriver;

class ExpenseScreen : public PayablesTest {
  protected:
    void SetUp() override {
        PayablesTest::SetUp();
        // One 20-character record: four for the rate, eight for the date and eight blanks. The
        // length has to agree with the record size given to OpenDataFile on the next line.
        folder.writeFile("gst.dat", std::string("10  ") + "20000701" + std::string(8, ' '));
        core::OpenDataFile("gst", core::kGstRateFile, 20);
        MakeTable(records::Supplier,
                  {SupplierRow("000001", "GILDERS", "Gilders", {5, 0, 0, 0}),
                   SupplierRow("000002", "GLASSWORKS", "Glass Works", {100, 20.5, 0, 0},
                               {{"ADDR1", "7 Kiln St  "}, {"ADDR2", "Altona"}, {"ADDR3", "VIC"}})});
        auto row = [](const char* code, const char* invoice, const char* date, const char* total) {
            return testing_support::Record(records::Expense, {{"SUPPCODE", code},
                                                              {"INVNUM", invoice},
                                                              {"DATE", date},
                                                              {"GLCODE", "6110"},
                                                              {"TOTAL", Money(core::NumericValue(total))},
                                                              {"GST", Money(0)},
                                                              {"DETAILS", std::string("Bill ") + invoice}});
        };
        // The rows are out of date order, with another supplier's row between the two of 000002,
        // so that both the filtering and the sorting of the screen's list are put to the test.
        MakeTable(records::Expense,
                  {row("000002", "G1", "20261101", "1"), row("000001", "A1", "20261210", "9"),
                   row("000002", "G2", "20261201", "2")});
        MakeLedger({"3110", "3120", "5000", "6000", "6110"});
        // With the counter at 0, the expense saved later without an invoice number is stored as
        // 00000001.
        SetCounter(5, 0);
    }
    UiDriver ui;
};

TEST_F(ExpenseScreen, TakesAnExpenseWithItsGstWorkedOutFromTheTotal) {
    payables::Expense f;
    ui.Open(f);
    EXPECT_EQ(f.Caption(), "Expenses");
    EXPECT_EQ(core::SuppSrchCaller, 1);
    ASSERT_EQ(f.Combo2.ListCount(), 5);
    EXPECT_EQ(f.Combo2.Text().substr(0, 4), "6000");

    ui.Type(f.Text1(0), "G");
    ASSERT_TRUE(f.List2.Visible());
    // Ctrl and B takes the second match, GLASSWORKS, which follows GILDERS in the list.
    ui.PressKey(ui::vbKeyControl, ui::vbCtrlMask);
    ui.PressKey(ui::vbKeyB, ui::vbCtrlMask);
    EXPECT_FALSE(f.List2.Visible());
    EXPECT_EQ(f.Text1(0).Text(), "GLASSWORKS");
    EXPECT_TRUE(f.Text1(1).HasFocus());
    EXPECT_EQ(f.Label1(16).Caption(), core::PadRight("Glass Works", 30));
    // The balance is the sum of the buckets, 100 and 20.50.
    EXPECT_EQ(f.Label1(10).Caption(), "7 Kiln St Altona VIC\rBalance $120.50");
    ASSERT_EQ(f.List1.ListCount(), 2) << "only this supplier's expenses, newest first";
    EXPECT_EQ(f.List1.List(0).substr(0, 10), "01-12-2026");
    EXPECT_EQ(f.List1.List(1).substr(0, 10), "01-11-2026");
    // G2 is the third row that SetUp makes, so the end of the list line matches its record number.
    EXPECT_EQ(f.List1.List(0).substr(72), "3");

    ui.Type(f.Text1(1), "");
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Text1(2).HasFocus());
    ui.Type(f.Text1(2), "10/12/26");
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Combo2.HasFocus());
    ui.Pick(f.Combo2, 4);
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Text1(3).HasFocus());
    ui.Type(f.Text1(3), "110");
    ui.PressKey(ui::vbKeyReturn);
    // The total includes GST at 10 per cent, so the tax is one eleventh of it: 110 / 11 = 10.
    EXPECT_EQ(f.Text1(4).Text(), "     10.00");
    ui.PressKey(ui::vbKeyReturn);
    ui.Type(f.Text1(5), "Glass offcuts bin");
    ui.ExpectMsgBox("Expense saved!");
    ui.PressKey(ui::vbKeyF2);
    ui.VerifyAllShown();
    for (int i = 0; i <= 5; ++i)
        EXPECT_EQ(f.Text1(i).Text(), "") << i;
    EXPECT_EQ(f.List1.ListCount(), 0);
    EXPECT_TRUE(f.Text1(0).HasFocus());
    // The ledger account stays as picked, while the six text boxes are emptied for the next
    // expense.
    EXPECT_EQ(f.Combo2.Text().substr(0, 4), "6110");
    // The supplier block is empty beside the empty supplier box until the next supplier.
    EXPECT_EQ(f.Label1(16).Caption(), "");
    EXPECT_EQ(f.Label1(10).Caption(), "");
    const auto stored = Stored(records::Expense);
    ASSERT_EQ(stored.size(), 4u);
    // The leading blank marks a live record; a deleted one has an asterisk there. Supplier,
    // invoice number, date, account, total, GST and details follow at fixed widths.
    EXPECT_EQ(stored[3], " 0000020000000120261210"
                         "6110"
                         "    110.00"
                         "     10.00" +
                             core::PadRight("Glass offcuts bin", 33));
    // The first bucket goes from 100 to 210 by the whole total, GST included.
    EXPECT_EQ(Buckets("000002"), (std::vector<double>{210, 20.5, 0, 0}));
}

// A GST-free invoice shown earlier in the run leaves its flag set; an expense still carries GST.
TEST_F(ExpenseScreen, TheGstFlagOfAnEarlierDocumentDoesNotApply) {
    core::GstFree = 1;
    payables::Expense f;
    ui.Open(f);
    ui.Type(f.Text1(2), "10/12/26");
    ui.Type(f.Text1(3), "110");
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_EQ(f.Text1(4).Text(), "     10.00");
}

TEST_F(ExpenseScreen, DeletesTheHighlightedExpenseWithoutAQuestion) {
    payables::Expense f;
    ui.Open(f);
    // The code is typed in lower case and still finds GLASSWORKS once the focus leaves the box.
    ui.Type(f.Text1(0), "glassworks");
    ui.Focus(f.Text1(1));
    ASSERT_EQ(f.List1.ListCount(), 2);
    // Filling the list selects nothing, so Delete is refused until a row is picked.
    ui.ExpectMsgBox("No Expense has been selected!");
    ui.Click(f.Command2);
    ui.VerifyAllShown();
    ui.Pick(f.List1, 0);
    // The expense that moves up is not selected: a second Delete takes none the clerk did not pick.
    ui::testing::ExpectDeleteLeavesNoneSelected(ui, f.List1, f.Command2, "No Expense has been selected!");
    ASSERT_EQ(f.List1.ListCount(), 1);
    EXPECT_EQ(f.List1.List(0).substr(0, 10), "01-11-2026");
    // Deleting marks the record and leaves it in the table, so the positions of the others do not
    // shift. G2 is the third record, and G1, the first, stays live.
    EXPECT_EQ(Stored(records::Expense)[2][0], '*');
    EXPECT_EQ(Stored(records::Expense)[0][0], ' ');
    // The deleted expense had a total of 2, so the first bucket drops from 100 to 98.
    EXPECT_EQ(Buckets("000002"), (std::vector<double>{98, 20.5, 0, 0}));
}

} // namespace
