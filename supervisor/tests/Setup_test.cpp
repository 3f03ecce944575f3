/*
 * Drives the form that edits the document counters in number.dat and checks the file's bytes after
 * each save. A box shows its stored counter plus one, the next number to be issued, and a save
 * stores the typed number less one. Counters and CounterIn turn numbers into the file's bytes and
 * back, so a test writes the file, opens the form, types, clicks Command1 and compares. Two tests
 * bring in another desk, which holds the update lock or draws a number while the form is open. The
 * message a click will raise is queued before that click.
 */
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "core/document_counters.h"
#include "core/numbered_files.h"
#include "core/tests/other_desk.h"
#include "core/update_lock.h"
#include "platform/ui/testing/ui_driver.h"
#include "supervisor/screens/Setup.h"
#include "supervisor/tests/supervisor_fixture.h"

namespace {

using ui::testing::UiDriver;

// number.dat with the twenty counters given (little-endian 32-bit integers).
std::string Counters(std::initializer_list<std::int32_t> values) {
    // Takes a list of any length: one value gives the four bytes that replace a single counter,
    // two a file that ends early. memcpy keeps the machine's own byte order, so the result matches
    // the file on a little-endian machine: 1234 becomes D2 04 00 00.
    std::string bytes;
    for (std::int32_t v : values) {
        char b[4];
        std::memcpy(b, &v, 4);
        bytes.append(b, 4);
    }
    return bytes;
}

// Records count from 1, four bytes each: record 1 starts at byte 0, record 7 at byte 24. There is
// no length check, so the bytes must reach to the end of the record asked for.
std::int32_t CounterIn(const std::string& bytes, int record) {
    std::int32_t v = 0;
    std::memcpy(&v, bytes.data() + (record - 1) * 4, 4);
    return v;
}

class SetupTest : public supervisor_tests::SupervisorTest {
  protected:
    // Reads the file anew at each call, so a comparison sees what is on disk at that moment.
    std::string Numbers() const { return folder.readFile("number.dat"); }
    // The form has boxes for the first seven; the other thirteen show whether a save keeps what it
    // does not edit. The fourth is 0, the case of a counter from which nothing has been drawn.
    const std::string kTwenty =
        Counters({1234, 56, 7, 0, 99, 3, 41, 800, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
};

TEST_F(SetupTest, ShowsTheNextNumbersAndStoresTheTypedOnesLessOne) {
    folder.writeFile("number.dat", kTwenty);
    UiDriver ui;
    supervisor::Setup f;
    ui.Open(f);
    // Each is the stored counter plus one: 1234 gives 1235, and 0 gives 1.
    const char* shown[] = {"1235", "57", "8", "1", "100", "4", "42"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(f.Text1(i).Text(), shown[i]) << i;

    // Unchanged, every counter is stored as it was.
    ui.ExpectMsgBox("Saved Ok!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(Numbers(), kTwenty);

    ui.Type(f.Text1(0), "5000");
    // 52 is below the 57 shown, so a counter can be set back as well as forward; 51 is what gets
    // stored.
    ui.Type(f.Text1(1), "52");
    ui.ExpectMsgBox("Saved Ok!");
    ui.Click(f.Command1);
    EXPECT_TRUE(f.IsLoaded());
    std::string want = kTwenty;
    // Box i stands at byte 4 * i, so these two replace bytes 0 to 3 and 4 to 7 and leave the other
    // eighteen counters.
    want.replace(0, 4, Counters({4999}));
    want.replace(4, 4, Counters({51}));
    EXPECT_EQ(Numbers(), want);
    {
        // The inner block ends the hold before the check below, which would otherwise find the
        // lock file open. 4999 is stored, so the number drawn is 5000, padded to eight digits.
        core::UpdateLockHold lock; // a number drawn as a save draws it
        EXPECT_EQ(core::NextNumber(1, 1), "00005000");
    }
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
}

TEST_F(SetupTest, CountersTheFileLacksStartAtOneAndAreWrittenBySaving) {
    // Eight bytes, two counters: the remaining five boxes have nothing to read and count from 0.
    folder.writeFile("number.dat", Counters({41, 5}));
    UiDriver ui;
    supervisor::Setup f;
    ui.Open(f);
    EXPECT_EQ(f.Text1(0).Text(), "42");
    EXPECT_EQ(f.Text1(1).Text(), "6");
    for (int i = 2; i < 7; ++i)
        EXPECT_EQ(f.Text1(i).Text(), "1") << i;
    ui.ExpectMsgBox("Saved Ok!");
    ui.Click(f.Command1);
    // The save extends the file to the form's seven counters, 28 bytes, and not to twenty. The
    // five unseen ones are stored as 1 - 1 = 0.
    EXPECT_EQ(Numbers(), Counters({41, 5, 0, 0, 0, 0, 0}));
}

TEST_F(SetupTest, ABoxWithoutANumberFromOneRefusesTheWholeSave) {
    folder.writeFile("number.dat", kTwenty);
    // Besides empty text, words, zero and negatives, the table holds texts a lenient number parser
    // would take: "12 " with its blank, "1e3", "+7", and "52x31", which begins with a number. Each
    // message names the box at fault.
    struct Case {
        int box;
        const char* typed;
        const char* message;
    } cases[] = {
        {0, "", "Must enter a valid Invoice number!"},    {1, "abc", "Must enter a valid Job number!"},
        {2, "0", "Must enter a valid WorkSheet number!"}, {4, "-5", "Must enter a valid Cheque (1) number!"},
        {6, "0.4", "Must enter a valid Receipt number!"},  {1, "52x31", "Must enter a valid Job number!"},
        {1, "12 ", "Must enter a valid Job number!"},      {1, "-3", "Must enter a valid Job number!"},
        {1, "1e3", "Must enter a valid Job number!"},      {5, "+7", "Must enter a valid Cheque (2) number!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new form for each case, so that nothing typed in the last one is carried over; the
        // file needs no rewriting, as each case has to leave it unchanged.
        UiDriver ui;
        supervisor::Setup f;
        ui.Open(f);
        ui.Type(f.Text1(3), "777"); // a good change beside the bad one is not written either
        ui.Type(f.Text1(c.box), c.typed);
        ui.ExpectMsgBox(c.message);
        ui.Click(f.Command1);
        ui.VerifyAllShown();
        EXPECT_EQ(Numbers(), kTwenty);
        // The click took the focus to the button; a refusal brings it back to the box to be
        // corrected.
        EXPECT_TRUE(f.Text1(c.box).HasFocus());
    }
}

// No number.dat is written here, so each box shows "1" and a selection of length 1 is the whole
// text.
TEST_F(SetupTest, EnterMovesBoxToBoxAndFromReceiptToSave) {
    UiDriver ui;
    supervisor::Setup f;
    ui.Open(f);
    ui.Focus(f.Text1(0));
    for (int i = 1; i < 7; ++i) {
        ui.PressKey(ui::vbKeyReturn);
        EXPECT_TRUE(f.Text1(i).HasFocus()) << i;
        EXPECT_EQ(f.Text1(i).SelLength(), 1) << i; // "1" selected on entry
    }
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Command1.HasFocus());
}

// Another workstation holds the update lock; it looks at the invoice counter just before it lets
// go: a save that waited for the lock has not written yet.
TEST_F(SetupTest, TheSaveWaitsForTheUpdateLock) {
    folder.writeFile("number.dat", kTwenty);
    UiDriver ui;
    supervisor::Setup f;
    ui.Open(f);
    ui.Type(f.Text1(0), "5000");
    EXPECT_TRUE(core_tests::RunWaitsForAnotherDesk(
        [&] {
            ui.ExpectMsgBox("Saved Ok!");
            ui.Click(f.Command1);
        },
        [&] { return CounterIn(folder.readFile("number.dat"), 1) == 1234; }));
    EXPECT_EQ(CounterIn(Numbers(), 1), 4999);
}

// Another desk draws an invoice number while the form is open: saving another counter leaves the
// invoice counter as that desk left it (no number is issued twice) and shows its next number.
TEST_F(SetupTest, ACounterLeftAsShownKeepsWhatAnotherDeskDrewMeanwhile) {
    folder.writeFile("number.dat", kTwenty);
    UiDriver ui;
    supervisor::Setup f;
    ui.Open(f);
    // The other desk is a child process. It closes its files first, so that it takes the lock
    // through a file it opened itself, and reports by exit code whether it drew 1235.
    table_tests::Child desk([] {
        core::CloseAllFiles();
        core::UpdateLockHold lock;
        return core::NextNumber(1, 1) == "00001235" ? 0 : 1;
    });
    ASSERT_EQ(desk.wait(), 0);
    ui.Type(f.Text1(6), "60");
    ui.ExpectMsgBox("Saved Ok!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    std::string want = kTwenty;
    // The first box still said 1235 from before the draw. Writing it back less one would restore
    // 1234 and issue 1235 again, so the drawn 1235 has to stand. 60 typed in the seventh box is
    // stored as 59 at byte 24.
    want.replace(0, 4, Counters({1235}));
    want.replace(24, 4, Counters({59}));
    EXPECT_EQ(Numbers(), want);
    EXPECT_EQ(f.Text1(0).Text(), "1236");
}

} // namespace
