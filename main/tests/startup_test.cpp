/*
 * Drives the program's start from outside: the login form alone, the maintenance schedule check
 * alone, and then the whole of Main() with its modal forms scripted. The run state lives in
 * globals of core, so the fixture gives them known values before a test and closes files and table
 * handles after it. The clock is fixed and a program end is intercepted, which lets a test read
 * the exit status and carry on. Tests that call Main() name the data folder through VDENV, while
 * the others set core::DataFolder directly. Dialogs have to be expected before the step that
 * raises them, and VerifyAllShown then checks that they came.
 */
#include <QLineEdit>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "core/numbered_files.h"
#include "core/program_end.h"
#include "core/run_state.h"
#include "core/update_lock.h"
#include "core/users/stored_password.h"
#include "core/users/user_file.h"
#include "main/screens/OpenScr.h"
#include "main/screens/menu.h"
#include "main/screens/program_start.h"
#include "platform/table/resolve_data_file.h"
#include "platform/table/table.h"
#include "platform/ui/testing/ui_driver.h"
#include "testing/temp_data_folder.h"
#include "tools/mkdata/data_folder.h"

using main_program::OpenScr;
using ui::testing::UiDriver;

namespace {

// The dates in the schedule cases are counted back from this day: 20260213 is 30 days earlier and
// 20260228 is 15.
constexpr char kToday[] = "20260315";

class StartupTest : public ::testing::Test {
  protected:
    // VDENV is cleared so that a value from the developer's own shell cannot choose the data
    // folder.
    void SetUp() override {
        core::DataFolder = folder.prefix();
        core::SetClockForTesting(kToday);
        // Only the status is recorded here; control returns to the test, which can then look at
        // the globals and files the ended program left.
        core::InterceptProgramEnd([this](int status) { endStatus = status; });
        core::UserId = "??";
        core::UserLevel = 0;
        core::FunctionCode = 0;
        unsetenv("VDENV");
    }
    void TearDown() override {
        core::InterceptProgramEnd({});
        core::CloseAllFiles();
        core::SetClockForTesting("");
        // The handle is null when a test opened no tables or has already undone it itself, as the
        // loops over Main() do.
        if (core::CodeBaseHandle) table::code4initUndo(core::CodeBaseHandle);
        core::CodeBaseHandle = nullptr;
        unsetenv("VDENV");
    }

    // A user.txt line with the password kept as the login expects it.
    static std::string UserLine(const std::string& id, const std::string& password, const std::string& level,
                                const std::string& end = "\r\n") {
        // UserLine("AD", "demo", " 1") gives AD, a colon, the stored form of demo, a colon, a
        // blank and 1, then CR LF. The level is two characters wide.
        return id + ":" + core::MakeStoredPassword(password) + ":" + level + end;
    }

    bool HasFile(const std::string& name) const {
        return std::filesystem::exists(table::ResolveDataFile(folder.prefix(), name));
    }

    // What another workstation gets when it tries for the update lock now.
    static core::ExclusiveOpen LockFromElsewhere() {
        // Tries the lock file under file number 11 and closes it at once, so the probe itself does
        // not keep the lock. Held means the lock was free to take; HeldElsewhere means the program
        // under test has it.
        const auto result =
            core::OpenExclusiveFile(11, table::ResolveDataFile(core::DataFolder, "Update.tst"));
        core::CloseFile(11);
        return result;
    }

    testing_support::TempDataFolder folder;
    // Empty as long as the program has not ended; tests that loop reset it each round so that an
    // earlier status cannot pass for a new one.
    std::optional<int> endStatus;
};

// All four ways of leaving the login form lead to the same password check, so the cases below
// spread themselves over them.
enum class WayOut { Continue, Enter, Escape, CloseBox };

void Leave(UiDriver& ui, OpenScr& f, WayOut way) {
    switch (way) {
    case WayOut::Continue:
        ui.Click(f.Command1);
        break;
    case WayOut::Enter:
        ui.PressKey(ui::vbKeyReturn);
        break;
    case WayOut::Escape:
        ui.PressKey(ui::vbKeyEscape);
        break;
    case WayOut::CloseBox:
        ui.CloseWindow(f);
        break;
    }
}

// ---- login -----------------------------------------------------------------------------------

TEST_F(StartupTest, LoginFindsTheFirstUserWithTheTypedPasswordOrEndsTheProgram) {
    struct Case {
        const char* what;
        std::optional<std::string> userFile; // no file when absent
        std::string typed;
        WayOut way;
        std::optional<std::string> id; // refused when absent
        int level = 0;
    };
    // Typing pw passes over AD, whose password differs, and matches the second line: the ID is "B
    // " with its blank kept, the level 3.
    const std::string usual = UserLine("AD", "demo", " 1") + UserLine("B ", "pw", " 3");
    // Typed text is trimmed before it is compared, so "  pw  " matches pw, while a password stored
    // as " pw" can never be matched. The box keeps eight characters, which turns demo12345 into
    // demo1234. Of two users with the same password the first line wins, and lines that cannot be
    // used are passed over instead of ending the search.
    const Case cases[] = {
        {"second line", usual, "pw", WayOut::Enter, "B ", 3},
        {"typed with blanks", usual, "  pw  ", WayOut::Escape, "B ", 3},
        {"first line", usual, "demo", WayOut::Continue, "AD", 1},
        {"close box", usual, "demo", WayOut::CloseBox, "AD", 1},
        {"ID of two blanks", UserLine("  ", "pw", " 3"), "pw", WayOut::Enter, "", 3},
        {"same password twice", UserLine("AD", "same", " 1") + UserLine("BB", "same", " 4"), "same",
         WayOut::Continue, "AD", 1},
        {"LF line ends", UserLine("AD", "demo", " 1", "\n") + UserLine("CC", "x", " 5", "\n"), "x",
         WayOut::Escape, "CC", 5},
        {"lines without two colons", "no colon\r\nZZ:half a line\r\n" + UserLine("AD", "demo", " 2"), "demo",
         WayOut::Enter, "AD", 2},
        {"box takes eight characters", UserLine("AD", "demo1234", " 1"), "demo12345", WayOut::Enter, "AD", 1},
        // An ID names the user's report files: one that would lead them out of the folder is refused.
        {"an ID leading out of the folder first",
         UserLine("../x", "demo", " 1") + UserLine("AD", "demo", " 2"), "demo", WayOut::Enter, "AD", 2},
        {"only an ID leading into a folder", UserLine("sub/AD", "demo", " 1"), "demo", WayOut::Enter,
         std::nullopt},
        {"wrong password", usual, "Demo", WayOut::Enter, std::nullopt},
        {"stored with blanks", UserLine("AD", " pw", " 1"), " pw", WayOut::Continue, std::nullopt},
        {"level 0", UserLine("AD", "demo", " 0"), "demo", WayOut::Escape, std::nullopt},
        {"password in the clear", std::string("AD:demo: 1\r\n"), "demo", WayOut::Enter, std::nullopt},
        {"empty file", std::string(), "demo", WayOut::CloseBox, std::nullopt},
        {"no file", std::nullopt, "demo", WayOut::Enter, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file of the previous case has to go, or the case without a file would read it.
        std::filesystem::remove(folder.path() / "user.txt");
        if (c.userFile) folder.writeFile("user.txt", *c.userFile);
        endStatus.reset();
        // Set to show that opening the form clears it; were it still set, the typing and the way
        // out would be ignored.
        core::Busy = 1;

        UiDriver ui;
        OpenScr f;
        ui.Open(f);
        ui.Type(f.Text1, c.typed);
        // Scripted before leaving, because the message comes up while Leave is still running.
        if (!c.id) ui.ExpectMsgBox("Unauthorised access!");
        Leave(ui, f, c.way);
        ui.VerifyAllShown();

        EXPECT_FALSE(f.IsLoaded());
        if (c.id) {
            EXPECT_FALSE(endStatus);
            EXPECT_EQ(core::UserId, *c.id);
            EXPECT_EQ(core::UserLevel, c.level);
        } else {
            // UserLevel is not reset between cases, so the 0 also shows that the level of an
            // earlier successful login does not outlive a refusal.
            EXPECT_EQ(endStatus, 1);
            EXPECT_EQ(core::UserLevel, 0);
        }
    }
    // Read once after the loop: the log gathers the refusals of all the cases.
    const std::string log = folder.readFile("TableRepair.log");
    for (const char* id : {"../x", "sub/AD"})
        EXPECT_NE(
            log.find("user.txt: the user \"" + std::string(id) + "\" refused: a path separator in an ID"),
            std::string::npos)
            << log;
}

// Loading the form does the period work before anyone has logged in, so its results are checked
// before a key is typed. The second half sets Busy by hand and shows that neither keys nor any way
// out has an effect until it is cleared.
TEST_F(StartupTest, LoginSetsUpThePeriodsFirstAndRefusesEverythingWhileBusy) {
    folder.writeFile("user.txt", UserLine("AD", "demo", " 1"));
    core::Busy = 1;
    UiDriver ui;
    OpenScr f;
    ui.Open(f);
    EXPECT_EQ(core::Busy, 0);
    // The financial year starts on 1 July, so a day in March 2026 belongs to the year begun in
    // July 2025.
    EXPECT_EQ(core::FinYearStart, "20250701");
    EXPECT_TRUE(HasFile("Monthend.dat"));
    // The lock is free again once the form is open, so a user lingering at the login does not hold
    // up other workstations.
    EXPECT_EQ(LockFromElsewhere(), core::ExclusiveOpen::Held);
    auto* box = qobject_cast<QLineEdit*>(f.Text1.widget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->echoMode(), QLineEdit::Password);
    EXPECT_EQ(f.Text1.MaxLength(), 8);

    core::Busy = 1;
    ui.Focus(f.Text1);
    // Sent as single keys to the focused box, since it is the handling of keys that Busy must
    // stop.
    ui.TypeKeys("demo");
    EXPECT_EQ(f.Text1.Text(), "");
    for (WayOut way : {WayOut::Enter, WayOut::Escape, WayOut::Continue, WayOut::CloseBox}) {
        Leave(ui, f, way);
        EXPECT_TRUE(f.IsLoaded());
    }
    EXPECT_EQ(core::UserLevel, 0);

    core::Busy = 0;
    ui.Type(f.Text1, "demo");
    ui.PressKey(ui::vbKeyReturn);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(core::UserLevel, 1);
}

// ---- schedule -----------------------------------------------------------------------------------

TEST_F(StartupTest, MaintenanceIsDueStrictlyAfterThirtyDaysForAPackAndFifteenForARebuild) {
    // The schedule is two dates of eight characters, the last pack and then the last rebuild. The
    // result adds 1 for a pack due and 2 for a rebuild due, so 3 means both. With 2026030520260227
    // the pack is 10 days old and the rebuild 16, which gives 2. A missing or blank date counts as
    // due.
    struct Case {
        const char* what;
        std::optional<std::string> schedule;
        int due;
    } cases[] = {
        {"no file", std::nullopt, 3},
        {"30 and 0 days", std::string("20260213") + kToday, 0},
        {"31 and 0 days", std::string("20260212") + kToday, 1},
        {"10 and 15 days", "2026030520260228", 0},
        {"10 and 16 days", "2026030520260227", 2},
        {"10 and 20 days", "2026030520260223", 2},
        {"both long ago", "2025010120250101", 3},
        {"blank dates", std::string(16, ' '), 3},
        {"empty file", std::string(), 3},
        {"no record 2", std::string(kToday), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(folder.path() / "schedule.dat");
        if (c.schedule) folder.writeFile("schedule.dat", *c.schedule);
        EXPECT_EQ(main_program::MaintenanceDue(kToday), c.due);
        // Asking what is due must not create the file: it exists afterwards only if the case wrote
        // it.
        EXPECT_EQ(HasFile("schedule.dat"), c.schedule.has_value());
        EXPECT_FALSE(core::IsFileOpen(1));
    }
    // The lower-case file is removed first so that only the upper-case name is left to find; a
    // missed file would give 3 instead of 0.
    std::filesystem::remove(folder.path() / "schedule.dat");
    folder.writeFile("SCHEDULE.DAT", std::string(kToday) + kToday);
    EXPECT_EQ(main_program::MaintenanceDue(kToday), 0);
}

// ---- the whole start ---------------------------------------------------------------------------

class MainTest : public StartupTest {
  protected:
    // Expects the login form and types `password` into it.
    static void ExpectLogin(UiDriver& ui, const std::string& password) {
        // The handler runs later, inside Main(), so it holds its own copy of the password but only
        // a reference to the driver, which must outlive the start.
        ui.ExpectModal("OpenScr", [&ui, password](ui::Form& form) {
            auto& login = static_cast<OpenScr&>(form);
            ui.Type(login.Text1, password);
            ui.PressKey(ui::vbKeyReturn);
        });
    }
    // Expects the main menu, lets `check` look at the run state, then quits.
    static void ExpectMenuThenQuit(UiDriver& ui, std::function<void()> check) {
        // Quitting from the menu is what lets Main() return to the test.
        ui.ExpectModal("menu", [&ui, check](ui::Form& form) {
            check();
            ui.Click(static_cast<main_program::menu&>(form).Mexit);
        });
    }
};

TEST_F(MainTest, AFreshDataFolderLogsInRunsTheDueMaintenanceUnderTheLockAndReachesTheMenu) {
    const std::string data = (folder.path() / "data").string();
    ASSERT_TRUE(tools::CreateDataFolder({data, false}).ok);
    // Without its final separator: start-up adds it.
    setenv("VDENV", data.c_str(), 1);

    // MasterRecord carries the maintenance due as text, with the same 1, 2 and 3 as
    // MaintenanceDue.
    struct Run {
        std::optional<std::string> masterRecord; // no maintenance when absent
        std::string scheduleAfter;
    };
    // The rounds build on one another: the first finds no schedule and does both jobs, the second
    // finds the dates the first wrote and does none. In the third only the rebuild is overdue, so
    // its date becomes today and the pack date 20260305 stays.
    const Run runs[] = {
        {"3", std::string(kToday) + kToday},          // schedule.dat missing
        {std::nullopt, std::string(kToday) + kToday}, // just done
        {"2", std::string("20260305") + kToday},      // pack 10 days, rebuild 20 days old
    };
    for (size_t i = 0; i < std::size(runs); ++i) {
        SCOPED_TRACE(i);
        if (i == 2) folder.writeFile("data/schedule.dat", "2026030520260223");
        endStatus.reset();
        UiDriver ui;
        ExpectLogin(ui, "demo");
        if (runs[i].masterRecord) {
            ui.ExpectModal("PackIndex", [&](ui::Form&) {
                EXPECT_EQ(core::MasterRecord, *runs[i].masterRecord);
                // Checked from within the maintenance form, the only moment at which the lock
                // should be taken; the menu check below finds it free again.
                EXPECT_EQ(LockFromElsewhere(), core::ExclusiveOpen::HeldElsewhere);
            });
        }
        ExpectMenuThenQuit(ui, [&] {
            EXPECT_EQ(core::DataFolder, data + "/");
            EXPECT_EQ(core::UserId, "AD");
            EXPECT_EQ(core::UserLevel, 1);
            EXPECT_EQ(core::Today, kToday);
            EXPECT_EQ(core::ConfigRecord1, std::string(256, ' '));
            EXPECT_TRUE(core::IsFileOpen(6));
            EXPECT_FALSE(core::IsFileOpen(1));
            EXPECT_EQ(LockFromElsewhere(), core::ExclusiveOpen::Held);
        });
        main_program::Main();
        ui.VerifyAllShown();

        EXPECT_EQ(endStatus, 0);
        EXPECT_FALSE(core::IsFileOpen(6));
        EXPECT_EQ(folder.readFile("data/schedule.dat"), runs[i].scheduleAfter);
        // Undone after each round so that the next Main() starts without open tables, and set to
        // null so that TearDown does not undo it twice.
        table::code4initUndo(core::CodeBaseHandle);
        core::CodeBaseHandle = nullptr;
    }
}

TEST_F(MainTest, AMissingDataFolderIsNamedAndNothingIsCreated) {
    const std::filesystem::path missing = folder.path() / "nothere";
    setenv("VDENV", missing.c_str(), 1);
    UiDriver ui;
    // The message names the folder with the final separator that start-up added, although VDENV
    // was given without it.
    ui.ExpectMsgBoxContaining(missing.string() + "/");
    main_program::Main();
    ui.VerifyAllShown();
    EXPECT_EQ(endStatus, 1);
    EXPECT_FALSE(std::filesystem::exists(missing));
    // Looks at the parent folder too, so a log or lock file written there would also fail the
    // test.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(MainTest, ConfigurationTheFileLacksIsBlankAndARefusedLoginGoesNoFurther) {
    // A record has 256 characters: "Layout" is 6, so 250 blanks fill up record 2.
    struct Case {
        const char* what;
        std::optional<std::string> config;
        std::string record1, record2;
    } cases[] = {
        {"no config1.dat", std::nullopt, std::string(256, ' '), std::string(256, ' ')},
        {"record 2 cut short", std::string(256, 'A') + "Layout", std::string(256, 'A'),
         "Layout" + std::string(250, ' ')},
    };
    setenv("VDENV", folder.prefix().c_str(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"config1.dat", "gst.dat"})
            std::filesystem::remove(folder.path() / name);
        if (c.config) folder.writeFile("config1.dat", *c.config);
        endStatus.reset();
        UiDriver ui;
        // No user.txt is written in this test, so even this password is refused.
        ExpectLogin(ui, "demo");
        ui.ExpectMsgBox("Unauthorised access!");
        main_program::Main();
        ui.VerifyAllShown();

        EXPECT_EQ(endStatus, 1);
        EXPECT_EQ(core::ConfigRecord1, c.record1);
        EXPECT_EQ(core::ConfigRecord2, c.record2);
        // The blanks are added in memory only; the file keeps its short length.
        EXPECT_EQ(folder.readFile("config1.dat"), c.config.value_or(""));
        EXPECT_EQ(folder.readFile("gst.dat"), "");
        // Maintenance comes after the login, so a refused user leaves no schedule behind.
        EXPECT_FALSE(HasFile("schedule.dat"));
        EXPECT_FALSE(core::IsFileOpen(6));
        table::code4initUndo(core::CodeBaseHandle);
        core::CodeBaseHandle = nullptr;
    }
}

} // namespace
