// A report run's hold of its tables' locks is let go whenever the user may act, so that a message
// box or window events never keep another desk's writer waiting.
#include <gtest/gtest.h>

#include <QWidget>

#include "core/report/screens/report_screen.h"
#include "core/run_state.h"
#include "core/tests/within_update.h"
#include "core/update_lock.h"
#include "platform/table/file_io.h"
#include "platform/table/table_internal.h"
#include "platform/ui/app.h"
#include "platform/ui/dialogs.h"
#include "report_fixture.h"
#include "testing/child_process.h"

namespace {

TEST(RunReadHold, LetsTheTablesGoWheneverTheUserMayAct) {
    report_tests::ReportFolder data;
    ASSERT_EQ(table::CreateTable(data.folder.prefix(), "held", {{"CODE", 'C', 6, 0}}), 0);
    table::Code4* cb = table::code4initVB();
    table::Data4* d = table::d4open(cb, data.folder.prefix() + "held");
    ASSERT_NE(d, nullptr);
    table::d4appendStart(d, 0);
    // Seven characters: one byte ahead of the field, then the six of CODE.
    table::d4recordLow(d) = " ABC   ";
    {
        // The append runs under the update lock, which this block gives up again before the run's
        // hold begins.
        core_tests::WithinUpdate lock;
        ASSERT_EQ(table::d4append(d), 0);
    }
    const int slot = core::kTableSlots - 1;
    core::DataHandles[slot] = d;
    // Whether another process could write the table now.
    auto otherDeskMayWrite = [&] {
        // The probe is a separate process, as another desk would be. It tries for the data lock
        // and ends with 0 if it got it; a table it could not open counts as not writable.
        table_tests::Child probe([&] {
            table::Code4* c = table::code4initVB();
            table::Data4* t = table::d4open(c, data.folder.prefix() + "held");
            return t && table::LockByte(t->fd, table::kDataLock, true, false) ? 0 : 1;
        });
        return probe.wait() == 0;
    };
    // The hooks are global, so they are kept here and put back at the end for later tests.
    const ui::DialogHooks hooksBefore = ui::CurrentDialogHooks();
    {
        const core::RunReadHold hold;
        // It is a read that takes the lock, so one comes before each check that depends on the
        // table being held.
        ASSERT_EQ(table::d4top(d), 0);
        EXPECT_FALSE(otherDeskMayWrite()) << "held between the reads of the run";
        ui::DoEvents();
        EXPECT_TRUE(otherDeskMayWrite()) << "window events";
        // DoEvents has let the table go. Without a fresh read here, the message box would find
        // nothing to release and its check would pass for no reason.
        ASSERT_EQ(table::d4top(d), 0);
        bool freeDuringBox = false;
        // The hook runs in place of the box, so the probe sees the lock as it is while the user
        // would be reading the message.
        ui::SetDialogHooks({[&](const ui::MsgBoxCall&) {
                                freeDuringBox = otherDeskMayWrite();
                                return ui::vbOK;
                            },
                            {},
                            {}});
        ui::MsgBox("Report Error!");
        EXPECT_TRUE(freeDuringBox) << "a message box";
        ASSERT_EQ(table::d4top(d), 0);
        // The box does not end the hold: the read after it keeps the table again.
        EXPECT_FALSE(otherDeskMayWrite());
    }
    EXPECT_TRUE(otherDeskMayWrite()) << "the end of the run";
    ui::SetDialogHooks(hooksBefore);
    // Cleared before the engine is undone, so that the shared slot does not point to a table that
    // is gone.
    core::DataHandles[slot] = nullptr;
    table::code4initUndo(cb);
}

} // namespace
