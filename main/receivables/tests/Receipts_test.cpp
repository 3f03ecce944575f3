/*
 * Exercises the customer receipts screen from entry to deletion: a customer is found by typing, by
 * a list letter or by the F3 search, amounts are entered and saved, and the receipt is then picked
 * and deleted. After a save or a delete the tests look past the form at the customer's aged
 * balances, and in one case at ledger cells, to see that the amounts really moved. One test has a
 * second desk change the customer table while the search is open. The rest covers focus movement
 * and the masking of card numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/screens/screen_registry.h"
#include "core/tests/other_desk.h"
#include "main/customers/screens/CustSrch.h"
#include "main/receivables/screens/Receipts.h"
#include "main/receivables/screens/screens.h"
#include "platform/ui/testing/ui_driver.h"
#include "receivables_screen_fixture.h"

namespace {

using namespace receivables_tests;
using ui::testing::UiDriver;

// The tables, the counter and the card list are made before a form opens, since the form reads
// them for its opening state. Each test then makes its own form and uses this driver.
class ReceiptsScreen : public ReceivablesTest {
  protected:
    void SetUp() override {
        ReceivablesTest::SetUp();
        // The first customer owes an amount in each age, 100, 50, 20 and 30, so a change to one of
        // them shows clearly. STUDIO and STUDIOB share a beginning, so that typing part of it
        // offers a list.
        MakeTable(records::Customer,
                  {CustomerRow("000001", "GALLERY", "Harbour Gallery", {100, 50, 20, 30},
                               {{"ADDR1", "12 Quay St"},
                                {"ADDR2", "Sydney"},
                                {"CREDLIMIT", " 5000"},
                                {"BANK", "Westpac"},
                                {"BRANCH", "Circular Quay"},
                                {"DRAWER", "Harbour Gallery Pty"}}),
                   CustomerRow("000002", "STUDIO", "North Studio"),
                   CustomerRow("000003", "STUDIOB", "Old Card Studio", {0, 0, 0, 0}, {{"LAYOUT", "0"}})});
        // The older layout's card block of customer 3: MasterCard, name, number, expiry.
        MakeTable(records::Receipt);
        MakeLedger({"2110", "2140"});
        // The counter holds the last number used, so the first receipt becomes 00000041.
        SetCounter(7, 40);
        // The third entry is blank on purpose: the list stops there, and the entry after it must
        // not appear.
        folder.writeFile("ccard.dat", core::PadRight("Visa", 20) + core::PadRight("MasterCard", 20) +
                                          std::string(20, ' ') + core::PadRight("Amex", 20));
    }
    UiDriver ui;
};

TEST_F(ReceiptsScreen, TakesAReceiptAndStartsAgainKeepingTheDateAndTheCount) {
    receivables::Receipts f;
    ui.Open(f);
    EXPECT_EQ(f.Caption(), "Customer Receipts   F1=Help   F3=Customer");
    EXPECT_EQ(core::CustSrchCaller, 1);
    EXPECT_EQ(f.Label1(3).Caption(), "00000041");
    EXPECT_EQ(f.Text1(7).Text(), "10");
    EXPECT_EQ(f.Combo1(0).Text(), "Cash");
    // The two names before the blank and an entry that does not come from the file make three,
    // which puts the second name at index 2.
    ASSERT_EQ(f.Combo1(1).ListCount(), 3) << "to the first blank card type";
    EXPECT_EQ(f.Combo1(1).List(2), core::PadRight("MasterCard", 20));

    ui.Type(f.Text1(0), "10/12/26");
    ui.Type(f.Text1(1), "GAL");
    EXPECT_EQ(f.Text1(1).Text(), "GALLERY   ");
    EXPECT_TRUE(f.Text1(2).HasFocus()) << "a single match moves on to the amounts";
    EXPECT_EQ(f.Text1(0).Text(), "10-12-2026");
    EXPECT_EQ(f.Label1(20).Caption(), "  000001:" + core::PadRight("Harbour Gallery", 32));
    EXPECT_EQ(f.Label1(21).Caption(), "  12 Quay St Sydney ");
    EXPECT_EQ(f.Label1(23).Caption(), "  Current $100.00   30d $50.00");
    EXPECT_EQ(f.Label1(24).Caption(), "  60d $20.00   90d $30.00");
    EXPECT_EQ(f.Label1(29).Caption(), "  CREDIT LIMIT $ 5000");
    EXPECT_EQ(f.Text1(10).Text(), "Westpac");
    EXPECT_EQ(f.Combo1(0).Text(), "Cash") << "the screen filling the cheque boxes changes no type";

    ui.Type(f.Text1(2), "30");
    // Typing a cheque number switches the type to Cheque, unlike the bank name that the screen
    // filled in by itself.
    ui.Type(f.Text1(9), "100234");
    EXPECT_EQ(f.Combo1(0).Text(), "Cheque");
    ui.Focus(f.Text1(5));
    ui.Screenshot(f, "/tmp/receipts_screen.png");
    // The number announced is the one shown since the form opened.
    ui.ExpectMsgBox("Receipt Number 00000041 Saved!");
    ui.PressKey(ui::vbKeyF2);
    ui.VerifyAllShown();

    const std::string stored = Stored(records::Receipt).at(0);
    // The cheque number is stored after a one-character 1 and padded with blanks to nine.
    EXPECT_EQ(stored.substr(83, 10), "1100234   ");
    // The 30 typed into Text1(2) came off the 90-day amount and left the other three ages alone.
    EXPECT_EQ(Buckets("000001"), (std::vector<double>{100, 50, 20, 0}));
    EXPECT_EQ(f.Text1(0).Text(), "10-12-2026");
    EXPECT_EQ(f.Text1(7).Text(), "10");
    // The customer, amount, cheque number and bank are emptied for the next receipt, while the
    // date and the 10 in Text1(7) stay.
    for (int i : {1, 2, 9, 10})
        EXPECT_EQ(f.Text1(i).Text(), "") << i;
    EXPECT_EQ(f.Label1(20).Caption(), "");
    EXPECT_EQ(f.List1.ListCount(), 0);
    EXPECT_EQ(f.Combo1(0).ListIndex(), 0);
    EXPECT_EQ(f.Label1(3).Caption(), "00000042");
    EXPECT_TRUE(f.Text1(1).HasFocus());

    // The customer again: the receipt is listed; deleting it gives the 30 back.
    ui.Type(f.Text1(1), "gallery");
    ui.Focus(f.Text1(2));
    ASSERT_EQ(f.List1.ListCount(), 1);
    EXPECT_EQ(f.List1.List(0).substr(0, 28), "00000041 10-12-2026    30.00");
    // Without a selection the delete stops here, before it asks for confirmation.
    ui.ExpectMsgBox("No Receipt has been selected!");
    ui.Click(f.Command2);
    ui.Pick(f.List1, 0);
    // The two boxes are queued in the order they appear: the question, answered yes, then the
    // result.
    ui.ExpectMsgBox("Delete receipt 00000041?", ui::vbYes);
    ui.ExpectMsgBox("Receipt 00000041 has been deleted.");
    ui.Click(f.Command2);
    ui.VerifyAllShown();
    // The label shows the 30 again without the customer being entered a second time.
    EXPECT_EQ(f.Label1(24).Caption(), "  60d $20.00   90d $30.00");
    EXPECT_EQ(f.List1.ListCount(), 0);
    EXPECT_EQ(Buckets("000001"), (std::vector<double>{100, 50, 20, 30}));

    ui.Click(f.Command3);
    EXPECT_FALSE(f.IsLoaded());
    // Closing must also let go of the customer table and set the caller mark back to 0, since both
    // are global.
    EXPECT_EQ(core::DataHandles[1], nullptr);
    EXPECT_EQ(core::CustSrchCaller, 0);
}

// Another desk deletes customer `code` (under the update lock, as its delete would).
void DeleteAtAnotherDesk(const std::string& code) {
    // The result tells which step failed: 1 if the customer was not found, 2 if the delete was
    // refused, 0 if all went well. The record has to be found first, because the delete works on
    // the current record of the table. Closing the lock file gives up the update lock.
    table_tests::Child other([&] {
        core_tests::BecomeAnotherDesk();
        core::LockUpdates();
        core::OpenTable("customer", 1, "CODE", 1);
        if (core::FindRecord(code, 1) != 0) return 1;
        if (table::d4delete(core::DataHandles[1]) != 0) return 2;
        core::CloseFile(core::kUpdateLockFile);
        return 0;
    });
    // A failed assertion leaves this helper but not the test that called it, which would carry on.
    ASSERT_EQ(other.wait(), 0);
}

TEST_F(ReceiptsScreen, F3SaysACustomerDeletedWhileTheSearchWasOpenAndKeepsTheOneShown) {
    core::RegisterScreen<customers::CustSrch>("CustSrch");
    receivables::Receipts f;
    ui.Open(f);
    ui.Type(f.Text1(1), "GAL");
    const std::string shown = "  000001:" + core::PadRight("Harbour Gallery", 32);
    ASSERT_EQ(f.Label1(20).Caption(), shown);

    // The deletion comes after the search has filled its list and before the pick, so the row
    // picked stands for a customer who is no longer in the table.
    ui.ExpectModal("CustSrch", [this](ui::Form& form) {
        auto& search = dynamic_cast<customers::CustSrch&>(form);
        ui.Type(search.Text1(0), "north");
        ui.Click(search.Command2);
        ASSERT_EQ(search.List2.ListCount(), 1);
        DeleteAtAnotherDesk("000002");
        ui.Pick(search.List2, 0);
    });
    // Raised by the receipts screen once the search has returned its code. The customer shown
    // before must then stay, in the box as well as in the label.
    ui.ExpectMsgBox("Customer Not Found!");
    ui.Focus(f.Text1(1));
    ui.PressKey(ui::vbKeyF3);
    ui.VerifyAllShown();
    EXPECT_EQ(f.Text1(1).Text(), "GALLERY   ");
    EXPECT_EQ(f.Label1(20).Caption(), shown);
    EXPECT_EQ(Buckets("000001"), (std::vector<double>{100, 50, 20, 30}));

    // A customer still stored is taken as before.
    ui.ExpectModal("CustSrch", [this](ui::Form& form) {
        auto& search = dynamic_cast<customers::CustSrch&>(form);
        ui.Type(search.Text1(0), "old card");
        ui.Click(search.Command2);
        ui.Pick(search.List2, 0);
    });
    ui.PressKey(ui::vbKeyF3);
    ui.VerifyAllShown();
    EXPECT_EQ(f.Text1(1).Text(), "STUDIOB   ");
    EXPECT_EQ(f.Label1(20).Caption(), "  000003:" + core::PadRight("Old Card Studio", 32));
    // The registry outlives the test, so the real search is taken out again.
    core::RegisterScreen("CustSrch", nullptr);
    ui.PressKey(ui::vbKeyEscape);
}

TEST_F(ReceiptsScreen, EnterWalksTheBoxesAndDownFromAnAmountGoesToTheDetails) {
    receivables::Receipts f;
    ui.Open(f);
    struct Case {
        int box;
        int key;
        int focused; // the box that has the focus after; -1 "Sa&ve"
    };
    // Enter goes from Text1(2) to the next box, but Down skips the remaining amounts and lands on
    // Text1(6). From there both keys pass over Text1(7) to Text1(8). Enter from Text1(15) and Down
    // from Text1(7) end on the save button.
    const Case cases[] = {
        {2, ui::vbKeyReturn, 3}, {2, ui::vbKeyDown, 6},   {5, ui::vbKeyDown, 6},     {6, ui::vbKeyReturn, 8},
        {6, ui::vbKeyDown, 8},   {12, ui::vbKeyDown, 13}, {15, ui::vbKeyReturn, -1}, {7, ui::vbKeyDown, -1},
    };
    for (const Case& c : cases) {
        // Each case sets its own starting box, so a wrong move in one does not upset the next.
        ui.Focus(f.Text1(c.box));
        ui.PressKey(c.key);
        if (c.focused < 0)
            EXPECT_TRUE(f.Command1.HasFocus()) << c.box << " " << c.key;
        else
            EXPECT_TRUE(f.Text1(c.focused).HasFocus()) << c.box << " " << c.key;
    }
    ui.Click(f.Command3);
}

TEST_F(ReceiptsScreen, TheCustomerBoxTakesF3sPickAndCtrlWithALetterAndEscCloses) {
    receivables::Receipts f;
    ui.Open(f);
    std::vector<std::string> opened;
    // Takes the place of the real search and always picks customer 000002. The real opener is put
    // back right after the key press.
    const core::ScreenOpener real = core::SetScreenOpener([&](std::string_view name) {
        opened.emplace_back(name);
        core::PickedCode = "000002";
    });
    ui.Focus(f.Text1(1));
    ui.PressKey(ui::vbKeyF3);
    core::SetScreenOpener(real);
    EXPECT_EQ(opened, std::vector<std::string>{"CustSrch"});
    EXPECT_EQ(f.Text1(1).Text(), "STUDIO    ");
    EXPECT_EQ(f.Label1(20).Caption(), "  000002:" + core::PadRight("North Studio", 32));
    EXPECT_TRUE(f.Text1(2).HasFocus());

    // Matches both STUDIO and STUDIOB, so the list is shown and no customer is taken yet.
    ui.Type(f.Text1(1), "stu");
    ASSERT_TRUE(f.List2.Visible());
    ASSERT_EQ(f.List2.ListCount(), 2);
    // B stands for the second entry, STUDIOB. Both presses carry the Ctrl mask, as they would with
    // the key held down.
    ui.PressKey(ui::vbKeyControl, ui::vbCtrlMask);
    ui.PressKey(ui::vbKeyB, ui::vbCtrlMask);
    EXPECT_FALSE(f.List2.Visible());
    EXPECT_EQ(f.Label1(20).Caption(), "  000003:" + core::PadRight("Old Card Studio", 32));
    EXPECT_TRUE(f.Text1(2).HasFocus());

    ui.PressKey(ui::vbKeyEscape);
    EXPECT_FALSE(f.IsLoaded());
}

TEST_F(ReceiptsScreen, ADeleteAfterAFailedLookupGivesTheAmountsToTheReceiptsOwnCustomer) {
    receivables::Receipts f;
    ui.Open(f);
    ui.Type(f.Text1(0), "10-12-2026");
    ui.Type(f.Text1(1), "GALLERY");
    ui.Type(f.Text1(5), "40");
    ui.ExpectMsgBox("Receipt Number 00000041 Saved!");
    ui.Click(f.Command1);
    ui.Type(f.Text1(1), "GALLERY");
    ui.Focus(f.Text1(2));
    // A name nobody has: the list still shows the gallery's receipt.
    ui.Type(f.Text1(1), "NOBODY");
    ui.Focus(f.Text1(2));
    EXPECT_EQ(f.Label1(20).Caption(), "");
    ASSERT_EQ(f.List1.ListCount(), 1);
    ui.Pick(f.List1, 0);
    ui.ExpectMsgBox("Delete receipt 00000041?", ui::vbYes);
    ui.ExpectMsgBox("Receipt 00000041 has been deleted.");
    ui.Click(f.Command2);
    ui.VerifyAllShown();
    // The 40 must go back to the gallery, which the receipt itself names, and the balances return
    // to their starting figures.
    EXPECT_EQ(Buckets("000001"), (std::vector<double>{100, 50, 20, 30}));
    // The save and the delete cancel out, so both ledger accounts are back at zero.
    EXPECT_DOUBLE_EQ(LedgerCell("2140", 12), 0);
    EXPECT_DOUBLE_EQ(LedgerCell("2110", 12), 0);
}

TEST_F(ReceiptsScreen, TheCardBoxesComeFromAnOldCustomersCardBlockAndNumbersShowMasked) {
    // Rewrite customer 3's positions 299-344 as the older layout's card block.
    core::CloseAllTables();
    std::string old = CustomerRow("000003", "STUDIOB", "Old Card Studio");
    // Offset 298 is position 299, and the block is 46 long: 2 for the card type, 24 for the name,
    // 16 for the number and 4 for the expiry.
    old.replace(298, 46, "02" + core::PadRight("J CARDHOLDER", 24) + "5500111122223333" + "0928");
    MakeTable(records::Customer, {old, CustomerRow("000004", "MODERN", "Modern Frames", {0, 0, 0, 0},
                                                   {{"NOTE1", "Pays by card"}})});
    receivables::Receipts f;
    ui.Open(f);
    ui.Type(f.Text1(1), "STUDIOB");
    ui.Focus(f.Text1(2));
    // The stored 02 selects entry 2 of the card list.
    EXPECT_EQ(f.Combo1(1).ListIndex(), 2);
    EXPECT_EQ(f.Text1(13).Text(), "J CARDHOLDER");
    // The last four digits are all that is shown of the stored number.
    EXPECT_EQ(f.Text1(14).Text(), "XXXX XXXX XXXX 3333");
    EXPECT_EQ(f.Text1(15).Text(), "0928");
    // Card boxes filled from the customer's record do not change the payment type; a number typed
    // by the user, further down, does.
    EXPECT_EQ(f.Combo1(0).Text(), "Cash");

    // A customer of the current layout leaves them alone.
    ui.Type(f.Text1(1), "MODERN");
    ui.Focus(f.Text1(2));
    EXPECT_EQ(f.Text1(13).Text(), "J CARDHOLDER");

    ui.Type(f.Text1(14), "4111 2222 3333 4444");
    EXPECT_EQ(f.Combo1(0).Text(), "Credit Card");
    // Leaving the box replaces the typed digits with the mask, keeping the final 4444.
    ui.Focus(f.Text1(15));
    EXPECT_EQ(f.Text1(14).Text(), "XXXX XXXX XXXX 4444");
    ui.Click(f.Command3);
}

} // namespace
