/*
 * Drives the supervisor's login, new-password and menu forms through a UI driver and checks what
 * they leave in the program folder, in the `core` globals and in the recorded end status. A test
 * lays out its files, queues the modal or message it expects, and then sends the click or key that
 * brings it up; queued later, the expectation would miss a modal that opens inside that call. The
 * fixtures build on one another: the first supplies the program folder and catches the program's
 * end, and the login and menu fixtures add their own expectations and hooks.
 */
#include <QLineEdit>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "core/formats.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "core/users/code_file.h"
#include "core/users/stored_password.h"
#include "platform/table/table.h"
#include "platform/ui/app.h"
#include "platform/ui/testing/ui_driver.h"
#include "supervisor/screens/FirstScr.h"
#include "supervisor/screens/Mmenu.h"
#include "supervisor/screens/Password.h"
#include "supervisor/screens/program_start.h"
#include "supervisor/screens/screens.h"
#include "supervisor/screens/supervisor_state.h"
#include "supervisor/tests/supervisor_fixture.h"
#include "tools/mkdata/data_folder.h"

using supervisor::FirstScr;
using supervisor::Mmenu;
using ui::testing::UiDriver;

namespace {

// A supervisor run before its login: code.txt in a program folder of its own, no table library
// yet (the login makes it), and the screen opener free to hook.
class StartTest : public supervisor_tests::SupervisorTest {
  protected:
    // The table library is dropped after the base set-up so that a test begins with a null
    // `CodeBaseHandle`. The login tests lean on this: non-null in the menu shows that the login
    // made it, and null after Esc shows that it did not.
    void SetUp() override {
        SupervisorTest::SetUp();
        ForgetTableLibrary();
        std::filesystem::create_directory(folder.path() / "program");
        ui::SetProgramFolderForTesting(programFolder());
        // Only the first end counts: a refused login ends, and its form is not gone under a test.
        core::InterceptProgramEnd([this](int status) {
            // A test that ends the program more than once must reset `endStatus` in between, or
            // the later status is ignored.
            if (!endStatus) endStatus = status;
        });
    }
    // The opener goes first because the menu fixture's hook captures `this`, which must not be
    // called once the fixture is destroyed.
    void TearDown() override {
        core::SetScreenOpener({});
        core::CloseAllTables();
        ui::SetProgramFolderForTesting("");
        SupervisorTest::TearDown();
    }
    // Clearing the pointer after the undo makes a repeated call do nothing and keeps the released
    // handle from being used again.
    static void ForgetTableLibrary() {
        if (core::CodeBaseHandle) table::code4initUndo(core::CodeBaseHandle);
        core::CodeBaseHandle = nullptr;
    }
    // Ends in a slash, so a file name can be appended directly.
    std::string programFolder() const { return folder.prefix() + "program/"; }
    std::string readProgramFile(const std::string& name) const { return folder.readFile("program/" + name); }
    void writeProgramFile(const std::string& name, const std::string& bytes) const {
        folder.writeFile("program/" + name, bytes);
    }
};

class LoginTest : public StartTest {
  protected:
    // Expects the menu and closes it with "&Quit" after `check`.
    static void ExpectMenuThenQuit(UiDriver& ui, std::function<void()> check = {}) {
        // `check` is captured by value because the handler runs later, when the menu opens and
        // this function has returned. Whatever the caller's lambda holds by reference must still
        // be alive then.
        ui.ExpectModal("Mmenu", [&ui, check](ui::Form& form) {
            if (check) check();
            ui.Click(static_cast<Mmenu&>(form).Command7);
        });
    }
};

// Each case logs in with a fresh form. An accepted one must reach the menu and end with status 0
// through its Quit button; a refused one must show the message and end with status 1.
TEST_F(LoginTest, OnlyTheStoredPasswordWithTrailingBlanksOpensTheMenu) {
    const std::string secret = core::CodeFileText("Secret");
    struct Case {
        const char* what;
        std::optional<std::string> codeFile; // none: no code.txt
        std::string typed;
        bool byEnter;
        bool accepted;
    } cases[] = {
        {"exact", secret, "Secret", false, true},
        {"trailing blanks", secret, "Secret  ", true, true},
        {"leading blank", secret, " Secret", false, false},
        {"other capitals", secret, "secret", true, false},
        {"no code.txt", std::nullopt, "Secret", false, false},
        {"empty code.txt", std::string(), "Secret", true, false},
        {"no end mark", core::MakeStoredPassword("Secret") + "\r\n", "Secret", false, false},
        {"end mark on line 2", core::MakeStoredPassword("Secret") + "\r\n\xFF\r\n", "Secret", false, false},
        {"an old scrambled file", std::string("\x93\xA5\xA3\xB2\xA5\xB4\xFF\r\n"), "Secret", true, false},
        {"empty password typed", secret, "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the "no code.txt" case would find the file of the case before it.
        std::filesystem::remove(folder.path() / "program" / "code.txt");
        if (c.codeFile) writeProgramFile("code.txt", *c.codeFile);
        endStatus.reset();
        // A marker that the login must overwrite: if the record were not read, the menu check
        // would find this text and not 256 blanks.
        core::ConfigRecord1 = "left over";

        UiDriver ui;
        FirstScr f;
        ui.Open(f);
        ui.Type(f.Text1, c.typed);
        if (c.accepted) {
            ExpectMenuThenQuit(ui, [&] {
                EXPECT_FALSE(f.isVisible());
                // The handle was null before the login, so a value here was made on the way to the
                // menu.
                EXPECT_NE(core::CodeBaseHandle, nullptr);
                // config1.dat is missing: a blank configuration, not a message.
                EXPECT_EQ(core::ConfigRecord1, std::string(256, ' '));
                EXPECT_FALSE(endStatus);
            });
        } else {
            // The 0 is the error number: a missing file and a wrong password both report no error,
            // unlike a file that exists but cannot be read.
            ui.ExpectMsgBox("Incorrect or No Password! (0)");
        }
        if (c.byEnter)
            ui.PressKey(ui::vbKeyReturn);
        else
            ui.Click(f.Command1);
        ui.VerifyAllShown();

        EXPECT_EQ(endStatus, c.accepted ? 0 : 1);
        // The box gives its text back without trailing blanks, so "Secret  " reads as "Secret" and
        // is accepted, while " Secret" keeps its leading blank and is refused.
        EXPECT_EQ(f.Text1.Text(), core::TrimRight(c.typed));
        // An accepted case leaves the library open; dropping it lets the next case start from null
        // again.
        ForgetTableLibrary();
    }
}

TEST_F(LoginTest, ACodeFileThatCannotBeReadNamesItsErrorAndEscEndsAtOnce) {
    // A directory under the file's name makes the read itself fail, which a missing file does not
    // do: that counts as error 0.
    std::filesystem::create_directory(folder.path() / "program" / "code.txt");
    {
        // The block destroys this driver and form before the second pair is built.
        UiDriver ui;
        FirstScr f;
        ui.Open(f);
        ui.Type(f.Text1, "Secret");
        ui.ExpectMsgBoxContaining("Incorrect or No Password! (");
        ui.PressKey(ui::vbKeyReturn);
        ui.VerifyAllShown();
        // Must stop the test on failure, since the next check indexes the first message.
        ASSERT_EQ(ui.MessagesShown().size(), 1u);
        // The error number itself is left open; what matters is that it is not 0.
        EXPECT_NE(ui.MessagesShown()[0].prompt, "Incorrect or No Password! (0)");
        EXPECT_EQ(endStatus, 1);
    }

    // The refused login above has already stored status 1, which would hide the status of the Esc
    // below.
    endStatus.reset();
    UiDriver ui;
    FirstScr f;
    ui.Open(f);
    // The echo mode is read from the Qt widget beneath the text box, hence the cast; the null
    // check stops the test before a failed cast is used.
    auto* box = qobject_cast<QLineEdit*>(f.Text1.widget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->echoMode(), QLineEdit::Password);
    EXPECT_EQ(f.Caption(), "corvantile Supervisor");
    EXPECT_EQ(f.Command1.Caption(), "&Proceed");
    ui.Type(f.Text1, "Sec");
    // Esc ends with status 0 although the code file is still unreadable: no message is expected,
    // and the table library is not made.
    ui.PressKey(ui::vbKeyEscape);
    EXPECT_EQ(endStatus, 0);
    EXPECT_EQ(core::CodeBaseHandle, nullptr);
}

// The file holds 19 bytes and the record is 256 long, so 237 blanks must follow the text.
TEST_F(LoginTest, ConfigRecordOneIsReadAfterTheLoginWithMissingBytesBlank) {
    writeProgramFile("code.txt", core::CodeFileText("pw"));
    folder.writeFile("CONFIG1.DAT", "Fine Frames Pty Ltd");
    UiDriver ui;
    FirstScr f;
    ui.Open(f);
    ui.Type(f.Text1, "pw");
    ExpectMenuThenQuit(ui, [] { EXPECT_EQ(core::ConfigRecord1, "Fine Frames Pty Ltd" + std::string(237, ' ')); });
    ui.PressKey(ui::vbKeyReturn);
    ui.VerifyAllShown();
    // The padding exists in memory only; the login must not write it back to the file.
    EXPECT_EQ(folder.readFile("CONFIG1.DAT"), "Fine Frames Pty Ltd");
}

// ---- new password ----------------------------------------------------------------------------

using PasswordTest = LoginTest;

// Follows a new password from the form to code.txt and on to a login that uses it. The blanks
// around "abc" are dropped on both sides before it is hashed.
TEST_F(PasswordTest, SavesTheTrimmedPasswordHashedAndTheNextLoginUsesIt) {
    writeProgramFile("code.txt", core::CodeFileText("old"));
    UiDriver ui;
    supervisor::Password f;
    ui.Open(f);
    EXPECT_EQ(f.Caption(), "New Password");
    ui.Type(f.Text1, "  abc ");
    ui.Click(f.Command1);
    EXPECT_FALSE(f.IsLoaded());

    const std::string saved = readProgramFile("code.txt");
    // Guards the `size() - 3` arithmetic below, which would wrap round on a shorter file.
    ASSERT_GE(saved.size(), 3u);
    EXPECT_EQ(saved.substr(saved.size() - 3), "\xFF\r\n");
    EXPECT_EQ(saved.find("abc"), std::string::npos);
    // The first byte from the set FF, CR, LF is the end mark itself, so the stored password
    // contains none of the three and the file is a single line.
    EXPECT_EQ(saved.find_first_of(std::string("\xFF\r\n", 3)), saved.size() - 3);
    EXPECT_TRUE(core::StoredPasswordMatches(saved.substr(0, saved.size() - 3), "abc"));
    // The new file is written under this temporary name, which must be gone once the save is done.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "program" / "code.txt.new"));

    FirstScr login;
    ui.Open(login);
    ui.Type(login.Text1, "abc");
    ExpectMenuThenQuit(ui);
    ui.Click(login.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(endStatus, 0);
}

TEST_F(PasswordTest, AnEmptyEntryOrExitLeavesCodeTxtAsItWas) {
    const std::string before = core::CodeFileText("old");
    writeProgramFile("code.txt", before);
    // The first pass saves blanks, which trim to nothing; the second types a real password but
    // leaves by the other button. Both close the form without touching the file.
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "save of blanks" : "exit");
        UiDriver ui;
        supervisor::Password f;
        ui.Open(f);
        ui.Type(f.Text1, save ? "   " : "new");
        ui.Click(save ? f.Command1 : f.Command2);
        EXPECT_FALSE(f.IsLoaded());
        EXPECT_EQ(readProgramFile("code.txt"), before);
    }
}

TEST_F(PasswordTest, AFileThatCannotBeWrittenIsNamedAndTheOldPasswordStays) {
    const std::string before = core::CodeFileText("old");
    writeProgramFile("code.txt", before);
    // The temporary file's place is taken, so the new file cannot be made.
    std::filesystem::create_directory(folder.path() / "program" / "code.txt.new");
    UiDriver ui;
    supervisor::Password f;
    ui.Open(f);
    ui.Type(f.Text1, "new");
    ui.ExpectMsgBoxContaining(programFolder() + "code.txt");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    // After a failed write the form stays open, unlike after an empty entry, so the user can try
    // again or leave.
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_EQ(readProgramFile("code.txt"), before);
}

// ---- menu ----------------------------------------------------------------------------------

class MenuTest : public StartTest {
  protected:
    void SetUp() override {
        StartTest::SetUp();
        // Replaces the opening of screens with a recording, so no form is built. The type file's
        // name and length are copied at the moment of the call, which shows whether the button set
        // them before it opened the editor.
        core::SetScreenOpener([this](std::string_view name) {
            opened.emplace_back(name);
            typeFile.push_back(supervisor::TypeFileName);
            typeLength.push_back(supervisor::TypeRecordLength);
        });
    }
    // Entry i of each list belongs to the same opening.
    std::vector<std::string> opened, typeFile;
    std::vector<int> typeLength;
};

TEST_F(MenuTest, EachButtonOpensItsScreenAndTheMenuStaysOpen) {
    UiDriver ui;
    Mmenu f;
    ui.Open(f);
    EXPECT_TRUE(f.Option1.Value());
    EXPECT_FALSE(f.Option2.Value());

    // Holds a reference to the button, so the form must outlive the table.
    struct Case {
        ui::CommandButton& button;
        std::string caption, screen;
    } cases[] = {
        {f.Command1, "&User  File", "Users"},
        {f.Command2(2), "&GST Rate", "CartGST"},
        {f.Command2(3), "&Frame Formula", "FrameFormula"},
        {f.Command2(4), "&Import Codes/ Exchange Rates", "ExchangeR"},
        {f.Command2(5), "Freig&ht PostCode", "FreightTable"},
        {f.Command12, "C&onfigure ", "Configure"},
        {f.Command11, "Co&nfigure Invoices", "ConfigInv"},
        {f.Command4, "&Set up", "Setup"},
        {f.Command6, "Ne&w Password", "Password"},
        {f.Command9, "House&keeping", "Housekp"},
        {f.Command5(2), "R&eadjust / Age", "ReAdjust"},
        {f.Command5(5), "&Delete Products in Group 6666", "DeleteProds"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.screen);
        // Emptied so that the comparison below also catches a click that opens two screens.
        opened.clear();
        EXPECT_EQ(c.button.Caption(), c.caption);
        ui.Click(c.button);
        EXPECT_EQ(opened, std::vector<std::string>{c.screen});
        EXPECT_TRUE(f.IsLoaded());
    }
    EXPECT_EQ(f.Caption(), "CORVANTILE Supervisor  Menu   13.00");
    EXPECT_EQ(f.Command4.ToolTipText(), "Set Beginning of Accounting Period etc");
    EXPECT_EQ(f.Command5(4).ToolTipText(),
              "Will replace TAB characters with SPACE chars in Product and Customer files");
    // None of the clicks so far may have ended the program; the Quit click that follows does.
    EXPECT_FALSE(endStatus);
    ui.Click(f.Command7);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(endStatus, 0);
}

TEST_F(MenuTest, EachButtonHasItsOwnAltLetter) {
    UiDriver ui;
    Mmenu f;
    ui.Open(f);
    // An empty list means that no two captions put the ampersand before the same letter. A new
    // button needs a letter of its own.
    EXPECT_EQ(ui::testing::SharedAltLetters(f), std::vector<std::string>{});
    EXPECT_EQ(f.Command5(4).Caption(), "S&trip TAB char");
    ui.Click(f.Command7);
}

TEST_F(MenuTest, TheTypeListButtonsChooseTheFileBeforeOpeningTheEditor) {
    UiDriver ui;
    Mmenu f;
    ui.Open(f);
    EXPECT_EQ(f.Command2(1).Caption(), "Adress Type List");
    // The order 1, 0, 1 shows that both buttons set the name and the length afresh: a button that
    // set neither would repeat the values of the click before it.
    ui.Click(f.Command2(1));
    ui.Click(f.Command2(0));
    ui.Click(f.Command2(1));
    EXPECT_EQ(opened, (std::vector<std::string>{"Ctype", "Ctype", "Ctype"}));
    EXPECT_EQ(typeFile, (std::vector<std::string>{"AddressT", "Ctype", "AddressT"}));
    EXPECT_EQ(typeLength, (std::vector<int>{10, 20, 10}));
}

TEST_F(MenuTest, TheCloseBoxEndsTheProgramLikeQuit) {
    UiDriver ui;
    Mmenu f;
    ui.Open(f);
    ui.CloseWindow(f);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(endStatus, 0);
}

TEST_F(MenuTest, NewPasswordOpensTheRegisteredPasswordForm) {
    // Removes the recording hook from the set-up so that the registered form really opens.
    core::SetScreenOpener({});
    supervisor::RegisterScreens();
    UiDriver ui;
    Mmenu f;
    ui.Open(f);
    ui.ExpectModal("Password", [&ui](ui::Form& form) {
        auto& password = static_cast<supervisor::Password&>(form);
        ui.Type(password.Text1, "fresh");
        ui.Click(password.Command1);
    });
    ui.Click(f.Command6);
    ui.VerifyAllShown();
    // No code.txt existed here, so the form must also be able to create the first one.
    EXPECT_TRUE(core::CheckCodeFile(programFolder(), "fresh").accepted);
    EXPECT_TRUE(f.IsLoaded());
}

// ---- the whole start -------------------------------------------------------------------------

TEST_F(LoginTest, StartsOnAFreshDataFolderLogsInAndQuits) {
    const std::string data = (folder.path() / "data").string();
    ASSERT_TRUE(tools::CreateDataFolder({data, false, true}).ok);
    std::string error;
    ASSERT_TRUE(core::WriteCodeFile(programFolder(), "super", error)) << error;
    setenv("VDENV", data.c_str(), 1);
    // Set to the other program on purpose: the check in the menu then proves that the start itself
    // changes it.
    core::RunningProgram = core::ProgramKind::Main;

    UiDriver ui;
    // Both modals are queued before the start, because login and menu run inside that single call.
    ui.ExpectModal("FirstScr", [&ui](ui::Form& form) {
        auto& login = static_cast<FirstScr&>(form);
        ui.Type(login.Text1, "super");
        ui.PressKey(ui::vbKeyReturn);
    });
    ExpectMenuThenQuit(ui, [&] {
        EXPECT_EQ(core::RunningProgram, core::ProgramKind::Supervisor);
        // The variable was set without a closing slash; the start adds it.
        EXPECT_EQ(core::DataFolder, data + "/");
        EXPECT_EQ(core::ConfigRecord1.size(), 256u);
    });
    supervisor::Main();
    ui.VerifyAllShown();
    EXPECT_EQ(endStatus, 0);
    // The environment belongs to the whole process, so later tests would otherwise inherit this
    // folder.
    unsetenv("VDENV");
}

} // namespace
