#pragma once
// A supervisor run's test: its own data folder with catalogue-indexed tables, the clock fixed on
// 14-12-2026, and another desk that can hold the update lock while the run starts.
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/tests/catalogue_tables.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "supervisor/tests/supervisor_fixture.h"
#include "testing/child_process.h"

namespace supervisor_tests {

class SupervisorRunTest : public SupervisorTest {
  protected:
    void SetUp() override {
        SupervisorTest::SetUp();
        core_tests::SignInOnTestDay();
    }
    void TearDown() override {
        core::CloseAllTables();
        core::SetClockForTesting("");
        SupervisorTest::TearDown();
    }
    void Make(const records::Layout& layout, const std::vector<std::string>& rows) {
        core_tests::MakeCatalogueTable(folder.prefix(), layout, rows);
    }
    // Another desk takes the update lock and keeps it 700 ms (doing `meanwhile` before it lets
    // go); `run` starts once it holds it. True when the run waited for it.
    bool WaitsForAnotherDesk(const std::function<void()>& run, const std::function<void()>& meanwhile = {}) {
        table_tests::Signal locked;
        table_tests::Child other([&] {
            core::LockUpdates();
            locked.raise();
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
            if (meanwhile) meanwhile();
            core::CloseFile(core::kUpdateLockFile);
            return 0;
        });
        locked.waitFor();
        const auto start = std::chrono::steady_clock::now();
        run();
        const bool waited = std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(600);
        return other.wait() == 0 && waited;
    }
};

} // namespace supervisor_tests
