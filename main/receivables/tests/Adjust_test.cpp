/*
 * Drives the customer adjustment form as a user would, with typed text, focus moves, keys, clicks
 * and list picks, then checks the form's boxes and the stored tables. The fixture supplies the
 * tables and the driver supplies the user. Expected message boxes and modal screens are queued
 * before the action that raises them. The form, the screen opener and the dialog hooks share
 * global state in core and ui, so a test that swaps a hook puts the old one back.
 */
#include "main/receivables/screens/Adjust.h"

#include "core/screens/screen_registry.h"
#include "main/products/screens/ProdSrch.h"
#include "platform/ui/testing/ui_driver.h"
#include "adjustment_fixture.h"

namespace {

using namespace adjustment_tests;

// GoogleTest builds a new fixture object for each test, so a box queued in one test cannot be
// answered in another.
class AdjustScreen : public Adjustments {
  protected:
    ui::testing::UiDriver ui;
};

// A GST-free invoice shown earlier in the run leaves its flag set; an adjustment still carries GST.
TEST_F(AdjustScreen, TheGstFlagOfAnEarlierDocumentDoesNotApply) {
    // The flag is global and is set before the form opens, as an earlier invoice would leave it.
    core::GstFree = 1;
    receivables::Adjust f;
    ui.Open(f);
    ui.Type(f.Text1(0), "gal");
    ui.Type(f.Text1(1), "10-12-26");
    ui.Type(f.Text1(3), "40");
    // The GST is worked out when the focus leaves the amount box, so this move must come before
    // the check: 10% of 40 gives 4.00.
    ui.Focus(f.Text1(5));
    EXPECT_EQ(f.Text1(4).Text(), "4.00");
}

TEST_F(AdjustScreen, ANegativeAmountSwitchesThePeriodAndTheGstIsWorkedOutOnLeaving) {
    receivables::Adjust f;
    ui.Open(f);
    EXPECT_EQ(f.Caption(), "Customer Adjustments    <F3> Customer  <F4> Product");
    EXPECT_EQ(f.Label1(18).Caption(), "00000008");
    // Three lower-case letters are enough to find customer 000001, and the focus moves to the date
    // without Enter.
    ui.Type(f.Text1(0), "gal");
    EXPECT_TRUE(f.Text1(1).HasFocus());
    EXPECT_EQ(f.Label1(12).Caption(), "000001");
    EXPECT_EQ(core::PriceLevel, 1);
    EXPECT_EQ(f.Label1(15).Caption(),
              "Trade : 12 Quay St Sydney\rCurrent $100.00   30d $50.00   60d $20.00   90d $30.00");
    ui.Type(f.Text1(1), "10-12-26");
    ui.Type(f.Text1(3), "-40");
    // Leaving the amount does two things for -40: it moves the period list to entry 3 and fills in
    // -4.00 as the GST.
    ui.Focus(f.Text1(5));
    EXPECT_EQ(f.Text1(1).Text(), "10-12-2026");
    EXPECT_EQ(f.Combo1(1).ListIndex(), 3);
    EXPECT_EQ(f.Text1(4).Text(), "-4.00");
    ui.Type(f.Text1(3), "40");
    ui.Focus(f.Text1(5));
    EXPECT_EQ(f.Combo1(1).ListIndex(), 3) << "a positive amount does not switch back";
    // Entry 1 writes its own text into the details. Going back to entry 0 does not take that text
    // out, as the check after saving shows.
    ui.Pick(f.Combo1(0), 1);
    EXPECT_EQ(f.Text1(5).Text(), "Opening Balance");
    ui.Pick(f.Combo1(0), 0);
    // F2 from the amount box: the GST box is taken as it stands.
    ui.Type(f.Text1(3), "25");
    ui.Screenshot(f, "/tmp/adjust_screen.png");
    // The box has to be queued first, because it is raised and answered while the key press is
    // still being handled.
    ui.ExpectMsgBox("Adjustment recorded");
    ui.PressKey(ui::vbKeyF2);
    ui.VerifyAllShown();
    const std::string record = Stored(records::Adjust).at(0);
    // The 25 is added to the 4.00 worked out for the earlier 40. Had the focus left the amount box
    // first, the GST would be 2.50 and the total 27.50.
    EXPECT_EQ(records::Adjust.get(record, "TOTAL"), "     29.00");
    // Still the period that -40 switched to, since neither later amount moved it back.
    EXPECT_EQ(records::Adjust.get(record, "PERIOD"), "3");
    EXPECT_EQ(f.Label1(14).Caption(), "Not selected");
    EXPECT_EQ(f.Text1(5).Text(), "Opening Balance") << "the details stay";
    EXPECT_EQ(f.Label1(18).Caption(), "00000009");
    EXPECT_TRUE(f.Text1(0).HasFocus());
    ui.Click(f.Command4);
    EXPECT_EQ(core::DataHandles[1], nullptr);
}

// F3 takes the customer picked in the customer search and moves on to the date; a search left
// without a pick changes nothing; Esc closes the screen.
TEST_F(AdjustScreen, F3TakesTheSearchsPickAndEscCloses) {
    receivables::Adjust f;
    ui.Open(f);
    std::vector<std::string> opened;
    std::string picked = "000002";
    // Stands in for the search screen: it notes the name asked for and sets the picked code. It
    // reads `picked` by reference, so changing that variable changes what the next F3 brings back.
    const core::ScreenOpener real = core::SetScreenOpener([&](std::string_view name) {
        opened.emplace_back(name);
        core::PickedCode = picked;
    });
    ui.PressKey(ui::vbKeyF3);
    EXPECT_EQ(f.Text1(0).Text(), "STUDIO    ");
    EXPECT_EQ(f.Label1(12).Caption(), "000002");
    EXPECT_FALSE(f.List1.Visible());
    EXPECT_TRUE(f.Text1(1).HasFocus());
    picked.clear();
    // The focus goes back to the customer box first, so that the last check can tell whether an
    // empty pick moves it on to the date.
    ui.Focus(f.Text1(0));
    ui.PressKey(ui::vbKeyF3);
    // The opener is global and the lambda refers to locals of this test, so it must not outlive
    // them.
    core::SetScreenOpener(real);
    EXPECT_EQ(opened, (std::vector<std::string>{"CustSrch", "CustSrch"}));
    EXPECT_EQ(f.Label1(12).Caption(), "000002");
    EXPECT_TRUE(f.Text1(0).HasFocus());

    ui.PressKey(ui::vbKeyEscape);
    EXPECT_FALSE(f.IsLoaded());
}

TEST_F(AdjustScreen, TheDeleteReleasesTheLockBeforeItsMessage) {
    OpenTables();
    ASSERT_TRUE(receivables::SaveCustomerAdjustment(Entry("30", "3", 0, 2)).saved);
    // The adjustment was saved without the form. Its tables are closed here so that the form
    // starts by opening its own.
    core::CloseAllTables();
    receivables::Adjust f;
    ui.Open(f);
    ui.Type(f.Text1(0), "STUDIO");
    ui.Focus(f.Text1(1));
    ASSERT_EQ(f.List2.ListCount(), 1);
    // The user level is checked before the selection: level 3 is refused outright, while level 2
    // gets as far as being told that nothing is selected.
    core::UserLevel = 3;
    ui.ExpectMsgBox("You have No Access to this function!");
    ui.Click(f.Command3);
    core::UserLevel = 2;
    ui.ExpectMsgBox("No adjustment selected!");
    ui.Click(f.Command3);
    ui.Pick(f.List2, 0);
    ui.VerifyAllShown();

    // Answer the boxes here: when "Adjustment deleted!" shows, another desk takes the lock.
    const ui::DialogHooks driver = ui::CurrentDialogHooks();
    std::vector<std::string> shown;
    // Stays -1 if neither closing message appears, becomes 0 if the other desk got the lock file
    // and 1 if it did not.
    int otherDesk = -1;
    // The hook runs while the box is up, which is the moment to ask whether the lock is free. Both
    // the success and the failure message are watched, so neither outcome may hold the lock while
    // the user reads.
    ui::SetDialogHooks({[&](const ui::MsgBoxCall& call) {
                            shown.push_back(call.prompt);
                            if (call.prompt == "Adjustment deleted!" ||
                                call.prompt == "Data reference Error (1)! Adjustment not deleted!")
                                otherDesk = table_tests::Child([] {
                                                core::TryLockUpdates();
                                                return core::IsFileOpen(core::kUpdateLockFile) ? 0 : 1;
                                            }).wait();
                            return ui::vbYes;
                        },
                        {},
                        {}});
    ui.Click(f.Command3);
    EXPECT_EQ(otherDesk, 0);
    // Later boxes go to the driver again, and the lambda with its references to locals is dropped.
    ui::SetDialogHooks(driver);
    EXPECT_EQ(shown,
              (std::vector<std::string>{"Delete Adjustment 10-12-2026 ($33.00)", "Adjustment deleted!"}));
    EXPECT_EQ(f.List2.ListCount(), 1) << "the list is not rebuilt";
    EXPECT_EQ(Buckets("000002"), (std::vector<double>{0, 0, 0, 0}));
    ui.Click(f.Command4);
}

TEST_F(AdjustScreen, TheProductSearchLeavesTheScreensTablesAsTheyWere) {
    MakeTable(records::Product);
    MakeTable(records::ProdGrp);
    MakeTable(records::Prodmore);
    core::RegisterScreen<products::ProdSrch>("ProdSrch");
    core::ProdSrchCaller = 0;
    receivables::Adjust f;
    ui.Open(f);
    ui.Type(f.Text1(0), "STUDIO");
    ui.Type(f.Text1(1), "10-12-2026");
    ui.Type(f.Text1(3), "10");
    // The callback runs while the search is open and must unload it, so that the F4 press can
    // return.
    ui.ExpectModal("ProdSrch", [](ui::Form& search) { search.Unload(); });
    ui.PressKey(ui::vbKeyF4);
    ui.VerifyAllShown();
    // An open slot is not null. The save and delete that follow show that the slots still serve
    // the adjustment's own tables.
    for (int slot : {1, 3, 7})
        EXPECT_NE(core::DataHandles[static_cast<size_t>(slot)], nullptr) << slot;
    ui.ExpectMsgBox("Adjustment recorded");
    ui.Click(f.Command1);
    ui.Type(f.Text1(0), "STUDIO");
    ui.Focus(f.Text1(1));
    ASSERT_EQ(f.List2.ListCount(), 1);
    ui.Pick(f.List2, 0);
    // 10 plus 1.00 GST makes the 11.00 in the prompt.
    ui.ExpectMsgBox("Delete Adjustment 10-12-2026 ($11.00)", ui::vbYes);
    ui.ExpectMsgBox("Adjustment deleted!");
    ui.Click(f.Command3);
    ui.VerifyAllShown();
    // A deleted record stays in the file with an asterisk as its first byte, so it can still be
    // read here.
    EXPECT_EQ(Stored(records::Adjust).at(0)[0], '*');
    EXPECT_EQ(Buckets("000002"), (std::vector<double>{0, 0, 0, 0}));
    ui.Click(f.Command4);
}

} // namespace
