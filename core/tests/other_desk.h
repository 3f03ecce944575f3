#pragma once
// Two workstations meeting at the update lock in a test: a forked child becomes another desk, and
// a desk waiting on the lock says so, so that the holder lets go only once the other really waits.
#include <functional>
#include <memory>

#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/update_lock.h"
#include "platform/table/table.h"
#include "testing/child_process.h"

namespace core_tests {

// In a forked child: the parent's files and tables left alone, a table library of its own.
inline void BecomeAnotherDesk() {
    core::CloseAllFiles();
    core::CodeBaseHandle = table::code4initVB();
    table::code4autoOpen(core::CodeBaseHandle, 0);
    core::DataHandles.fill(nullptr);
    core::TagHandles.fill(nullptr);
}

// Raises `waiting` (saying `what`) the first time this process finds the update lock held
// elsewhere. Until the returned guard ends.
class RaiseWhenWaiting {
  public:
    explicit RaiseWhenWaiting(table_tests::Signal& waiting, char what = 'x') {
        auto raised = std::make_shared<bool>(false);
        core::SetLockWaitObserver([&waiting, raised, what] {
            if (*raised) return;
            *raised = true;
            waiting.raise(what);
        });
    }
    ~RaiseWhenWaiting() { core::SetLockWaitObserver({}); }
    RaiseWhenWaiting(const RaiseWhenWaiting&) = delete;
    RaiseWhenWaiting& operator=(const RaiseWhenWaiting&) = delete;
};

// Another desk (a forked child) takes the update lock and keeps it until `run`, here, finds it held
// and waits for it; then it calls `meanwhile` (which looks at what this desk has not written yet)
// and lets go. True when `run` waited so and `meanwhile` passed; false when `run` ended while the
// other desk still held the lock. Nothing is timed: the order of the events decides.
inline bool RunWaitsForAnotherDesk(const std::function<void()>& run,
                                   const std::function<bool()>& meanwhile = {}) {
    table_tests::Signal locked, waitingOrDone;
    table_tests::Child other([&] {
        core::LockUpdates();
        locked.raise();
        const bool waited = waitingOrDone.waitFor() == 'w';
        const bool passed = waited && (!meanwhile || meanwhile());
        core::CloseFile(core::kUpdateLockFile);
        return passed ? 0 : 1;
    });
    locked.waitFor();
    {
        RaiseWhenWaiting waiting(waitingOrDone, 'w');
        run();
    }
    waitingOrDone.raise('d');
    return other.wait() == 0;
}

} // namespace core_tests
