#pragma once
// Two workstations meeting at the update lock in a test: a forked child becomes another desk, and
// a desk waiting on the lock says so, so that the holder lets go only once the other really waits.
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

// Raises `waiting` the first time this process finds the update lock held elsewhere. Until the
// returned guard ends.
class RaiseWhenWaiting {
  public:
    explicit RaiseWhenWaiting(table_tests::Signal& waiting) {
        auto raised = std::make_shared<bool>(false);
        core::SetLockWaitObserver([&waiting, raised] {
            if (*raised) return;
            *raised = true;
            waiting.raise();
        });
    }
    ~RaiseWhenWaiting() { core::SetLockWaitObserver({}); }
    RaiseWhenWaiting(const RaiseWhenWaiting&) = delete;
    RaiseWhenWaiting& operator=(const RaiseWhenWaiting&) = delete;
};

} // namespace core_tests
