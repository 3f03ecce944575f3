/*
 * Drives the form that lists, adds and deletes users and checks what reaches user.txt. Changes
 * stay in the form's list until Command1 saves them, and leaving by another way drops them. Tests
 * write the file or let the form create it, work the form through UiDriver, then read the result
 * as raw text or through core::ReadUserFile. Passwords are compared through StoredPasswordMatches
 * or by their stored text, since the file holds hashes. The later tests cover a save whose rename
 * fails and one that merges with another desk's save.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

#include "core/users/stored_password.h"
#include "core/users/user_file.h"
#include "platform/table/file_io.h"
#include "platform/ui/testing/line_list_checks.h"
#include "platform/ui/testing/ui_driver.h"
#include "supervisor/screens/Users.h"
#include "supervisor/tests/supervisor_fixture.h"
#include "testing/child_process.h"

namespace {

using supervisor::Users;
using ui::testing::UiDriver;

// Helpers over one form and the test's own folder; Add and Listed work on the form's list,
// UserFile on the disk, and the two agree only after a save.
class UsersTest : public supervisor_tests::SupervisorTest {
  protected:
    // A line is the ID padded to eight and then the level, so "A" at level 3 reads "A", seven
    // blanks, "3".
    std::vector<std::string> Listed(const Users& f) const {
        std::vector<std::string> lines;
        for (int i = 0; i < f.List1.ListCount(); ++i)
            lines.push_back(f.List1.List(i));
        return lines;
    }
    // For an addition that is expected to succeed: a refusal raises another message and fails the
    // test. Levels run from 1 to 5 and the combo's rows from 0, hence level - 1.
    void Add(UiDriver& ui, Users& f, const std::string& id, const std::string& password, int level) {
        ui.Type(f.Text1, id);
        ui.Type(f.Text2, password);
        ui.Pick(f.Combo1, level - 1);
        ui.ExpectMsgBox("User Added!");
        ui.Click(f.Command3);
        ui.VerifyAllShown();
    }
    std::string UserFile() const { return folder.readFile("user.txt"); }
};

TEST_F(UsersTest, AddDeleteAndSaveWriteOnlyHashedPasswords) {
    UiDriver ui;
    Users f;
    ui.Open(f);
    // Opening the form where there is no user file creates an empty one.
    ASSERT_TRUE(std::filesystem::exists(folder.path() / "user.txt"));
    EXPECT_EQ(UserFile(), "");
    EXPECT_EQ(f.List1.ListCount(), 0);
    EXPECT_EQ(f.Caption(), "User file");
    ASSERT_EQ(f.Combo1.ListCount(), 5);
    EXPECT_EQ(f.Combo1.List(0), " 1  System Manager");
    EXPECT_EQ(f.Combo1.List(4), " 5  Reports Only");
    // Row 1, which is level 2, is chosen until the clerk picks another.
    EXPECT_EQ(f.Combo1.ListIndex(), 1);

    Add(ui, f, "A", "pw1", 3);
    EXPECT_EQ(f.Text1.Text(), "");
    EXPECT_EQ(f.Text2.Text(), "");
    EXPECT_TRUE(f.Text1.HasFocus());
    Add(ui, f, "BB", "pw2", 1);
    EXPECT_EQ(Listed(f), (std::vector<std::string>{"A       3", "BB      1"}));

    ui.Pick(f.List1, 0);
    // A delete of a picked user raises no message, so none is queued.
    ui.Click(f.Command4);
    EXPECT_EQ(Listed(f), std::vector<std::string>{"BB      1"});

    ui.ExpectMsgBox("User List Updated!");
    ui.Click(f.Command1);
    EXPECT_FALSE(f.IsLoaded());

    const std::string written = UserFile();
    // The whole file must be this one line, so A's entry is gone too. The hash part admits no
    // colon, because colons separate the fields.
    EXPECT_TRUE(std::regex_match(written, std::regex(R"(^BB:pbkdf2-sha256\$[^:]+: 1\r\n$)"))) << written;
    const auto users = core::ReadUserFile(folder.prefix());
    // A read can give no list at all, and a user can lack a stored password, so both are tested
    // before they are dereferenced.
    ASSERT_TRUE(users && users->size() == 1);
    const core::UserLine& bb = (*users)[0];
    EXPECT_EQ(bb.id, "BB");
    EXPECT_EQ(bb.levelText, " 1");
    ASSERT_TRUE(bb.storedPassword);
    EXPECT_TRUE(core::StoredPasswordMatches(*bb.storedPassword, "pw2"));
    // pw1 belonged to the deleted A and must not open BB.
    EXPECT_FALSE(core::StoredPasswordMatches(*bb.storedPassword, "pw1"));
}

// After a Delete no user stays selected: a second Delete takes none the clerk did not pick.
TEST_F(UsersTest, ADeleteLeavesNoUserSelected) {
    UiDriver ui;
    Users f;
    ui.Open(f);
    Add(ui, f, "A", "pw1", 3);
    Add(ui, f, "BB", "pw2", 1);
    Add(ui, f, "C", "pw3", 2);
    ui.Pick(f.List1, 1);
    // This helper makes the first delete, which takes BB, and then the second, which has to be
    // refused with the message given. Had the selection slid to the next row, C would be missing
    // from the list below.
    ui::testing::ExpectDeleteLeavesNoneSelected(ui, f.List1, f.Command4, "No User selected to delete!");
    EXPECT_EQ(Listed(f), (std::vector<std::string>{"A       3", "C       2"}));
    ui.ExpectMsgBox("User List Updated!");
    ui.Click(f.Command1);
    EXPECT_EQ(core::ReadUserFile(folder.prefix())->size(), 2u);
}

TEST_F(UsersTest, OpeningListsTheUsableLinesAndSavingKeepsThemAsTheyWere) {
    const std::string a = core::MakeStoredPassword("a");
    const std::string blank = core::MakeStoredPassword("b");
    const std::string c = core::MakeStoredPassword("c");
    // A usable line has two colons; those with none or one are left out of the list. The IDs cover
    // the blank one, one already two wide, one too long and one too short.
    folder.writeFile("user.txt", "A :" + a + ": 3\r\n" +            //
                                     "no colon at all\r\n" +        //
                                     "  :" + blank + ": 3\n" +      // LF only
                                     "XY:one colon\r\n" +           //
                                     "LONGID:" + c + ":4\n" +       // cut to two
                                     "Q:" + std::string() + ": 5"); // padded, empty password, no line end
    UiDriver ui;
    Users f;
    ui.Open(f);
    // The user with the blank ID is listed like the others, as eight blanks and the level.
    EXPECT_EQ(Listed(f), (std::vector<std::string>{"A       3", "        3", "LO      4", "Q       5"}));

    ui.ExpectMsgBox("User List Updated!");
    ui.Click(f.Command1);
    // A save writes each entry in one form: ID of two characters, a blank before the level, CR LF
    // at the end. The hashes of the first three are the very texts read, not made anew, and the
    // two unusable lines are not written back.
    EXPECT_EQ(UserFile(),
              "A :" + a + ": 3\r\n" + "  :" + blank + ": 3\r\n" + "LO:" + c + ": 4\r\n" + "Q :: 5\r\n");
}

TEST_F(UsersTest, RefusesWhatTheLoginCouldNotTellApart) {
    UiDriver ui;
    Users f;
    ui.Open(f);

    ui.ExpectMsgBox("No User selected to delete!");
    ui.Click(f.Command4);

    ui.Type(f.Text1, "  ");
    ui.Type(f.Text2, "x");
    ui.ExpectMsgBox("No User ID!");
    ui.Click(f.Command3);

    // The colon ends the ID in user.txt, so an ID containing one would shift the fields after it
    // when read back. The password box still holds "x", since a refusal clears nothing.
    ui.Type(f.Text1, "A:");
    ui.ExpectMsgBox("User ID cannot contain ':'!");
    ui.Click(f.Command3);
    ui.VerifyAllShown();
    EXPECT_EQ(f.List1.ListCount(), 0);

    // An empty password is a password like any other: once.
    Add(ui, f, " A", "", 2);
    Add(ui, f, "B", " spaced pw  ", 4);
    for (const std::string password : {"", " spaced pw  "}) {
        // The ID is one not in the list, so the refusal can come only from the password.
        ui.Type(f.Text1, "C");
        ui.Type(f.Text2, password);
        ui.ExpectMsgBox("Password already in use!");
        ui.Click(f.Command3);
        ui.VerifyAllShown();
    }
    EXPECT_EQ(f.Text1.Text(), "C"); // nothing added, nothing cleared
    // A repeated ID is allowed.
    Add(ui, f, "B", "other", 5);
    EXPECT_EQ(Listed(f), (std::vector<std::string>{" A      2", "B       4", "B       5"}));

    ui.ExpectMsgBox("User List Updated!");
    ui.Click(f.Command1);
    const auto users = core::ReadUserFile(folder.prefix());
    ASSERT_TRUE(users && users->size() == 3);
    // A leading blank is part of the ID and is kept, while the short "B" is filled to "B " at the
    // end.
    EXPECT_EQ((*users)[0].id, " A");
    EXPECT_TRUE(core::StoredPasswordMatches(*(*users)[0].storedPassword, ""));
    EXPECT_EQ((*users)[1].id, "B ");
    // Stored exactly as typed, blanks and all.
    EXPECT_TRUE(core::StoredPasswordMatches(*(*users)[1].storedPassword, " spaced pw  "));
    // Trimming on either side, when storing or when comparing, would make this match.
    EXPECT_FALSE(core::StoredPasswordMatches(*(*users)[1].storedPassword, "spaced pw"));
}

TEST_F(UsersTest, EveryWayOutButSaveLeavesTheFileAsItWas) {
    // The broken line is there as a tell-tale: a save would drop it, so even one that changed no
    // user would alter these bytes.
    const std::string before = "AD:" + core::MakeStoredPassword("demo") +
                               ": 1\r\nB :" + core::MakeStoredPassword("x") + ": 4\r\nbroken line\r\n";
    // Written once for all five ways, as each must leave the file as the next one needs it.
    folder.writeFile("user.txt", before);
    enum Way { Exit, EscapeInId, EscapeInPassword, EscapeInPower, CloseBox };
    for (Way way : {Exit, EscapeInId, EscapeInPassword, EscapeInPower, CloseBox}) {
        SCOPED_TRACE(way);
        UiDriver ui;
        Users f;
        ui.Open(f);
        // Row 1 is B. A delete and an addition are both pending before the form is left, so there
        // is something to lose each time.
        ui.Pick(f.List1, 1);
        ui.Click(f.Command4);
        Add(ui, f, "N", "new", 3);
        switch (way) {
        case Exit:
            ui.Click(f.Command2);
            break;
        case EscapeInId:
            ui.Focus(f.Text1);
            ui.PressKey(ui::vbKeyEscape);
            break;
        case EscapeInPassword:
            ui.Focus(f.Text2);
            ui.PressKey(ui::vbKeyEscape);
            break;
        case EscapeInPower:
            ui.Focus(f.Combo1);
            ui.PressKey(ui::vbKeyEscape);
            break;
        case CloseBox:
            ui.CloseWindow(f);
            break;
        }
        EXPECT_FALSE(f.IsLoaded());
        EXPECT_EQ(UserFile(), before);
    }
}

TEST_F(UsersTest, EnterMovesFromBoxToBoxAndOnToSave) {
    UiDriver ui;
    Users f;
    ui.Open(f);
    ui.Type(f.Text1, "ABC");
    // The box takes two characters, the width of an ID in the file.
    EXPECT_EQ(f.Text1.Text(), "AB");
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Text2.HasFocus());
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_TRUE(f.Combo1.HasFocus());
    ui.PressKey(ui::vbKeyReturn);
    // Enter from the combo goes to the save button, past Command3, and pressing it there has not
    // yet saved: the form is still loaded.
    EXPECT_TRUE(f.Command1.HasFocus());
    EXPECT_TRUE(f.IsLoaded());
}

TEST_F(UsersTest, AFailedSaveKeepsTheOldFileAndTheForm) {
    const std::string before = "AD:" + core::MakeStoredPassword("demo") + ": 1\r\n";
    folder.writeFile("user.txt", before);
    UiDriver ui;
    Users f;
    ui.Open(f);
    Add(ui, f, "N", "new", 3);

    // The save writes a temporary file and renames it over user.txt, so a rename that returns -1
    // fails it at the last step, with the new text written and the old file in place.
    table::FileOps failing = table::DefaultFileOps();
    failing.rename = [](const char*, const char*) { return -1; };
    table::SetFileOps(failing);
    ui.ExpectMsgBox("The User List could not be saved! user.txt is unchanged.");
    ui.Click(f.Command1);
    // The file operations are shared by the whole process; left in place, the failing rename would
    // also spoil the second save below and later tests.
    table::SetFileOps(table::DefaultFileOps());

    EXPECT_TRUE(f.IsLoaded());
    EXPECT_EQ(UserFile(), before);
    // No temporary left: user.txt and the update lock's file alone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "Update.tst"));
    // The form kept its list, so the same click now succeeds without anything typed again, and the
    // file holds AD and N.
    ui.ExpectMsgBox("User List Updated!");
    ui.Click(f.Command1);
    EXPECT_EQ(core::ReadUserFile(folder.prefix())->size(), 2u);
}

// Two supervisors with the list open at once: desk B saves (a user removed, one's level changed,
// one added) after desk A listed the users; A's save then removes and adds its own and keeps all of
// B's. A user both changed holds the later save's entry.
TEST_F(UsersTest, ASaveKeepsWhatAnotherDeskSavedSinceTheListWasShown) {
    const std::string a = core::MakeStoredPassword("a"), b = core::MakeStoredPassword("b"),
                      c = core::MakeStoredPassword("c"), d = core::MakeStoredPassword("d"),
                      e = core::MakeStoredPassword("e");
    folder.writeFile("user.txt",
                     "AA:" + a + ": 1\r\nBB:" + b + ": 2\r\nCC:" + c + ": 3\r\nEE:" + e + ": 3\r\n");
    UiDriver ui;
    Users f;
    ui.Open(f);
    ASSERT_EQ(f.List1.ListCount(), 4);

    table_tests::Child deskB([&] {
        core::CloseAllFiles();
        // A save is given the list as it was loaded and as it was edited, and applies the
        // difference to the file. Here that removes BB, moves CC from 3 to 4 and EE from 3 to 5,
        // and adds DD.
        const std::vector<core::UserFileEntry> loaded{{"AA", a, 1}, {"BB", b, 2}, {"CC", c, 3}, {"EE", e, 3}};
        const std::vector<core::UserFileEntry> edited{{"AA", a, 1}, {"CC", c, 4}, {"EE", e, 5}, {"DD", d, 5}};
        return supervisor::SaveUserList(loaded, edited) ? 0 : 1;
    });
    ASSERT_EQ(deskB.wait(), 0);

    ui.Pick(f.List1, 0); // AA
    ui.Click(f.Command4);
    // With AA gone the list is BB, CC, EE, so row 2 is EE.
    ui.Pick(f.List1, 2); // EE, deleted here too and added anew
    ui.Click(f.Command4);
    Add(ui, f, "FF", "f", 2);
    Add(ui, f, "EE", "e2", 1);
    ui.ExpectMsgBox("User List Updated!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();

    const auto users = core::ReadUserFile(folder.prefix());
    ASSERT_TRUE(users);
    std::vector<std::string> lines;
    for (const core::UserLine& u : *users)
        lines.push_back(u.id + u.levelText);
    // B left AA, CC, EE, DD. A's save takes out AA, puts its own EE in the old one's place and
    // appends FF. BB, which A still listed unchanged, does not come back, and CC keeps B's level 4
    // though A showed 3.
    EXPECT_EQ(lines, (std::vector<std::string>{"CC 4", "EE 1", "DD 5", "FF 2"}));
    EXPECT_EQ(*(*users)[0].storedPassword, c);
    EXPECT_TRUE(core::StoredPasswordMatches(*(*users)[1].storedPassword, "e2"));
    EXPECT_EQ(*(*users)[2].storedPassword, d);
}

} // namespace
