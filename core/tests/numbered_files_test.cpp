/*
 * Exercises files that are opened under a number and read or written by record, from opening and
 * counting to closing, along with the report settings kept in such a file. Each test works in its
 * own data folder and checks both what the calls return and which bytes end up on disk. A number
 * must be closed before it is opened again, so the tests close each one between uses. Failures to
 * open are checked through the message shown and the recorded end status.
 */
#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/report/report_files.h"
#include "core/report_settings.h"
#include "core/update_lock.h"

#include <filesystem>

#include "data_folder_fixture.h"
#include "testing/engine_messages.h"

using core::CloseFile;
using core::OpenDataFile;
using core::ReadFileRecord;
using core::WriteFileRecord;

namespace {

class NumberedFilesTest : public core_tests::DataFolderTest {};

TEST_F(NumberedFilesTest, OpenDataFileCountsNearlyWholeRecords) {
    // A last record that lacks one byte still counts, so 59 bytes of 20-byte records give 3, but
    // with two bytes missing 58 give 2.
    struct Case {
        long length;
        int recordLength;
        int count;
    } cases[] = {{60, 20, 3}, {59, 20, 3}, {58, 20, 2}, {0, 20, 0}, {8, 4, 2}, {256 * 2, 256, 2}};
    for (const auto& c : cases) {
        folder.writeFile("sized.dat", std::string(static_cast<size_t>(c.length), 'x'));
        EXPECT_EQ(OpenDataFile("sized", 1, c.recordLength), c.count) << c.length << "/" << c.recordLength;
        // The next case opens number 1 again, which would end the program if it were still open.
        CloseFile(1);
    }
    EXPECT_FALSE(ended());
}

TEST_F(NumberedFilesTest, OpenDataFileAddsDatAndFindsTheNameWhateverItsCase) {
    folder.writeFile("GST.DAT", std::string(40, ' '));
    // A count of 2 shows that the 40 bytes of GST.DAT were found; a newly created file would give
    // 0.
    EXPECT_EQ(OpenDataFile("gst", 6, 20), 2);
    CloseFile(6);
    EXPECT_EQ(OpenDataFile("Gst.Dat", 6, 20), 2);
    CloseFile(6);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "gst.dat"));

    // A missing file is created empty under the name given; a name with a "." keeps it.
    EXPECT_EQ(OpenDataFile("Monthend", 1, 4), 0);
    CloseFile(1);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "Monthend.dat"));
    EXPECT_EQ(OpenDataFile("bypass.txt", 1, 4), 0);
    CloseFile(1);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "bypass.txt"));
}

TEST_F(NumberedFilesTest, RecordsBeyondTheEndReadAsZeroBytesAndWritesExtendTheFile) {
    folder.writeFile("rates.dat", std::string(30, 'a'));
    core::UpdateLockHold lock; // a file of the data folder is written within an update
    OpenDataFile("rates", 6, 20);
    EXPECT_EQ(ReadFileRecord(6, 1), std::string(20, 'a'));
    // Records are numbered from 1, so record 2 covers bytes 20 to 39. The file ends at byte 30,
    // and the other ten bytes come back as zeros.
    EXPECT_EQ(ReadFileRecord(6, 2), std::string(10, 'a') + std::string(10, '\0'));
    EXPECT_EQ(ReadFileRecord(6, 9), std::string(20, '\0'));

    // Record 4 starts at byte 60, so the file grows to 80 bytes and the gap from byte 30 to 59 is
    // filled with zeros.
    WriteFileRecord(6, 4, std::string(20, 'd'));
    EXPECT_EQ(core::FileLength(6), 80);
    CloseFile(6);
    std::string bytes = folder.readFile("rates.dat");
    EXPECT_EQ(bytes, std::string(30, 'a') + std::string(30, '\0') + std::string(20, 'd'));
}

TEST_F(NumberedFilesTest, ALongIsStoredInFourLittleEndianBytes) {
    core::UpdateLockHold lock;
    OpenDataFile("number.dat", 3, 4);
    core::WriteFileLong(3, 2, 0x01020304);
    core::WriteFileLong(3, 3, -2);
    EXPECT_EQ(core::ReadFileLong(3, 2), 0x01020304);
    EXPECT_EQ(core::ReadFileLong(3, 3), -2);
    CloseFile(3);
    // Record 1 was never written and reads as four zero bytes. The length 12 has to be given,
    // because the text would otherwise end at its first zero byte.
    EXPECT_EQ(folder.readFile("number.dat"), std::string("\0\0\0\0\x04\x03\x02\x01\xfe\xff\xff\xff", 12));
}

TEST_F(NumberedFilesTest, AFileThatCannotBeOpenedIsReportedAndEndsTheProgram) {
    // The folder "gone" does not exist, so the file can be neither found nor created.
    core::DataFolder = folder.prefix() + "gone/";
    {
        testing_support::EngineMessages ui;
        ui.ExpectMsgBox("Could Not Open schedule.dat (No such file or directory)");
        EXPECT_EQ(OpenDataFile("schedule.dat", 1, 8), 0);
    }
    // The end of the program is only recorded here, so the test can go on and see that number 1
    // was not left open.
    EXPECT_EQ(endStatus, 1);
    EXPECT_FALSE(core::IsFileOpen(1));
}

// A link or a directory standing under a file's name: the message says so, not something untrue
// (another user producing the report) or of no help while it stands.
TEST_F(NumberedFilesTest, AFileTakenByALinkOrADirectoryIsToldByWhatStandsThere) {
    // The link's target lies in a second folder, so the last check can show that nothing was
    // written through the link.
    testing_support::TempDataFolder outside;
    const std::string target = outside.writeFile("target", "outside the data folder");
    std::filesystem::create_directory(folder.path() / "schedule.dat");
    std::filesystem::create_symlink(target, folder.path() / "Monthend.dat");
    {
        testing_support::EngineMessages ui;
        ui.ExpectMsgBox(
            "Could Not Open schedule.dat: a directory stands under schedule.dat, where only a plain "
            "file is used");
        EXPECT_EQ(OpenDataFile("schedule.dat", 1, 8), 0);
        ui.ExpectMsgBox(
            "Could Not Open Monthend.dat: a symbolic link stands under Monthend.dat, where only a plain "
            "file is used");
        EXPECT_EQ(OpenDataFile("Monthend", 1, 8), 0);
    }
    core::UserId = "ab";
    std::filesystem::create_symlink(target, folder.path() / "abreport30.fil");
    // The report file's name is made from the user id and the number, here "ab" and 30. Its
    // refusal comes back as a return value of 1 with the text held for ReportFileRefusal, not as a
    // message box.
    EXPECT_EQ(core::OpenReportFile(30), 1);
    EXPECT_EQ(core::ReportFileRefusal(),
              "Could Not Open abreport30.fil: a symbolic link stands under abreport30.fil, "
              "where only a plain file is used");
    EXPECT_EQ(outside.readFile("target"), "outside the data folder");
}

TEST_F(NumberedFilesTest, OpeningANumberThatIsOpenIsAProgrammingError) {
    // In this style the test program is started afresh for the death check, so the files opened in
    // the block are not open in this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            OpenDataFile("config1", 1, 256);
            OpenDataFile("schedule", 1, 8);
        },
        "file number 1 is already open");
}

TEST_F(NumberedFilesTest, CloseAllFilesClosesEveryNumber) {
    OpenDataFile("config1", 1, 256);
    OpenDataFile("gst", 6, 20);
    core::CloseAllFiles();
    EXPECT_FALSE(core::IsFileOpen(1));
    EXPECT_FALSE(core::IsFileOpen(6));
    CloseFile(6); // closing a closed number does nothing
    // Opening number 6 again works only because it was really closed; the count is 0 as gst was
    // created empty.
    EXPECT_EQ(OpenDataFile("gst", 6, 20), 0);
}

} // namespace

// Unlike plain records, missing settings read as spaces, and the gap before a new record is filled
// with spaces too: writing record 16 first puts 15 * 128 of them ahead of it.
TEST_F(NumberedFilesTest, ReportSettingsReadBlankWhereTheFileEndsAndKeepTheirRecord) {
    EXPECT_EQ(core::ReadReportSettings(16), std::string(128, ' '));
    core::WriteReportSettings(16, "01-07-2026");
    EXPECT_EQ(folder.readFile("config2.dat"), std::string(15 * 128, ' ') + core::PadRight("01-07-2026", 128));
    // The 200 characters are cut to 128, so they do not run on into record 2.
    core::WriteReportSettings(1, std::string(200, 'x'));
    EXPECT_EQ(core::ReadReportSettings(16), core::PadRight("01-07-2026", 128));
    EXPECT_EQ(core::ReadReportSettings(1), std::string(128, 'x'));
    EXPECT_EQ(core::ReadReportSettings(17), std::string(128, ' '));
    // Reading record 17 past the end must not lengthen the file, which stays at 16 records.
    EXPECT_EQ(folder.readFile("config2.dat").size(), 16u * 128u);
    EXPECT_FALSE(core::IsFileOpen(3));
    EXPECT_FALSE(ended());
}
