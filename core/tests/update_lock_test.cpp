#include "core/update_lock.h"

#include <signal.h>
#include <unistd.h>

#include <QTimer>
#include <chrono>
#include <filesystem>
#include <thread>

#include "core/lock_file.h"
#include "data_folder_fixture.h"
#include "other_desk.h"
#include "platform/table/file_io.h"
#include "platform/table/journal.h"
#include "platform/ui/app.h"
#include "platform/ui/testing/ui_driver.h"
#include "testing/child_process.h"

using core::IsFileOpen;
using core::kUpdateLockFile;
using core::LockUpdates;
using core::TryLockUpdates;
using table_tests::Child;
using table_tests::Signal;

namespace {

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

class UpdateLockTest : public core_tests::DataFolderTest {};

// The child holds the lock until the parent finds it held and waits; then it says that it lets go
// and lets go: by closing file 10, or by dying.
int HoldLockInChild(Signal& locked, Signal& waiting, Signal& lettingGo, bool killItself) {
    LockUpdates();
    locked.raise();
    waiting.waitFor();
    lettingGo.raise();
    if (killItself) ::raise(SIGKILL);
    core::CloseFile(kUpdateLockFile);
    return 0;
}

TEST_F(UpdateLockTest, ASecondWorkstationWaitsUntilTheLockIsReleased) {
    struct Case {
        const char* what;
        bool killed;
        int childResult;
    } cases[] = {{"closed", false, 0}, {"killed", true, -SIGKILL}};
    for (const auto& c : cases) {
        Signal locked, waiting, lettingGo;
        Child child([&] { return HoldLockInChild(locked, waiting, lettingGo, c.killed); });
        locked.waitFor();
        {
            core_tests::RaiseWhenWaiting observer(waiting);
            LockUpdates();
        }
        EXPECT_TRUE(IsFileOpen(kUpdateLockFile));
        EXPECT_TRUE(lettingGo.raised()) << c.what << ": the lock came before the other desk let go";
        EXPECT_EQ(child.wait(), c.childResult) << c.what;
        core::CloseFile(kUpdateLockFile);
    }
}

// Attempts to take the update lock's byte, counted through the I/O seam.
struct LockAttempts {
    static inline int count = 0;
    LockAttempts() {
        count = 0;
        table::FileOps ops = table::DefaultFileOps();
        ops.lock = [](int fd, int cmd, struct flock* l) {
            if (cmd != F_OFD_GETLK && l->l_type == F_WRLCK && l->l_start == core::kUpdateLockByte) ++count;
            return table::DefaultFileOps().lock(fd, cmd, l);
        };
        table::SetFileOps(ops);
    }
    ~LockAttempts() { table::SetFileOps(table::DefaultFileOps()); }
    LockAttempts(const LockAttempts&) = delete;
    LockAttempts& operator=(const LockAttempts&) = delete;
};

TEST_F(UpdateLockTest, TryLockUpdatesGivesUpAfterOneAttempt) {
    {
        LockAttempts attempts;
        TryLockUpdates();
        EXPECT_TRUE(IsFileOpen(kUpdateLockFile));
        EXPECT_EQ(attempts.count, 1);
    }
    core::CloseFile(kUpdateLockFile);

    Signal locked, done;
    Child holder([&] {
        LockUpdates();
        locked.raise();
        done.waitFor();
        return 0;
    });
    locked.waitFor();
    {
        LockAttempts attempts;
        const auto start = Clock::now();
        TryLockUpdates();
        EXPECT_FALSE(IsFileOpen(kUpdateLockFile));
        EXPECT_EQ(attempts.count, 1);
        // A pause is never shorter than asked, however busy the machine.
        EXPECT_GE(MsSince(start), 450) << "the pause after the attempt";
    }
    done.raise();
    EXPECT_EQ(holder.wait(), 0);
}

TEST_F(UpdateLockTest, TheLockIsReleasedByClosingFileTen) {
    LockUpdates();
    core::CloseFile(kUpdateLockFile);
    Child other([&] {
        TryLockUpdates();
        return IsFileOpen(kUpdateLockFile) ? 0 : 1;
    });
    EXPECT_EQ(other.wait(), 0);
}

TEST_F(UpdateLockTest, TakingTheLockTwiceIsAProgrammingError) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            LockUpdates();
            LockUpdates();
        },
        "file number 10 is already open");
}

TEST_F(UpdateLockTest, AFolderWithoutTheLockFileReachableIsReportedAndEndsTheProgram) {
    core::DataFolder = folder.prefix() + "gone/";
    {
        ui::testing::UiDriver ui;
        ui.ExpectMsgBox("Could Not Open Update.tst");
        LockUpdates();
    }
    EXPECT_EQ(endStatus, 1);
    EXPECT_FALSE(IsFileOpen(kUpdateLockFile));
}

// A run's hold keeps the lock, and one journal, across records until the screen's events are due;
// while it is held no event is handled (a click could start another update of this program).
TEST_F(UpdateLockTest, ARunHoldKeepsTheLockUntilEventsAreDueAndHandlesNoEventMeanwhile) {
    ui::testing::UiDriver ui;
    const std::string journal = folder.prefix() + table::kJournalName;
    auto otherDeskGetsIn = [] {
        Child other([] {
            TryLockUpdates();
            return IsFileOpen(kUpdateLockFile) ? 0 : 1;
        });
        return other.wait() == 0;
    };
    bool handled = false;
    {
        core::RunUpdateHold hold;
        hold.Take();
        hold.Take(); // held already: not taken twice
        EXPECT_TRUE(IsFileOpen(kUpdateLockFile));
        EXPECT_TRUE(std::filesystem::exists(journal));
        QTimer::singleShot(0, [&] { handled = true; });
        std::this_thread::sleep_for(std::chrono::milliseconds(ui::kRunEventsPaceMs + 10));
        ui::DoRunEvents();
        EXPECT_FALSE(handled);
        EXPECT_FALSE(otherDeskGetsIn());

        hold.Yield(); // held for longer than the pace: committed and let go
        EXPECT_FALSE(IsFileOpen(kUpdateLockFile));
        EXPECT_FALSE(std::filesystem::exists(journal));
        ui::DoRunEvents();
        EXPECT_TRUE(handled);
        EXPECT_TRUE(otherDeskGetsIn());

        const auto taken = Clock::now();
        hold.Take();
        hold.Yield();
        // Just taken: kept, unless this machine was busy elsewhere for the events' pace meanwhile.
        if (MsSince(taken) < ui::kRunEventsPaceMs) {
            EXPECT_TRUE(IsFileOpen(kUpdateLockFile));
        }
    }
    EXPECT_FALSE(IsFileOpen(kUpdateLockFile)); // let go at the end of the run
    EXPECT_FALSE(std::filesystem::exists(journal));
    handled = false;
    QTimer::singleShot(0, [&] { handled = true; });
    std::this_thread::sleep_for(std::chrono::milliseconds(ui::kRunEventsPaceMs + 10));
    ui::DoRunEvents();
    EXPECT_TRUE(handled);
}

} // namespace
