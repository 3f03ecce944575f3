#pragma once
// A test's own write to the data folder (a fixture's counter, another desk's save made in this
// process) is made within an update, as the programs make theirs: the test's own update when it
// holds the lock already, else one of its own for the scope.
#include <optional>

#include "core/numbered_files.h"
#include "core/update_lock.h"

namespace core_tests {

class WithinUpdate {
  public:
    WithinUpdate() {
        if (!core::IsFileOpen(core::kUpdateLockFile)) hold_.emplace();
    }

  private:
    std::optional<core::UpdateLockHold> hold_;
};

} // namespace core_tests
