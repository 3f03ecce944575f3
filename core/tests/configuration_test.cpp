/*
 * Checks reading and writing of the 256-character records of Config1.dat when the file is missing,
 * cut short or longer than the record written.
 */
#include <gtest/gtest.h>
#include <string>

#include "core/configuration.h"
#include "core/update_lock.h"
#include "data_folder_fixture.h"

namespace {

using ConfigurationTest = core_tests::DataFolderTest;

TEST_F(ConfigurationTest, RecordsTheFileLacksReadAsBlanksAndAreWrittenAsBlanks) {
    struct Case {
        const char* what;
        // Record 2 starts after 256 characters, so a file of 300 holds 44 of it and the read fills
        // up the other 212 with blanks. Writing record 1 leaves those 44 as they are, without
        // padding the file's end.
        std::string before;
        std::string record2Read;
        long record;
        std::string after;
    } cases[] = {
        {"record 2 into no file", "", std::string(256, ' '), 2, std::string(256, ' ') + std::string(256, 'B')},
        {"record 2 after a cut record 1", "Riverside", std::string(256, ' '), 2,
         "Riverside" + std::string(247, ' ') + std::string(256, 'B')},
        {"record 1 of two", std::string(300, 'x'), std::string(44, 'x') + std::string(212, ' '), 1,
         std::string(256, 'B') + std::string(44, 'x')},
        {"record 1 into no file", "", std::string(256, ' '), 1, std::string(256, 'B')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folder.writeFile("Config1.dat", c.before);
        EXPECT_EQ(core::ReadConfigRecord(2), c.record2Read);
        {
            // The inner block ends the update before the file is read back.
            core::UpdateLockHold lock;
            core::WriteConfigRecord(c.record, std::string(256, 'B'));
        }
        EXPECT_EQ(folder.readFile("Config1.dat"), c.after);
        EXPECT_FALSE(core::IsFileOpen(1));
    }
    EXPECT_FALSE(ended());
}

} // namespace
