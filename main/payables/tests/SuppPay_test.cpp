/*
 * Tests the supplier payment screen, from finding a supplier by its first letters to saving,
 * listing and deleting payments. Each test starts with three suppliers and an empty payment table,
 * so the stored records are just those the screen wrote. Saving and deleting also move the
 * supplier's four balance buckets, which are checked in the table or in the screen's captions. The
 * last test deletes a supplier from another desk while the search screen is open, to see that the
 * payment screen keeps the one it was showing.
 */
#include <gtest/gtest.h>

#include "core/screens/screen_registry.h"
#include "core/tests/other_desk.h"
#include "main/payables/screens/SuppPay.h"
#include "main/purchasing/screens/SuppSrch.h"
#include "payables_screen_fixture.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "records/spayment.h"

namespace {

using namespace payables_tests;
using ui::testing::UiDriver;

class SuppPayScreen : public PayablesTest {
  protected:
    void SetUp() override {
        PayablesTest::SetUp();
        MakeTable(records::Supplier,
                  {SupplierRow("000001", "FRAMECO", "Frame Co", {0, 0, 40, 30},
                               {{"ADDR1", "4 Mill Rd  "}, {"ADDR2", "Geelong"}, {"PHONE1", "03 5222 1000"}}),
                   SupplierRow("000002", "GLASSWORKS", "Glass Works"),
                   SupplierRow("000003", "GILDERS", "Gilders")});
        MakeTable(records::Spayment);
        MakeLedger({"2110", "3110"});
    }
    UiDriver ui;
};

TEST_F(SuppPayScreen, SavesAPaymentPickedByTypeAheadAndStartsAgainKeepingTheDateAndChoices) {
    payables::SuppPay f;
    ui.Open(f);
    EXPECT_EQ(f.Caption(), "Supplier  Payments      F1=Help   F3=Supplier");
    EXPECT_EQ(core::SuppSrchCaller, 1);
    EXPECT_EQ(f.Combo1(0).Text(), "90 Days or earlier");
    EXPECT_EQ(f.Combo1(1).Text(), "Cheque");
    EXPECT_EQ(f.Combo1(0).ListCount(), 4);
    EXPECT_EQ(f.Combo1(1).ListCount(), 6);
    EXPECT_EQ(f.Text1(7).Text(), "10");
    EXPECT_EQ(f.Label1(12).Caption(), "Cheque #  Date       Amount   Details");

    ui.Type(f.Text1(0), "10/12/26");
    ui.Type(f.Text1(1), "fra");
    EXPECT_TRUE(f.Text1(2).HasFocus()) << "a single match moves on to the cheque number";
    EXPECT_EQ(f.Text1(0).Text(), "10-12-2026");
    EXPECT_EQ(f.Text1(1).Text(), "FRAMECO   ");
    EXPECT_EQ(f.Label1(20).Caption(), "000001:" + core::PadRight("Frame Co", 30));
    EXPECT_EQ(f.Label1(21).Caption(), "4 Mill Rd Geelong ");
    EXPECT_EQ(f.Label1(22).Caption(), "Ph: " + core::PadRight("03 5222 1000", 14) + " " +
                                          std::string(14, ' ') + " Fax " + std::string(14, ' '));
    // The four buckets are spread over two captions, the newer two here and the older two in the
    // next.
    EXPECT_EQ(f.Label1(23).Caption(), "Current $0.00   30d $0.00");
    EXPECT_EQ(f.Label1(24).Caption(), "60d $40.00   90d $30.00");

    ui.Type(f.Text1(2), "555");
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Text1(3).HasFocus());
    ui.Type(f.Text1(3), "100");
    ui.PressKey(ui::vbKeyDown);
    EXPECT_TRUE(f.Combo1(0).HasFocus());
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Text1(4).HasFocus());
    ui.Type(f.Text1(4), "Statement");
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Text1(5).HasFocus());
    // Entry 3 is Direct Debit, and its index is the 3 that ends the stored record.
    ui.Pick(f.Combo1(1), 3);
    ui.ExpectMsgBox("Supplier payment Saved!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_TRUE(f.Text1(1).HasFocus());
    EXPECT_EQ(f.Text1(1).Text(), "");
    EXPECT_EQ(f.Text1(3).Text(), "");
    EXPECT_EQ(f.Label1(20).Caption(), "");
    EXPECT_EQ(f.List1.ListCount(), 0);
    // The date and both choices survive the save, so a run of payments can be entered without
    // setting them again; the supplier and the amount are cleared.
    EXPECT_EQ(f.Text1(0).Text(), "10-12-2026");
    EXPECT_EQ(f.Combo1(1).Text(), "Direct Debit");
    EXPECT_EQ(f.Combo1(0).Text(), "90 Days or earlier");
    const auto stored = Stored(records::Spayment);
    ASSERT_EQ(stored.size(), 1u);
    // After the live mark come the date, the supplier number, the cheque number in eight
    // characters and the amount in ten.
    EXPECT_EQ(stored[0], " 20261210000001555         100.003Statement" + std::string(22, ' ') + "  3");
    // The payment of 100 clears the 30 at 90 days and the 40 at 60 days; the 30 left over becomes
    // a credit in the current bucket.
    EXPECT_EQ(Buckets("000001"), (std::vector<double>{-30, 0, 0, 0}));

    // Several matches: Ctrl and a letter picks one.
    ui.Type(f.Text1(1), "G");
    ASSERT_TRUE(f.List2.Visible());
    ASSERT_EQ(f.List2.ListCount(), 2);
    ui.PressKey(ui::vbKeyControl, ui::vbCtrlMask);
    // The list is in code order and not in table order: GILDERS is first, so B takes GLASSWORKS.
    ui.PressKey(ui::vbKeyB, ui::vbCtrlMask);
    EXPECT_FALSE(f.List2.Visible());
    EXPECT_EQ(f.Text1(1).Text(), "GLASSWORKS");
    EXPECT_TRUE(f.Text1(2).HasFocus());
}

TEST_F(SuppPayScreen, F2FromTheDateBoxSavesTheDateAsLeavingTheBoxMakesIt) {
    payables::SuppPay f;
    ui.Open(f);
    ui.Type(f.Text1(1), "FRAMECO");
    ui.Type(f.Text1(3), "20");
    // The date is typed last so that the focus is still in its box when F2 saves. The save has to
    // finish the date itself, adding the year and the leading zeros.
    ui.Type(f.Text1(0), "5/3");
    ui.ExpectMsgBox("Supplier payment Saved!");
    ui.PressKey(ui::vbKeyF2);
    ui.VerifyAllShown();
    EXPECT_EQ(f.Text1(0).Text(), "05-03-2026");
    ASSERT_EQ(Stored(records::Spayment).size(), 1u);
    EXPECT_EQ(Stored(records::Spayment)[0].substr(1, 8), "20260305");
}

TEST_F(SuppPayScreen, ShowsTheChosenNumberOfPaymentsAndDeletesOneWhenAsked) {
    payables::SuppPay f;
    ui.Open(f);
    ui.Type(f.Text1(0), "10-12-2026");
    // The date is typed once before the loop because it stays after each save. Three payments of
    // 10 bring the 90 day bucket from 30 to 0.
    for (const char* cheque : {"1", "2", "3"}) {
        ui.Type(f.Text1(1), "FRAMECO");
        ui.Type(f.Text1(2), cheque);
        ui.Type(f.Text1(3), "10");
        ui.ExpectMsgBox("Supplier payment Saved!");
        ui.Click(f.Command1);
    }
    ui.Type(f.Text1(7), "2");
    // The supplier is typed again after the number of payments is changed, and the list then
    // follows the new number.
    ui.Type(f.Text1(1), "FRAMECO");
    ASSERT_EQ(f.List1.ListCount(), 2);
    // All three payments have the same date, and the one saved last stands at the top.
    EXPECT_EQ(f.List1.List(0).substr(0, 8), "3       ");
    // A count of 0 lifts the limit, so all three payments are listed.
    ui.Type(f.Text1(7), "0");
    ui.Type(f.Text1(1), "FRAMECO");
    ASSERT_EQ(f.List1.ListCount(), 3);

    ui.ExpectMsgBox("No payment has been selected!");
    ui.Click(f.Command2);
    ui.Pick(f.List1, 1);
    // Answering No leaves the list as it was; the row is picked again before the attempt that is
    // answered Yes.
    ui.ExpectMsgBox("Delete payment Cheq# 2       ?", ui::vbNo);
    ui.Click(f.Command2);
    ui.VerifyAllShown();
    EXPECT_EQ(f.List1.ListCount(), 3);
    ui.Pick(f.List1, 1);
    ui.ExpectMsgBox("Delete payment Cheq# 2       ?", ui::vbYes);
    ui.ExpectMsgBox("Payment 2        has been deleted.");
    ui.Click(f.Command2);
    ui.VerifyAllShown();
    EXPECT_EQ(f.List1.ListCount(), 2);
    // The deleted payment of 10 goes back to the 90 day bucket it was taken from, which rises from
    // 0 to 10.
    EXPECT_EQ(f.Label1(24).Caption(), "60d $40.00   90d $10.00");
    // Cheque 2 was the second one saved, so it is record 1 counting from 0, and it is marked and
    // not removed.
    EXPECT_EQ(Stored(records::Spayment)[1][0], '*');

    // A box that names no supplier empties the panel and keeps the list; a delete is refused.
    ui.Type(f.Text1(1), "NOBODY");
    ui.Focus(f.Text1(2));
    EXPECT_EQ(f.Label1(20).Caption(), "");
    EXPECT_EQ(f.List1.ListCount(), 2);
    ui.Pick(f.List1, 0);
    ui.ExpectMsgBox("Supplier not selected!");
    ui.Click(f.Command2);
    ui.VerifyAllShown();
}

TEST_F(SuppPayScreen, F3SaysASupplierDeletedWhileTheSearchWasOpenAndKeepsTheOneShown) {
    // The real search screen is registered so that F3 can open it by name.
    core::RegisterScreen<purchasing::SuppSrch>("SuppSrch");
    payables::SuppPay f;
    ui.Open(f);
    ui.Type(f.Text1(1), "fra");
    const std::string shown = "000001:" + core::PadRight("Frame Co", 30);
    ASSERT_EQ(f.Label1(20).Caption(), shown);

    // The handler runs while the search is open. It lists the supplier first and has it deleted
    // afterwards, so the row picked at the end stands for a record that is already gone.
    ui.ExpectModal("SuppSrch", [this](ui::Form& form) {
        auto& search = dynamic_cast<purchasing::SuppSrch&>(form);
        ui.Type(search.Text1(0), "glass");
        ui.Click(search.Command2);
        ASSERT_EQ(search.List2.ListCount(), 1);
        // Another desk deletes the supplier before it is picked.
        table_tests::Child other([] {
            core_tests::BecomeAnotherDesk();
            // The update lock is taken before the record is found and given up after the delete.
            // The results 1 and 2 tell a failed find from a failed delete.
            core::LockUpdates();
            core::OpenTable("Supplier", 1, "CODE", 1);
            if (core::FindRecord("000002", 1) != 0) return 1;
            if (table::d4delete(core::DataHandles[1]) != 0) return 2;
            core::CloseFile(core::kUpdateLockFile);
            return 0;
        });
        // The delete has to be finished before the pick, or the pick could still find the
        // supplier.
        ASSERT_EQ(other.wait(), 0);
        ui.Pick(search.List2, 0);
    });
    ui.ExpectMsgBox("Supplier not selected!");
    // F3 is pressed with the focus in the supplier box.
    ui.Focus(f.Text1(1));
    ui.PressKey(ui::vbKeyF3);
    ui.VerifyAllShown();
    // The failed pick changes neither the box nor the panel, so Frame Co is still the supplier
    // shown.
    EXPECT_EQ(f.Text1(1).Text(), "FRAMECO   ");
    EXPECT_EQ(f.Label1(20).Caption(), shown);
    // The registration is undone so that it does not carry over into other tests of the same run.
    core::RegisterScreen("SuppSrch", nullptr);
    ui.PressKey(ui::vbKeyEscape);
}

} // namespace
