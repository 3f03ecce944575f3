/*
 * Drives the ledger account screen against real tables in a test folder: listing, picking, adding
 * and deleting accounts, the refusal for user level 4, and a delete that meets a table held by
 * another process. Each step is checked on the screen and, for deletes, in the stored rows as
 * well. Message boxes are queued before the key or click that raises them, and VerifyAllShown then
 * confirms that they appeared.
 */
#include "main/ledger/screens/Genled.h"
#include "main/ledger/ledger_accounts.h"

#include "core/formats.h"
#include "core/screens/screen_registry.h"
#include "ledger_fixture.h"
#include "main/customers/screens/screens.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "records/customer.h"
#include "testing/child_process.h"

#include <filesystem>
#include <map>

using ledger_tests::AccountRow;
using records::Genled;
using ui::testing::UiDriver;

namespace {

class GenledScreen : public ledger_tests::LedgerTest {
  protected:
    void SetUp() override {
        LedgerTest::SetUp();
        // F3 opens the customer search by name, so it must be registered before a test presses the
        // key; TearDown removes it again so that later tests start without it.
        customers::RegisterSharedScreens();
        Make(records::Customer);
        Make(records::Posting);
        Make(records::Expense);
    }
    void TearDown() override {
        core::RegisterScreen("CustSrch", nullptr);
        LedgerTest::TearDown();
    }
};

TEST_F(GenledScreen, ListsPicksSavesAndDeletes) {
    Make(Genled, {AccountRow("6110", "Rent"), AccountRow("2110", "Cash at Bank"), AccountRow("4010", "Sales")});
    UiDriver ui;
    ledger::Genled f;
    ui.Open(f);
    ASSERT_EQ(f.Combo1.ListCount(), 3);
    // The rows were stored as 6110, 2110, 4010, yet the list runs in code order, which puts 2110
    // first and 6110 at index 2.
    EXPECT_EQ(f.Combo1.List(0), "2110 " + core::PadRight("Cash at Bank", 32));
    EXPECT_EQ(f.Combo1.List(2).substr(0, 4), "6110");
    // The first entry is chosen at once.
    EXPECT_EQ(f.Text1(0).Text(), "2110");
    EXPECT_EQ(f.Text1(1).Text(), "Cash at Bank");
    EXPECT_EQ(f.Label1(4).Caption(), "Ledger type is Asset (Balance Sheet).");

    ui.Pick(f.Combo1, 2);
    EXPECT_EQ(f.Text1(0).Text(), "6110");
    EXPECT_EQ(f.Text1(1).Text(), "Rent");
    // A label shows a doubled ampersand as a single one; one alone would underline the next
    // character.
    EXPECT_EQ(f.Label1(4).Caption(), "Ledger type is General Expense (Profit && Loss).");

    // A new code: leaving the box pads it and finds nothing.
    ui.Type(f.Text1(0), "612");
    ui.PressKey(ui::vbKeyReturn);
    // The code is filled with zeros on the left to four digits, so 612 becomes 0612 and not 6120.
    // As no such account exists, the name left from 6110 is cleared.
    EXPECT_EQ(f.Text1(0).Text(), "0612");
    EXPECT_EQ(f.Text1(1).Text(), "");
    EXPECT_EQ(f.Label1(4).Caption(), "Ledger type is Undefined.");
    ui.Type(f.Text1(0), "6120");
    ui.Type(f.Text1(1), "Bank Fees");
    ui.ExpectMsgBox("Information Saved");
    ui.PressKey(ui::vbKeyF2);
    ui.VerifyAllShown();
    EXPECT_EQ(f.Combo1.ListCount(), 4);
    EXPECT_EQ(f.Combo1.List(3).substr(0, 4), "6120");
    EXPECT_EQ(f.Text1(0).Text(), "");
    EXPECT_EQ(f.Text1(1).Text(), "");
    EXPECT_EQ(f.Label1(4).Caption(), "") << "no type for an empty code";
    EXPECT_TRUE(f.Text1(0).HasFocus());

    // F3 only looks.
    ui.ExpectModal("CustSrch", [](ui::Form& search) { search.Unload(); });
    ui.PressKey(ui::vbKeyF3);
    ui.VerifyAllShown();

    ui.Type(f.Text1(0), "6120");
    ui.ExpectMsgBox("Delete ledger 6120?", ui::vbYes);
    ui.ExpectMsgBox("Ledger deleted!");
    ui.Click(f.Command4);
    ui.VerifyAllShown();
    EXPECT_EQ(f.Combo1.ListCount(), 3);
    EXPECT_EQ(f.Text1(0).Text(), "");
    EXPECT_EQ(f.Label1(4).Caption(), "");
    const auto stored = Stored(Genled);
    // A delete only marks the row: all four are still stored, and the added account, last in the
    // file, now begins with the deletion mark '*'.
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored[3].substr(0, 5), "*6120");

    // Declining the question changes nothing.
    ui.Type(f.Text1(0), "6110");
    ui.ExpectMsgBox("Delete ledger 6110?", ui::vbNo);
    ui.Click(f.Command4);
    ui.VerifyAllShown();
    EXPECT_EQ(Stored(Genled), stored);

    ui.Screenshot(f, "/tmp/ledger_Genled.png");
    ui.PressKey(ui::vbKeyEscape);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(core::Slot(ledger::kGenledSlot), nullptr);
}

TEST_F(GenledScreen, AnEmptyChartShowsNothingAndLevelFourIsRefusedBeforeTheQuestion) {
    Make(Genled);
    core::UserLevel = 4;
    UiDriver ui;
    ledger::Genled f;
    ui.Open(f);
    EXPECT_EQ(f.Combo1.ListCount(), 0);
    EXPECT_EQ(f.Combo1.ListIndex(), -1);
    EXPECT_EQ(f.Text1(0).Text(), "");
    ui.Type(f.Text1(0), "6110");
    // Only the refusal is queued, not the delete question, which pins the order: the level is
    // checked before the user is asked.
    ui.ExpectMsgBox("You have No Access to this function!");
    ui.Click(f.Command4);
    ui.VerifyAllShown();
    f.Unload();
}

// A pack at another workstation holds the postings deny-write while a delete here checks them
// under the update lock: the delete's update is undone and the lock let go before the user hears
// that nothing was saved, the account stays, and the program goes on; once the pack is through the
// same button deletes.
TEST_F(GenledScreen, ADeleteMeetingTablesAPackHoldsIsToldAndTheProgramGoesOn) {
    Make(Genled, {AccountRow("6110", "Rent"), AccountRow("6120", "Bank Fees")});
    // Takes the contents of every file in the folder by name, so that two moments can be compared
    // byte for byte.
    auto folderBytes = [&] {
        std::map<std::string, std::string> bytes;
        for (const auto& e : std::filesystem::directory_iterator(folder.path()))
            bytes[e.path().filename().string()] = folder.readFile(e.path().filename().string());
        return bytes;
    };
    table_tests::Signal holding, done;
    // The child opens the postings in access mode 1, reports 'h' if it got them or 'n' if not, and
    // keeps them open until it is told to finish. Waiting for 'h' below makes sure the table is
    // held before the delete is tried.
    table_tests::Child pack([&] {
        table::Code4* run = table::code4initVB();
        table::code4accessMode(run, 1);
        holding.raise(table::d4open(run, folder.prefix() + "posting") ? 'h' : 'n');
        done.waitFor();
        return 0;
    });
    ASSERT_EQ(holding.waitFor(), 'h');
    UiDriver ui;
    ledger::Genled f;
    ui.Open(f);
    // Taken after the screen has opened, so that only what the delete does can make a difference.
    const auto before = folderBytes();
    ui.Type(f.Text1(0), "6120");
    ui.ExpectMsgBox("Delete ledger 6120?", ui::vbYes);
    ui.ExpectMsgBox(
        "Could Not Open posting now: a maintenance run (pack, index rebuild or purge) holds the tables. "
        "Please try again in a moment. Nothing was saved.");
    ui.Click(f.Command4);
    ui.VerifyAllShown();
    EXPECT_FALSE(ended());
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
    EXPECT_EQ(f.Combo1.ListCount(), 2);
    const auto after = folderBytes();
    // Each file there before must still exist, since at() throws for a missing name, and must hold
    // the same bytes. Update.tst is exempt.
    for (const auto& [name, content] : before)
        if (name != "Update.tst") {
            EXPECT_TRUE(after.at(name) == content) << name;
        }

    done.raise();
    // The child must have ended, and so released the table, before the delete is tried again.
    ASSERT_EQ(pack.wait(), 0);
    ui.ExpectMsgBox("Delete ledger 6120?", ui::vbYes);
    ui.ExpectMsgBox("Ledger deleted!");
    ui.Click(f.Command4);
    ui.VerifyAllShown();
    // Account 6120 was the second row stored, hence index 1.
    EXPECT_EQ(Stored(Genled)[1].substr(0, 5), "*6120");
    f.Unload();
}

} // namespace
