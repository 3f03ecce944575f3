/*
 * Drives the special instructions screen against a small table on disk and checks both what the
 * screen shows and what is stored. Each test starts from three instructions stored out of code
 * order, so that list positions and record positions can be told apart. A message box has to be
 * announced before the click that raises it. The user level is shared state, which SetUp sets to 1
 * and TearDown returns to 0.
 */
#include "main/jobs/screens/InstructionCodesForm.h"

#include "core/run_state.h"
#include "core/update_lock.h"
#include "jobs_fixture.h"
#include "main/jobs/instruction_codes.h"
#include "platform/ui/testing/line_list_checks.h"
#include "platform/ui/testing/ui_driver.h"
#include "records/instruction_codes.h"

namespace {

using jobs::SpecInst;
using ui::testing::UiDriver;

// The price must be given as stored, right-aligned in 8 characters, because tests compare whole
// records with the result.
std::string Special(const std::string& code, const std::string& text, const std::string& price) {
    return testing_support::Record(records::SpecInst,
                                   {{"CODE", code}, {"DESCRIPTN", text}, {"PRICE", price}});
}

class SpecInstTest : public core_tests::DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        core::UserLevel = 1;
        jobs_tests::MakeIndexedTable(folder.prefix(), records::SpecInst,
                                     {Special("M01", "Moulding to be stained walnut", "   12.00"),
                                      Special("H04", "Single V groove", "  123.45"),
                                      Special("G02", "Use non-reflective glass", "    8.50")});
    }
    void TearDown() override {
        core::UserLevel = 0;
        DataFolderTest::TearDown();
    }
    std::vector<std::string> Stored() const { return jobs_tests::StoredRecords(folder.prefix(), "SpecInst"); }
    static std::vector<std::string> Codes(const SpecInst& f) {
        std::vector<std::string> codes;
        for (int i = 0; i < f.List1.ListCount(); ++i)
            codes.push_back(f.List1.List(i).substr(0, 3));
        return codes;
    }
    void Enter(UiDriver& ui, SpecInst& f, const std::string& code, const std::string& text,
               const std::string& price) {
        ui.Type(f.Text1(0), code);
        ui.Type(f.Text1(1), text);
        ui.Type(f.Text1(2), price);
    }
};

TEST_F(SpecInstTest, CodeTypedInLowerCaseIsSavedAndListedInCodeOrder) {
    UiDriver ui;
    SpecInst f;
    ui.Open(f);
    EXPECT_EQ(f.Caption(), "Special Instructions");
    ASSERT_EQ(Codes(f), (std::vector<std::string>{"G02", "H04", "M01"}));
    // The 15 letters and 39 spaces make a 54-character text column, and the price follows in 9
    // characters.
    EXPECT_EQ(f.List1.List(1), "H04 " + std::string("Single V groove") + std::string(39, ' ') + "   123.45");

    Enter(ui, f, "h01", "Wet mount on foam board", "-5");
    EXPECT_EQ(f.Text1(0).Text(), "H01");
    ui.ExpectMsgBox("Saved Ok!");
    ui.Click(f.Command1);
    EXPECT_EQ(Codes(f), (std::vector<std::string>{"G02", "H01", "H04", "M01"}));
    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 4u);
    // The new record goes to the end of the table although the list shows it second. The typed
    // "-5" is stored with two decimals in 8 characters.
    EXPECT_EQ(stored[3], Special("H01", "Wet mount on foam board", "   -5.00"));
    // Saving must let go of the update lock, or other desks would be kept waiting.
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));

    // A price that isn't a number doesn't stop the save; it is stored as zero.
    Enter(ui, f, "S10", "Sign the back", "abc");
    ui.ExpectMsgBox("Saved Ok!");
    ui.Click(f.Command1);
    EXPECT_EQ(Stored()[4], Special("S10", "Sign the back", "    0.00"));
}

TEST_F(SpecInstTest, AClickOnTheHighlightedInstructionLoadsItAgain) {
    UiDriver ui;
    SpecInst f;
    ui.Open(f);
    // The helper gets the list line, a reader for the three boxes, the values expected in them and
    // a step that types over them. The typed changes make a repeated load visible, as the boxes
    // would otherwise look the same with or without it.
    ui::testing::ExpectEveryClickLoads(
        ui, f.List1, 1,
        [&f] {
            return std::vector<std::string>{f.Text1(0).Text(), f.Text1(1).Text(), f.Text1(2).Text()};
        },
        {"H04", "Single V groove", "123.45"},
        [&] {
            ui.Type(f.Text1(1), "Double V groove");
            ui.Type(f.Text1(2), "150");
        });
}

// Several codes break more than one rule, which fixes the order of the checks. "Z" is too short
// and has a wrong first letter, and the letter message wins; "A 1" has a wrong letter and a space,
// and the space message wins. H00 and H16 lie just outside the H range, and H15 is its last valid
// code.
TEST_F(SpecInstTest, CodeChecksShowTheLastFailingOne) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "Code must be 3 characters!"},
        {"H1", "Code must be 3 characters!"},
        {"A12", "First character must be G,B,M,H or X"},
        {"Z", "First character must be G,B,M,H or X"},
        {"ZAB", "First character must be G,B,M,H or X"},
        {"H 1", "No spaces allowed!"},
        {"A 1", "No spaces allowed!"},
        {"H16", "H codes must be H01 to H15!"},
        {"H00", "H codes must be H01 to H15!"},
        {"HAB", "H codes must be H01 to H15!"},
        {"H15", ""},
        {"S12", ""},
        {"X12", ""},
        {"B01", ""},
    };
    for (const auto& [code, message] : cases)
        EXPECT_EQ(jobs::SpecInstCodeFault(code), message) << code;

    UiDriver ui;
    SpecInst f;
    ui.Open(f);
    // The leading space is trimmed before the check. Untrimmed, " H1" would have 3 characters and
    // get a different message.
    Enter(ui, f, " H1", "Trimmed, then too short", "1");
    ui.ExpectMsgBox("Code must be 3 characters!");
    ui.Click(f.Command1);
    EXPECT_EQ(Stored().size(), 3u);
}

TEST_F(SpecInstTest, SavingAnExistingCodeRewritesItInPlace) {
    UiDriver ui;
    SpecInst f;
    ui.Open(f);
    ui.Pick(f.List1, 1);
    EXPECT_EQ(f.Text1(0).Text(), "H04");
    EXPECT_EQ(f.Text1(1).Text(), "Single V groove");
    EXPECT_EQ(f.Text1(2).Text(), "123.45");
    ui.Type(f.Text1(1), "Single V groove, 5mm from window");
    ui.ExpectMsgBox("Saved Ok!");
    ui.Click(f.Command1);
    // The count stays at 3 and the change shows at index 1, so the save rewrote the record and did
    // not append a second H04.
    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[1], Special("H04", "Single V groove, 5mm from window", "  123.45"));
    EXPECT_EQ(Codes(f), (std::vector<std::string>{"G02", "H04", "M01"}));
}

TEST_F(SpecInstTest, LeavingTheCodeBoxFillsAKnownInstruction) {
    UiDriver ui;
    SpecInst f;
    ui.Open(f);
    // Text and price are typed before the code, so that the unknown B99 can be seen to leave them
    // alone and the known M01 to replace them.
    ui.Type(f.Text1(1), "kept");
    ui.Type(f.Text1(2), "1.00");
    ui.Type(f.Text1(0), "b99");
    ui.Focus(f.Text1(1));
    EXPECT_EQ(f.Text1(0).Text(), "B99");
    EXPECT_EQ(f.Text1(1).Text(), "kept");
    ui.Type(f.Text1(0), "m01");
    ui.Focus(f.Text1(1));
    EXPECT_EQ(f.Text1(1).Text(), "Moulding to be stained walnut");
    EXPECT_EQ(f.Text1(2).Text(), "12.00");
}

TEST_F(SpecInstTest, DeleteMarksTheSelectedInstructionAndRefreshesTheList) {
    UiDriver ui;
    SpecInst f;
    ui.Open(f);
    ui.Click(f.Command3); // no line selected: nothing
    ui.Pick(f.List1, 0);
    ui.ExpectMsgBox("Deleted ok!");
    ui.Click(f.Command3);
    EXPECT_EQ(Codes(f), (std::vector<std::string>{"H04", "M01"}));
    EXPECT_EQ(Stored()[2][0], '*');

    ui.Click(f.Command2);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(core::DataHandles[jobs::kSpecInstSlot], nullptr);
}

// Level 5 may neither save nor delete, and level 4 may save but not delete. The level is changed
// while the screen is open, so the right has to be checked at each click and not just on opening.
TEST_F(SpecInstTest, LevelsWithoutTheRightWriteNothing) {
    UiDriver ui;
    SpecInst f;
    ui.Open(f);
    core::UserLevel = 5;
    Enter(ui, f, "X01", "Reports only", "1");
    ui.ExpectMsgBox("You have No Access to this function!");
    ui.Click(f.Command1);
    ui.Pick(f.List1, 0);
    ui.ExpectMsgBox("You have No Access to this function!");
    ui.Click(f.Command3);

    core::UserLevel = 4;
    ui.ExpectMsgBox("You have No Access to this function!");
    ui.Click(f.Command3);
    EXPECT_EQ(Stored().size(), 3u);
    // A blank in character 0 shows that G02 was not marked by either refused delete.
    EXPECT_EQ(Stored()[2][0], ' ');
    Enter(ui, f, "X01", "No delete functions", "1");
    ui.ExpectMsgBox("Saved Ok!");
    ui.Click(f.Command1);
    EXPECT_EQ(Stored().size(), 4u);
    ui.Screenshot(f, "/tmp/jobs_SpecInst.png");
}

} // namespace
