#pragma once
// A supervisor run's test: its own data folder with catalogue-indexed tables, the clock fixed on
// 14-12-2026, and another desk that can hold the update lock while the run starts.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/numbered_files.h"
#include "core/screen_seams.h"
#include "core/table_access.h"
#include "core/tests/catalogue_tables.h"
#include "core/tests/other_desk.h"
#include "core/update_lock.h"
#include "platform/table/table.h"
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
    // Another desk takes the update lock and keeps it until the run, started once it holds it,
    // waits for it (doing `meanwhile` before it lets go). True when the run waited for it.
    bool WaitsForAnotherDesk(const std::function<void()>& run, const std::function<void()>& meanwhile = {}) {
        return core_tests::RunWaitsForAnotherDesk(run, [&] {
            if (meanwhile) meanwhile();
            return true;
        });
    }
    // Writes `record` into the table `name` at `recordNo` (0: appended) with its index open, as a
    // save does.
    void StoreRecord(const std::string& name, long recordNo, const std::string& record) {
        // Within an update: the desk's own when it holds the lock already.
        std::optional<core::UpdateLockHold> lock;
        if (!core::IsFileOpen(core::kUpdateLockFile)) lock.emplace();
        table::Code4* cb = table::code4initVB();
        table::Data4* d = table::d4open(cb, folder.prefix() + name);
        table::i4open(d, folder.prefix() + name);
        table::d4appendStart(d, 0);
        table::d4recordLow(d) = record;
        if (recordNo == 0)
            table::d4append(d);
        else
            table::d4writeVB(d, recordNo);
        table::code4initUndo(cb);
    }
    // Keeps the update lock past the events' pace, so that the run lets a desk that waits in before
    // its next record.
    static void OutlastThePace() { std::this_thread::sleep_for(std::chrono::milliseconds(core::kRunEventsPaceMs + 20)); }
};

} // namespace supervisor_tests
