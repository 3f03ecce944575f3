#include "core/update_lock.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <QTimer>
#include <chrono>
#include <filesystem>
#include <thread>

#include "data_folder_fixture.h"
#include "testing/child_process.h"
#include "platform/table/journal.h"
#include "platform/ui/app.h"
#include "platform/ui/testing/ui_driver.h"

using core::IsFileOpen;
using core::kUpdateLockFile;
using core::LockUpdates;
using core::TryLockUpdates;
using table_tests::Child;
using table_tests::Signal;

namespace {

using Clock = std::chrono::steady_clock;

long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

long long MsSince(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

class UpdateLockTest : public core_tests::DataFolderTest {};

// The child holds the lock until told to let go; then, after holding a little longer so that the
// parent is surely in its retry loop, it reports the time and lets go: by closing file 10, or by
// dying.
int HoldLockInChild(Signal& locked, Signal& go, int timeOut, bool killItself) {
    LockUpdates();
    locked.raise();
    go.waitFor();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    long long at = NowMs();
    if (::write(timeOut, &at, sizeof at) != sizeof at) return 1;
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
        int times[2];
        ASSERT_EQ(::pipe(times), 0);
        Signal locked, go;
        Child child([&] { return HoldLockInChild(locked, go, times[1], c.killed); });
        locked.waitFor();
        go.raise();
        LockUpdates();
        long long acquiredAt = NowMs();
        long long releasedAt = 0;
        ASSERT_EQ(::read(times[0], &releasedAt, sizeof releasedAt), ssize_t(sizeof releasedAt));
        EXPECT_TRUE(IsFileOpen(kUpdateLockFile));
        EXPECT_GE(acquiredAt, releasedAt) << c.what;
        // Retried every 500 ms; the bound leaves room for a slow machine.
        EXPECT_LT(acquiredAt - releasedAt, 1500) << c.what;
        EXPECT_EQ(child.wait(), c.childResult) << c.what;
        core::CloseFile(kUpdateLockFile);
        ::close(times[0]);
        ::close(times[1]);
    }
}

TEST_F(UpdateLockTest, TryLockUpdatesGivesUpAfterOneAttempt) {
    auto start = Clock::now();
    TryLockUpdates();
    EXPECT_TRUE(IsFileOpen(kUpdateLockFile));
    EXPECT_LT(MsSince(start), 400);
    core::CloseFile(kUpdateLockFile);

    Signal locked, done;
    Child holder([&] {
        LockUpdates();
        locked.raise();
        done.waitFor();
        return 0;
    });
    locked.waitFor();
    start = Clock::now();
    TryLockUpdates();
    long long waited = MsSince(start);
    EXPECT_FALSE(IsFileOpen(kUpdateLockFile));
    EXPECT_GE(waited, 450);
    EXPECT_LT(waited, 3000);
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

        hold.Take();
        hold.Yield(); // just taken: kept
        EXPECT_TRUE(IsFileOpen(kUpdateLockFile));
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
