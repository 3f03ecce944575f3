/*
 * Drives the posting window as a user would, by typing, picking and pressing keys, then compares
 * its controls with the records in the posting and ledger tables. The fixture stores the accounts
 * and an empty customer table, while each test makes its own posting table before it opens the
 * window. Message boxes and modal searches have to be announced before the action that brings them
 * up, and VerifyAllShown then checks that they came.
 */
#include "main/ledger/screens/Posting.h"

#include "core/formats.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "ledger_fixture.h"
#include "main/customers/screens/screens.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "records/customer.h"

using ledger_tests::AccountRow;
using ledger_tests::PostingRow;
using records::Genled;
using records::Posting;
using ui::testing::UiDriver;

namespace {

// The picks in the tests rest on the order of these accounts: index 0 is 2110, 1 is 4110 and 2 is
// 6120.
class PostingScreen : public ledger_tests::LedgerTest {
  protected:
    void SetUp() override {
        LedgerTest::SetUp();
        customers::RegisterSharedScreens();
        Make(records::Customer);
        Make(Genled, {AccountRow("2110", "Cash at Bank"), AccountRow("4110", "Sundry Income"),
                      AccountRow("6120", "Bank Fees")});
    }
    void TearDown() override {
        // A null entry takes the search screen out of the registry again, so that it does not
        // outlast the test.
        core::RegisterScreen("CustSrch", nullptr);
        LedgerTest::TearDown();
    }
};

TEST_F(PostingScreen, EntersListsAndDeletesAPosting) {
    Make(Posting, {PostingRow("20261102", "T", "4110", "6120", "      3.00", "Interest")});
    UiDriver ui;
    ledger::Posting f;
    ui.Open(f);
    EXPECT_EQ(f.Combo1.ListCount(), 3);
    EXPECT_EQ(f.Combo2.ListIndex(), 0);
    EXPECT_TRUE(f.Option1.Value());
    EXPECT_EQ(f.List1.ListCount(), 0);

    // No year is typed: Enter completes the date to 2026 and rewrites it with dashes.
    ui.Type(f.Text1(0), "5/11");
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_EQ(f.Text1(0).Text(), "05-11-2026");
    EXPECT_TRUE(f.Combo1.HasFocus());
    ui.Pick(f.Combo1, 2);
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Combo2.HasFocus());
    // Leaving ledger 1 lists 6120's postings: only as ledger 2, at columns 21-24.
    ASSERT_EQ(f.List1.ListCount(), 1);
    EXPECT_EQ(f.List1.List(0).substr(20, 4), "6120");
    ui.Pick(f.Combo2, 0);
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Text1(1).HasFocus());
    // TypeKeys names no control and goes wherever the focus is, so the focus check before it
    // matters.
    ui.TypeKeys("12.5");
    ui.PressKey(ui::vbKeyReturn);
    ui.TypeKeys("Monthly fee");
    ui.ExpectMsgBox("Information Saved!");
    ui.PressKey(ui::vbKeyF2);
    ui.VerifyAllShown();
    EXPECT_TRUE(f.Combo1.HasFocus());
    EXPECT_EQ(f.Text1(2).Text(), "Monthly fee");
    EXPECT_EQ(f.List1.ListCount(), 2) << "the posting just saved is listed at once";
    ASSERT_EQ(Stored(Posting).size(), 2u);
    // A blank delete mark, the date, the type, both ledgers, the amount in 10 columns and the
    // details in 28.
    EXPECT_EQ(Stored(Posting)[1], " 20261105T61202110     12.50" + core::PadRight("Monthly fee", 28));

    ui.Focus(f.List1);
    ASSERT_EQ(f.List1.ListCount(), 2);
    // The new posting is stored second but listed first, so index 0 picks it and not the seeded
    // one.
    EXPECT_EQ(f.List1.List(0).substr(14, 10), "6120  2110");
    ui.Pick(f.List1, 0);
    // The boxes are expected in the order they appear: the question, answered with Yes, and then
    // the confirmation.
    ui.ExpectMsgBox("Are you sure you wish to delete the selected posting?", ui::vbYes);
    ui.ExpectMsgBox("Posting Deleted!");
    ui.Click(f.Command4);
    ui.VerifyAllShown();
    EXPECT_EQ(f.List1.ListCount(), 1);
    // Deleting keeps the record in its place and puts a '*' in its first byte, so index 1 is still
    // the same posting.
    EXPECT_EQ(Stored(Posting)[1][0], '*');
    // Both accounts are back at nothing.
    for (const std::string& account : Stored(Genled))
        EXPECT_EQ(core::NumericValue(records::Mid(account, records::GenledCellPosition(1, 11), 12)), 0)
            << account.substr(1, 4);

    ui.Screenshot(f, "/tmp/ledger_Posting.png");
    ui.PressKey(ui::vbKeyEscape);
    EXPECT_FALSE(f.IsLoaded());
}

TEST_F(PostingScreen, F1OnlyLooksAtTheCustomersAndKeepsTheCallerCode) {
    Make(Posting);
    UiDriver ui;
    ledger::Posting f;
    ui.Open(f);
    // An arbitrary non-zero value, so that the 0 seen inside the search and the 5 restored after
    // it can be told apart.
    core::CustSrchCaller = 5;
    ui.ExpectModal("CustSrch", [](ui::Form& search) {
        EXPECT_EQ(core::CustSrchCaller, 0) << "the search works on its own tables";
        search.Unload();
    });
    ui.PressKey(ui::vbKeyF1);
    ui.VerifyAllShown();
    EXPECT_EQ(core::CustSrchCaller, 5);
    EXPECT_TRUE(f.IsLoaded());
    // The caller code is global and would carry over into later tests.
    core::CustSrchCaller = 0;
}

TEST_F(PostingScreen, EnterWalksTheBoxesRoundAndASaveEmptiesTheAmount) {
    Make(Posting);
    UiDriver ui;
    ledger::Posting f;
    ui.Open(f);
    ui.Type(f.Text1(0), "05-11-2026");
    ui.PressKey(ui::vbKeyReturn);
    ui.Pick(f.Combo1, 2);
    ui.PressKey(ui::vbKeyReturn);
    // This second Enter leaves Combo2 on its first entry, 2110, and reaches the amount.
    ui.PressKey(ui::vbKeyReturn);
    ui.TypeKeys("12.5");
    ui.PressKey(ui::vbKeyReturn);
    ui.TypeKeys("Monthly fee");
    // Enter in the details goes on to the date, not to Save: nothing is stored.
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Text1(0).HasFocus());
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Combo1.HasFocus());
    EXPECT_TRUE(Stored(Posting).empty());

    ui.ExpectMsgBox("Information Saved!");
    ui.PressKey(ui::vbKeyF2);
    ui.VerifyAllShown();
    ASSERT_EQ(Stored(Posting).size(), 1u);
    EXPECT_EQ(f.Text1(1).Text(), "");
    EXPECT_EQ(f.Text1(0).Text(), "05-11-2026");
    EXPECT_EQ(f.Text1(2).Text(), "Monthly fee");
    EXPECT_TRUE(f.Combo1.HasFocus());
    // Walking on with Enter after the save reaches the empty amount box and then the date again.
    for (int i = 0; i < 2; ++i)
        ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Text1(1).HasFocus());
    for (int i = 0; i < 2; ++i)
        ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Text1(0).HasFocus());
    EXPECT_EQ(Stored(Posting).size(), 1u);
    // Saved again with the amount gone: refused, nothing stored.
    ui.ExpectMsgBox("You must specify an Amount!");
    ui.PressKey(ui::vbKeyF2);
    ui.VerifyAllShown();
    EXPECT_EQ(Stored(Posting).size(), 1u);
    f.Unload();
}

TEST_F(PostingScreen, ReportsOnlyMayNotPost) {
    Make(Posting);
    core::UserLevel = 5;
    UiDriver ui;
    ledger::Posting f;
    ui.Open(f);
    ui.Type(f.Text1(0), "05-11-2026");
    // Date and amount are both filled in, so the refusal comes from the user level and not from an
    // empty box.
    ui.Type(f.Text1(1), "10");
    ui.ExpectMsgBox("You have No Access to this function!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_TRUE(Stored(Posting).empty());
    f.Unload();
}

} // namespace
