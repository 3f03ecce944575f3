/*
 * Asks the postings screen to close in the middle of a collated expenses run, and checks that the
 * close is refused, the report completed and the window closable afterwards.
 */
#include "main/ledger/screens/PostRep.h"

#include <QTimer>

#include "expenses_report_fixture.h"
#include "platform/ui/testing/ui_driver.h"

namespace {

using namespace expenses_report_tests;

TEST_F(ExpensesReport, ACloseAskedDuringACollatedRunIsRefusedAndTheReportFinished) {
    core::CloseAllTables();
    ui::testing::UiDriver ui;
    ledger::PostRep f;
    ui.Open(f);
    ui.Type(f.Text1(0), "01-12-2026");
    ui.Type(f.Text1(1), "31-12-2026");
    f.Check1(1).SetValue(ui::vbChecked);
    ui.Focus(f.Command1);
    // Seen by the run at its first pause for window events.
    int busyAfterClose = 0;
    QTimer::singleShot(0, &f, [&] {
        ui.CloseWindow(f);
        busyAfterClose = core::Busy;
    });
    ui.PressKey(ui::vbKeyReturn);
    // The starting 0 would mean that the timer had not fired, or had fired outside the run; -1
    // shows that Busy was still set when the close was asked.
    EXPECT_EQ(busyAfterClose, -1);
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_EQ(core::Busy, 0);
    const auto lines = Lines();
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[1], " Expenses:      All Ledgers");
    EXPECT_EQ(lines[lines.size() - 2], "# 1" + std::string(250, '-'));
    EXPECT_TRUE(std::filesystem::exists(core::PageIndexName(35)));
    ui.Click(f.Command3);
    EXPECT_FALSE(f.IsLoaded());
}

} // namespace
