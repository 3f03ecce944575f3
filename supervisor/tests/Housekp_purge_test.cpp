// The housekeeping screen's purge: the cut-off it takes, what it asks and what it says.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/document_counters.h"
#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/purge_cut_offs.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "platform/table/file_io.h"
#include "platform/table/table_check.h"
#include "platform/ui/testing/ui_driver.h"
#include "records/genled.h"
#include "records/invdeliv.h"
#include "records/invprod.h"
#include "records/invserv.h"
#include "records/job.h"
#include "records/posting.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/quote.h"
#include "records/sinvprod.h"
#include "records/sinvserv.h"
#include "records/sorder.h"
#include "records/sordprod.h"
#include "records/sordserv.h"
#include "records/supplier.h"
#include "records/task.h"
#include "supervisor/balance_runs.h"
#include "supervisor/ledger_rebuild.h"
#include "supervisor/purge.h"
#include "supervisor/screens/Housekp.h"
#include "supervisor/tests/balance_fixture.h"
#include "supervisor/tests/purge_fixture.h"
#include "supervisor/tests/run_fixture.h"
#include "testing/child_process.h"

namespace {

using namespace supervisor_tests;

TEST_F(PurgeTest, TheScreenRefusesACutOffInTheCurrentYearBeforeItAsks) {
    MakeCustomerSide();
    // The folder is recorded before the screen opens, so a write made by opening it would be
    // noticed as well.
    const auto bytes = FolderBytes();
    ui::testing::UiDriver ui;
    supervisor::Housekp f;
    ui.Open(f);
    // The first day past the limit: 01-07-2026 is refused, while the tests below get as far as the
    // question with 30-06-2026.
    ui.Type(f.Text1, "01-07-2026");
    ui.Focus(f.Check1);
    ui.Click(f.Check1);
    // Only the refusal is scripted, so the "Are you sure?" question must not come before it.
    ui.ExpectMsgBox("Cut-off date must not be after 30-06-2026, the end of the last financial year!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_EQ(core::Busy, 0);
    ExpectUnchanged(bytes);
}

TEST_F(PurgeTest, TheScreenTellsOfAMissingSadjustAndEndsTheCustomerRun) {
    // The first round purges suppliers alone, the second customers and suppliers together. The
    // tables are made anew each time, because the first round removes Sadjust.
    for (bool customers : {false, true}) {
        MakeCustomerSide();
        MakeSupplierTables();
        // Matching the stem in upper case removes every file of that name, whatever its extension
        // or the case of its letters.
        for (const auto& e : std::filesystem::directory_iterator(folder.path()))
            if (core::UpperCase(e.path().stem().string()) == "SADJUST") std::filesystem::remove(e.path());
        ui::testing::UiDriver ui;
        supervisor::Housekp f;
        ui.Open(f);
        ui.Type(f.Text1, "30-06-2026");
        ui.Focus(f.Check2);
        if (customers) ui.Click(f.Check1);
        ui.Click(f.Check2);
        ui.ExpectMsgBox("Remove ALL transactions to 30-06-2026.  Are you sure?", ui::vbYes);
        ui.ExpectMsgBox("Sadjust table is missing: supplier details not removed!");
        // The missing table stops just the supplier part. With customers ticked, the run still
        // reports success, after the warning.
        if (customers) ui.ExpectMsgBox("Operation Completeed Successfully!");
        ui.Click(f.Command1);
        ui.VerifyAllShown();
        // The screen stays open when nothing but the supplier part was asked for, and closes once
        // the customer part is done.
        EXPECT_EQ(f.IsLoaded(), !customers) << customers;
        EXPECT_EQ(core::Busy, 0);
        EXPECT_EQ(StoredRecords("Invoice").size(), customers ? 4u : 5u); // only the standard one goes
        if (f.IsLoaded()) ui.Click(f.Command2);
    }
}

TEST_F(PurgeTest, TheScreenAsksAndClosesWhenDone) {
    MakeCustomerSide();
    // The raw bytes are kept so that answering No can be shown to have written nothing at all.
    const std::string adjustments = folder.readFile("Adjust.dbf");
    ui::testing::UiDriver ui;
    supervisor::Housekp f;
    ui.Open(f);
    EXPECT_EQ(core::ReportNumber, 1);
    EXPECT_FALSE(f.Label3.Visible());
    // Leaving the box empty fills in today; a box of blanks the user never left has no date.
    ui.Focus(f.Check1);
    // SetText changes the box without the focus leaving it, so the step that fills in a date does
    // not run and the button meets a box without one.
    f.Text1.SetText("   ");
    ui.ExpectMsgBox("No Date !!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    ui.Type(f.Text1, "30/6/26");
    // Leaving the box turns the short form 30/6/26 into 30-06-2026, the form the question repeats.
    ui.Focus(f.Check1);
    EXPECT_EQ(f.Text1.Text(), "30-06-2026");
    ui.Click(f.Check1);
    ui.ExpectMsgBox("Remove ALL transactions to 30-06-2026.  Are you sure?", ui::vbNo);
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(folder.readFile("Adjust.dbf"), adjustments);
    // The tick and the date survive the No, so a second click is enough to ask again.
    ui.ExpectMsgBox("Remove ALL transactions to 30-06-2026.  Are you sure?", ui::vbYes);
    ui.ExpectMsgBox("Operation Completeed Successfully!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(StoredRecords("Adjust").size(), 3u);
    EXPECT_EQ(core::Busy, 0);
}

} // namespace
