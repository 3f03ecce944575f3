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

// Another desk (a forked child, made before the run starts) that saves when told to: it waits for
// the update lock, which a run holds then, and is let in at the run's next hand-over, so that its
// save comes before the run's next hold. `save` runs in the child under the lock: true when it saved.
class WaitingDesk {
  public:
    explicit WaitingDesk(const std::function<bool()>& save)
        : child_([this, &save] {
              if (go_.waitFor() != 'g') return 0;
              bool waited = false;
              core::SetLockWaitObserver([&] {
                  waited = true;
                  waiting_.raise();
              });
              core::LockUpdates();
              if (!waited) waiting_.raise(); // the run had let go meanwhile: no one to wait for
              const bool saved = save();
              if (saved) saved_.raise();
              core::CloseFile(core::kUpdateLockFile);
              return saved ? 0 : 1;
          }) {}
    ~WaitingDesk() {
        if (!told_) go_.raise('q'); // a desk never told ends
    }
    WaitingDesk(const WaitingDesk&) = delete;
    WaitingDesk& operator=(const WaitingDesk&) = delete;
    // Tells the desk to save; returns once it waits for the lock (or holds it).
    void Go() {
        go_.raise('g');
        waiting_.waitFor();
        told_ = true;
    }
    // Whether it was told to and saved (waits for it to end).
    bool Saved() { return told_ && child_.wait() == 0; }
    // Whether it has saved by now (waits for nothing).
    bool HasSaved() { return saved_.raised(); }

  private:
    table_tests::Signal go_, waiting_, saved_;
    bool told_ = false;
    table_tests::Child child_;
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
