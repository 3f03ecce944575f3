/*
 * Checks where the data folder is looked for and what happens when it does not exist. The first
 * test feeds FindDataFolder its inputs directly; the second runs FixDataFolder on the real
 * environment variable and the program folder set for testing.
 */
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "core/data_folder.h"
#include "core/program_end.h"
#include "core/run_state.h"
#include "platform/ui/app.h"
#include "platform/ui/testing/ui_driver.h"
#include "testing/temp_data_folder.h"

namespace {

// A blank environment value counts as none, and so does a blank first line of the file, whose
// second line is not used. Surrounding blanks and the line end are trimmed and a missing final
// slash is added.
TEST(DataFolder, ComesFromTheEnvironmentThenVdenvDatThenBesideTheProgram) {
    testing_support::TempDataFolder folder;
    const std::string program = folder.prefix();
    struct Case {
        std::string environment;
        std::optional<std::string> vdenvFile;
        std::string vdenvContent;
        std::string expected;
    } cases[] = {
        {"  /srv/corva/data/  ", std::nullopt, "", "/srv/corva/data/"},
        {"/srv/corva/data", std::nullopt, "", "/srv/corva/data/"},
        {"/from/environment", "vdenv.dat", "/from/file/\r\n", "/from/environment/"},
        {"   ", "vdenv.dat", "  /mnt/share/data  \r\n/second/line\r\n", "/mnt/share/data/"},
        {"", "VDENV.DAT", "/mnt/share/data", "/mnt/share/data/"},
        {"", "vdenv.dat", "   \n/second/line\n", program + "data/"},
        {"", std::nullopt, "", program + "data/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.environment + "' " + c.vdenvFile.value_or("-") + " '" + c.vdenvContent + "'");
        // Both spellings go, or a file from the previous case would still be found.
        for (const char* name : {"vdenv.dat", "VDENV.DAT"})
            std::filesystem::remove(folder.path() / name);
        if (c.vdenvFile) folder.writeFile(*c.vdenvFile, c.vdenvContent);
        EXPECT_EQ(core::FindDataFolder(c.environment, program), c.expected);
    }
}

TEST(DataFolder, IsSetFromVdenvAndAFolderThatDoesNotExistEndsTheProgram) {
    testing_support::TempDataFolder folder;
    std::optional<int> endStatus;
    core::InterceptProgramEnd([&](int status) { endStatus = status; });
    ui::SetProgramFolderForTesting(folder.prefix());
    // A value set in the environment of the test run would win over the folder beside the program.
    unsetenv("VDENV");

    // Neither VDENV nor vdenv.dat: data/ beside the program, which is not there yet.
    {
        ui::testing::UiDriver ui;
        ui.ExpectMsgBox("The data folder " + folder.prefix() + "data/ does not exist.");
        // FixDataFolder returns here, with false, because the program's end is intercepted.
        EXPECT_FALSE(core::FixDataFolder());
    }
    EXPECT_EQ(endStatus, 1);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "data"));

    endStatus.reset();
    std::filesystem::create_directory(folder.path() / "data");
    EXPECT_TRUE(core::FixDataFolder());
    EXPECT_EQ(core::DataFolder, folder.prefix() + "data/");

    // The data folder beside the program exists by now, so this shows that the variable comes
    // first.
    setenv("VDENV", folder.path().c_str(), 1);
    EXPECT_TRUE(core::FixDataFolder());
    EXPECT_EQ(core::DataFolder, folder.prefix());
    EXPECT_FALSE(endStatus);

    unsetenv("VDENV");
    ui::SetProgramFolderForTesting("");
    // The handler refers to the local endStatus and must not outlive it.
    core::InterceptProgramEnd({});
}

} // namespace
