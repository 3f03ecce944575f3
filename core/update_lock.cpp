#include "update_lock.h"

#include <chrono>
#include <thread>

#include "numbered_files.h"
#include "platform/table/resolve_data_file.h"
#include "run_failures.h"
#include "run_state.h"

namespace core {
namespace {

constexpr auto kRetryPause = std::chrono::milliseconds(500);
constexpr const char* kLockFileName = "Update.tst";

ExclusiveOpen OpenLockFile() {
    return OpenExclusiveFile(kUpdateLockFile, table::ResolveDataFile(DataFolder, kLockFileName));
}

std::function<void()>& LockWaitObserver() {
    static std::function<void()> observer;
    return observer;
}

} // namespace

void SetLockWaitObserver(std::function<void()> observer) {
    LockWaitObserver() = std::move(observer);
}

void LockUpdates() {
    for (;;) {
        switch (OpenLockFile()) {
        case ExclusiveOpen::Held:
            return;
        case ExclusiveOpen::Failed:
            // Waiting would never end: the folder is gone or the file may not be written.
            EndAfterFailure(std::string("Could Not Open ") + kLockFileName);
            return;
        case ExclusiveOpen::HeldElsewhere:
            if (LockWaitObserver()) LockWaitObserver()();
            std::this_thread::sleep_for(kRetryPause);
            break;
        }
    }
}

void TryLockUpdates() {
    if (OpenLockFile() != ExclusiveOpen::Held) std::this_thread::sleep_for(kRetryPause);
}

} // namespace core
