#pragma once
// The update lock: Update.tst of the data folder held open for output, with no sharing, as file
// number 10. Whoever holds it may change several tables and files as one update (a document
// save, a counter draw, the month end, the scheduled pack). Released by closing file 10
// (CloseFile(kUpdateLockFile)), and by the OS when the process ends in any way.
#include <functional>

namespace core {

inline constexpr int kUpdateLockFile = 10;

// Returns when the lock is held, trying again every 500 ms for as long as it takes. Calling it
// while this program holds the lock is a programming error (the program aborts). A data folder
// where Update.tst cannot be opened at all is reported and ends the program.
void LockUpdates();

// Called each time LockUpdates finds the lock held elsewhere, before it waits: lets a test know
// that this desk's save is waiting on another desk's lock. Empty: none.
void SetLockWaitObserver(std::function<void()> observer);

// One attempt: with the lock free, file 10 is open and the lock held on return; otherwise, after
// a pause of 500 ms, it returns without it. Nothing is reported either way.
void TryLockUpdates();

} // namespace core
