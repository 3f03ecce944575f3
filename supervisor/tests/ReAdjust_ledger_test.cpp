// The re-adjust screen's ledger rebuild: its stages shown, and the end.
#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/table_access.h"
#include "core/tests/catalogue_tables.h"
#include "core/update_lock.h"
#include "platform/ui/testing/ui_driver.h"
#include "records/customer.h"
#include "records/genled.h"
#include "records/posting.h"
#include "records/sinvprod.h"
#include "records/sinvserv.h"
#include "records/supplier.h"
#include "supervisor/ledger_rebuild.h"
#include "supervisor/screens/ReAdjust.h"
#include "supervisor/tests/balance_fixture.h"
#include "supervisor/tests/ledger_rebuild_fixture.h"
#include "supervisor/tests/run_fixture.h"

namespace {

using namespace supervisor_tests;

TEST_F(LedgerRebuildTest, TheScreenShowsTheStagesAndEnds) {
    MakeTables();
    // Both tables are made without records, so the amount checked in the ledger cannot come from a
    // customer or supplier record.
    Make(records::Customer, {});
    Make(records::Supplier, {});
    ui::testing::UiDriver ui;
    supervisor::ReAdjust f;
    ui.Open(f);
    ui.Click(f.Option1(2));
    // Unlike the customer and supplier runs, the ledger rebuild starts without a "Proceed"
    // question, so the closing message is the only one scripted.
    ui.ExpectMsgBox("Operation Complete!");
    ui.Click(f.Command4);
    ui.VerifyAllShown();
    // The label is not cleared at the end, so the last stage can still be read after the run.
    EXPECT_EQ(f.Label1(0).Caption(), "Balancing Equity....");
    // The figure is compared as text, formatted as money to a width of 12 just as the cell holds
    // it.
    EXPECT_EQ(CellOf(Ledger()["6300"], 1, 6), core::FormatMoney(100, 12));
    f.Unload();
}

} // namespace
