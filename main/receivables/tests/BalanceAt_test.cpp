/*
 * Takes the balances report screen from its opening defaults through a report run to closing, with
 * the Busy flag set by hand to imitate a report in progress.
 */
#include "main/receivables/screens/BalanceAt.h"

#include "core/screens/screen_registry.h"
#include "platform/ui/testing/ui_driver.h"
#include "balances_at_fixture.h"

namespace {

using namespace balances_at_tests;

TEST_F(BalancesAt, TheScreenStartsWithEveryoneAndRefusesToCloseWhileRunning) {
    core::CloseAllTables();
    folder.writeFile("ctype.dat", core::PadRight("Framers", 20));
    ui::testing::UiDriver ui;
    receivables::BalanceAt f;
    ui.Open(f);
    EXPECT_EQ(core::ReportNumber, 8);
    for (int i : {0, 1, 5, 6})
        EXPECT_TRUE(ui::Ticked(f.Check1(i))) << i;
    // The single 20-character type in ctype.dat and the entry for everyone make two.
    EXPECT_EQ(f.List1(2).ListCount(), 2);
    EXPECT_TRUE(f.List1(2).Selected(0));
    EXPECT_EQ(f.List1(3).List(0), "   Any Rep " + std::string(21, ' '));
    EXPECT_TRUE(f.List1(3).Selected(0));
    ui.Type(f.Text1(0), "30/6/24");
    // Moving the focus off the date box expands 30/6/24 to 30-06-2024.
    ui.Focus(f.Command1);
    EXPECT_EQ(f.Text1(0).Text(), "30-06-2024");
    ui.Screenshot(f, "/tmp/balanceat.png");
    ui.Click(f.Command1);
    EXPECT_EQ(folder.readLines("abreport8.fil").back(), "# 5Number = 3");
    EXPECT_FALSE(f.Label1(20).Visible());
    core::Busy = 1;
    // While Busy is set the form must stay loaded.
    ui.CloseWindow(f);
    EXPECT_TRUE(f.IsLoaded());
    core::Busy = 0;
    ui.Click(f.Command3);
    EXPECT_FALSE(f.IsLoaded());
}

} // namespace
