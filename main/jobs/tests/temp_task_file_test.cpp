/*
 * Checks the temporary file that holds the job screen's tasks: how it is named, changed, filled
 * from the task table and removed. Records are 500 bytes long, count from 1 and pass both ways
 * through the shared jobs::TaskBuffer, so a write means filling the buffer first and a read
 * overwrites it. Many checks compare the raw bytes on disk, where a stale or misplaced record
 * shows at once.
 */
#include "main/jobs/temp_task_file.h"

#include <filesystem>

#include "core/numbered_files.h"
#include "core/table_access.h"
#include "jobs_fixture.h"
#include "main/jobs/task_state.h"
#include "records/task.h"
#include "testing/child_process.h"

namespace {

namespace fs = std::filesystem;

class TempTaskFileTest : public core_tests::DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // The user id becomes part of the file name, as in TaskAB0.tsk.
        core::UserId = "AB";
    }
    // These are globals, so a name or buffer left over would reach the next test.
    void TearDown() override {
        jobs::TaskFileName.clear();
        jobs::TaskBuffer.clear();
        core::UserId.clear();
        DataFolderTest::TearDown();
    }
    // A task record recognisable by its task number and description.
    static std::string Task(const std::string& taskNum, const std::string& description) {
        return testing_support::Record(records::Task, {{"TASKNUM", taskNum}, {"DESCRIPTN", description}});
    }
    void Append(const std::string& record) {
        jobs::TaskBuffer = record;
        jobs::AppendTask();
    }
    std::string FileName() const { return fs::path(jobs::TaskFileName).filename().string(); }
    std::string Bytes() const { return folder.readFile(FileName()); }
};

TEST_F(TempTaskFileTest, NameSkipsFilesOfAnyLetterCase) {
    folder.writeFile("TaskAB0.tsk", "leftover of a crashed screen");
    folder.writeFile("taskab1.TSK", "");
    folder.writeFile("TaskCD2.tsk", "");
    // Numbers 0 and 1 are taken, the second in spite of its different case, while TaskCD2 belongs
    // to another user id and leaves 2 free.
    ASSERT_TRUE(jobs::CreateTaskFile());
    EXPECT_EQ(jobs::TaskFileName, folder.prefix() + "TaskAB2.tsk");
    EXPECT_TRUE(core::IsFileOpen(jobs::kTaskFile));
    EXPECT_EQ(jobs::TaskCount(), 0);
    EXPECT_EQ(folder.readFile("TaskAB0.tsk"), "leftover of a crashed screen");
}

TEST_F(TempTaskFileTest, AppendDeleteEmptyAndRemoveOnTheFileBytes) {
    ASSERT_TRUE(jobs::CreateTaskFile());
    Append(Task("01", "first"));
    Append(Task("02", "second"));
    Append(Task("03", "third"));
    EXPECT_EQ(jobs::TaskCount(), 3);
    EXPECT_EQ(Bytes(), Task("01", "first") + Task("02", "second") + Task("03", "third"));

    jobs::DeleteTask(2);
    EXPECT_TRUE(core::IsFileOpen(jobs::kTaskFile));
    EXPECT_EQ(Bytes(), Task("01", "first") + Task("03", "third"));
    EXPECT_FALSE(fs::exists(folder.path() / "TaskAB0.tmp"));
    jobs::ReadTask(2);
    EXPECT_EQ(jobs::TaskBuffer, Task("03", "third")); // renumbered by the job screen's next refill

    // With two records in the file, writing number 5 leaves 3 and 4 as a gap, and the count
    // becomes 5, not 3.
    jobs::TaskBuffer = Task("05", "fifth");
    jobs::WriteTask(5);
    EXPECT_EQ(jobs::TaskCount(), 5);
    jobs::ReadTask(3);
    EXPECT_EQ(jobs::TaskBuffer, std::string(500, '\0')) << "a gap reads as NULs";
    jobs::ReadTask(9);
    EXPECT_EQ(jobs::TaskBuffer, std::string(500, '\0')) << "beyond the end reads as NULs";

    jobs::EmptyTaskFile();
    EXPECT_EQ(Bytes(), "");
    EXPECT_EQ(jobs::TaskCount(), 0);
    // Kept aside because RemoveTaskFile clears the shared name.
    const std::string path = jobs::TaskFileName;

    jobs::RemoveTaskFile();
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(jobs::TaskFileName.empty());
    EXPECT_FALSE(core::IsFileOpen(jobs::kTaskFile));
}

TEST_F(TempTaskFileTest, DeleteIgnoresACopyLeftByACrash) {
    // The leftover is 1500 bytes, longer than the 500 that remain after the deletion, so appending
    // to it or writing over it without truncation would show in the bytes.
    folder.writeFile("TaskAB0.tmp", std::string(1500, 'x'));
    ASSERT_TRUE(jobs::CreateTaskFile());
    Append(Task("01", "first"));
    Append(Task("02", "second"));
    jobs::DeleteTask(1);
    EXPECT_EQ(Bytes(), Task("02", "second"));
}

TEST_F(TempTaskFileTest, LoadingAJobEmptiesTheFileAndCopiesItsTasksInOrder) {
    auto task = [](const std::string& job, const std::string& num, const std::string& desc) {
        return testing_support::Record(records::Task,
                                       {{"JOBNUM", job}, {"TASKNUM", num}, {"DESCRIPTN", desc}});
    };
    jobs_tests::MakeIndexedTable(folder.prefix(), records::Task,
                                 {task("00000005", "02", "b"), task("00000004", "01", "other job"),
                                  task("00000005", "01", "a"), task("00000050", "01", "longer number"),
                                  task("00000005", "03", "c")});
    // The table is opened on its GROUP tag, so LoadJobTasks cannot count on a job number tag being
    // the selected one.
    core::OpenTable("Task", 13, "GROUP", 37);
    ASSERT_TRUE(jobs::CreateTaskFile());
    // Five old records against three loaded ones: overwriting without emptying would leave two
    // behind.
    for (int k = 0; k < 5; ++k)
        Append(Task("0" + std::to_string(k + 1), "shown before"));

    jobs::LoadJobTasks("00000005", 13);
    EXPECT_EQ(Bytes(),
              task("00000005", "01", "a") + task("00000005", "02", "b") + task("00000005", "03", "c"));

    jobs::LoadJobTasks("00000009", 13);
    EXPECT_EQ(jobs::TaskCount(), 0);
}

TEST_F(TempTaskFileTest, TwoDesksOfOneUserCreatingAtOnceGetDifferentFiles) {
    constexpr int kRounds = 15;
    table_tests::Signal go;
    auto desk = [&] {
        return [&]() {
            go.waitFor();
            for (int k = 0; k < kRounds; ++k) {
                if (!jobs::CreateTaskFile()) return 1;
                // Closing frees the file number for the next round, but the file stays on disk and
                // keeps its name taken.
                core::CloseFile(jobs::kTaskFile);
            }
            return 0;
        };
    };
    table_tests::Child first(desk());
    table_tests::Child second(desk());
    // Raised once for each of the two waiting children.
    go.raise();
    go.raise();
    EXPECT_EQ(first.wait(), 0);
    EXPECT_EQ(second.wait(), 0);
    // Thirty creations must give exactly the numbers 0 to 29. If both desks had got the same file,
    // a number at the upper end would be missing.
    for (int n = 0; n < 2 * kRounds; ++n)
        EXPECT_TRUE(fs::exists(folder.path() / ("TaskAB" + std::to_string(n) + ".tsk"))) << n;
    EXPECT_FALSE(fs::exists(folder.path() / ("TaskAB" + std::to_string(2 * kRounds) + ".tsk")));
}

} // namespace
