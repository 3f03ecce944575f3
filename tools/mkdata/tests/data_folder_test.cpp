#include <filesystem>
#include <gtest/gtest.h>

#include "core/users/stored_password.h"
#include "core/users/user_file.h"
#include "testing/temp_data_folder.h"
#include "tools/mkdata/data_folder.h"

namespace {

TEST(DataFolderCreator, WritesTheStartUpFiles) {
    testing_support::TempDataFolder dir;
    auto result = tools::CreateDataFolder({dir.path().string() + "/data", false});
    ASSERT_TRUE(result.ok) << result.error;
    const auto data = dir.path() / "data";
    EXPECT_EQ(std::filesystem::file_size(data / "config1.dat"), 512u);
    EXPECT_EQ(std::filesystem::file_size(data / "number.dat"), 80u);
    EXPECT_EQ(dir.readFile("data/gst.dat"), "10  20000701        ");
    EXPECT_TRUE(std::filesystem::exists(data / "user.txt"));
}

TEST(DataFolderCreator, RefusesToOverwriteUnlessAsked) {
    testing_support::TempDataFolder dir;
    dir.writeFile("NUMBER.DAT", std::string(80, '\x07'));
    auto refused = tools::CreateDataFolder({dir.path().string(), false});
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("number.dat already exists"), std::string::npos) << refused.error;
    // Nothing was written.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "config1.dat"));
    EXPECT_EQ(dir.readFile("NUMBER.DAT"), std::string(80, '\x07'));

    auto forced = tools::CreateDataFolder({dir.path().string(), true});
    ASSERT_TRUE(forced.ok) << forced.error;
    // The existing file is replaced under its own spelling.
    EXPECT_EQ(dir.readFile("NUMBER.DAT"), std::string(80, '\0'));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "number.dat"));
}

} // namespace

namespace {

TEST(DataFolderCreator, DemoUsersLogInWithThePasswordsTheReadmeNames) {
    testing_support::TempDataFolder dir;
    tools::DataFolderOptions options;
    options.folder = dir.path().string();
    options.demo = true;
    ASSERT_TRUE(tools::CreateDataFolder(options).ok);
    const auto users = core::ReadUserFile(dir.prefix());
    ASSERT_TRUE(users && users->size() == 3);
    const struct {
        const char* id;
        const char* password;
        const char* level;
    } want[] = {{"AD", "demo", " 1"}, {"JS", "shop", " 3"}, {"RV", "view", " 5"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ((*users)[i].id, want[i].id);
        EXPECT_EQ((*users)[i].levelText, want[i].level);
        EXPECT_TRUE(core::StoredPasswordMatches((*users)[i].storedPassword.value_or(""), want[i].password));
    }
}

} // namespace
