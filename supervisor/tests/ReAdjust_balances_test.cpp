// The re-adjust screen's balance runs: the option chosen, what it asks, and the line it shows.
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/table_access.h"
#include "core/tests/catalogue_tables.h"
#include "core/update_lock.h"
#include "platform/table/file_io.h"
#include "platform/ui/testing/ui_driver.h"
#include "records/adjust.h"
#include "records/customer.h"
#include "records/expense.h"
#include "records/invoice.h"
#include "records/receipt.h"
#include "records/sadjust.h"
#include "records/sinvoice.h"
#include "records/spayment.h"
#include "records/supplier.h"
#include "supervisor/balance_runs.h"
#include "supervisor/screens/ReAdjust.h"
#include "supervisor/tests/balance_fixture.h"
#include "supervisor/tests/balance_runs_fixture.h"
#include "supervisor/tests/run_fixture.h"

namespace {

using namespace supervisor_tests;

TEST_F(BalanceRunsTest, TheScreenRunsTheChosenCustomerAndShowsItsLineWhenReopened) {
    MakeCustomerTables();
    ui::testing::UiDriver ui;
    {
        // The inner scope destroys this screen before a second one is opened below, so nothing can
        // be carried over in the object itself.
        supervisor::ReAdjust f;
        ui.Open(f);
        // The value is 1 while the screen is open and must be back at 0 once it has closed.
        EXPECT_EQ(core::CustSrchCaller, 1);
        EXPECT_EQ(f.Combo1.List(0), "000000            All Suppliers");
        EXPECT_EQ(f.Text1(2).Text(), "365");
        EXPECT_FALSE(f.Check1.Enabled());
        // "Current Financial Year Only (General Ledger)" is read by no run, the ledger's included.
        for (int option : {0, 2}) {
            ui.Click(f.Option1(option));
            // Asks the Qt widget itself, so what counts is whether the box is really on show.
            EXPECT_FALSE(f.Check1.widget()->isVisible());
        }
        // The loop above ends on option 2, so the customer run has to be chosen again.
        ui.Click(f.Option1(0));
        ui.Type(f.Text1(1), "300");
        // Leaving the box pads 300 to 000300 and looks up the name, shown padded to 32 characters.
        ui.Focus(f.Text1(2));
        EXPECT_EQ(f.Text1(1).Text(), "000300");
        EXPECT_EQ(f.Label1(3).Caption(), core::PadRight("No Business", 32));
        ui.ExpectMsgBox("Proceed to Age and Re-Adjust Customer Balances?", ui::vbNo);
        ui.Click(f.Command4);
        ui.VerifyAllShown();
        // The list file is written by the run, so after a No it must not exist.
        EXPECT_FALSE(std::filesystem::exists(folder.prefix() + "Check.lst"));

        ui.Focus(f.Text1(1));
        ui.ExpectMsgBox("Proceed to Age and Re-Adjust Customer Balances?", ui::vbYes);
        ui.ExpectMsgBox("Operation Complete!");
        ui.Click(f.Command4);
        ui.VerifyAllShown();
        // An ASSERT, because the next line reads the first entry.
        ASSERT_EQ(f.List1(0).ListCount(), 1);
        EXPECT_EQ(f.List1(0).List(0).substr(0, 6), "000300");
        EXPECT_EQ(core::Busy, 0);
        ui.PressKey(ui::vbKeyEscape);
        EXPECT_FALSE(f.IsLoaded());
        EXPECT_EQ(core::CustSrchCaller, 0);
    }
    EXPECT_EQ(BucketsOf(StoredCustomer("000300")), V({Money(0), Money(0), Money(0), Money(0)}));
    // Only the chosen customer is re-adjusted: 000300 has its buckets at zero, while the record of
    // 000100 is unchanged.
    EXPECT_EQ(StoredCustomer("000100"), customers[0]);
    // No run is started on this screen, so its line has to come from what the earlier run left
    // behind.
    supervisor::ReAdjust again;
    ui.Open(again);
    ASSERT_EQ(again.List1(0).ListCount(), 1);
    EXPECT_EQ(again.List1(0).List(0).substr(0, 6), "000300");
    again.Unload();
}

// "Operation Complete!" can leave the screen inactive (no window manager hands the activation
// back): the supervisor's next click on an option still chooses it, and "&Do It" runs that one.
TEST_F(BalanceRunsTest, TheOptionClickedAfterARunIsTheOneRun) {
    MakeCustomerTables();
    // The supplier run needs these tables to exist, but they can be empty, since the test is about
    // which run starts.
    Make(records::Sadjust, {});
    Make(records::Sinvoice, {});
    Make(records::Spayment, {});
    Make(records::Expense, {});
    ui::testing::UiDriver ui;
    supervisor::ReAdjust f;
    ui.Open(f);
    // No option is clicked first, so this also shows that the customer run is the one chosen when
    // the screen opens.
    ui.ExpectMsgBox("Proceed to Age and Re-Adjust Customer Balances?", ui::vbYes);
    ui.ExpectMsgBox("Operation Complete!");
    ui.Click(f.Command4);
    ui.VerifyAllShown();
    EXPECT_TRUE(std::filesystem::exists(folder.prefix() + "Check.lst"));

    // Takes the activation away by hand, which gives the state described above whether or not a
    // window manager is there.
    QApplication::setActiveWindow(nullptr);
    ui.MouseClick(f.Option1(1));
    EXPECT_TRUE(f.Option1(1).Value());
    EXPECT_FALSE(f.Option1(0).Value());
    // The question names the run, so it proves that the new choice was used. CheckS.lst, a
    // separate file from the customers' Check.lst, confirms it.
    ui.ExpectMsgBox("Proceed to Age and Re-Adjust Supplier Balances?", ui::vbYes);
    ui.ExpectMsgBox("Operation Complete!");
    ui.Click(f.Command4);
    ui.VerifyAllShown();
    EXPECT_TRUE(std::filesystem::exists(folder.prefix() + "CheckS.lst"));
    f.Unload();
}

} // namespace
