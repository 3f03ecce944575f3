/*
 * Collects a date, four customer ticks and the chosen types and reps into a BalancesAtChoice and
 * writes the balances report from it. Form_Load must have opened the tables and filled the two
 * lists before BAreport runs. BAreport is reached through Command1 and is guarded by core::Busy,
 * so a second click during a run does nothing. Nothing is saved on closing; the tables are just
 * closed.
 */
#include "BalanceAt.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "main/receivables/balances_at.h"
#include "core/dates.h"
#include "core/screens/editor_rows.h"
#include "core/report/column_report.h"
#include "core/report/report_files.h"
#include "core/report/screens/report_screen.h"
#include "core/report/report_state.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "main/receivables/screens/customer_list_boxes.h"
#include "platform/ui/app.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/keep_place.h"
#include "platform/ui/vb.h"

namespace receivables {
namespace {

// Serves both as the slot of the customer table and as the number of its CODE tag.
constexpr int kCustomers = 1;
constexpr int kSearchKeyTag = 21;

} // namespace

BalanceAt::BalanceAt() : core::ReportScreen("BalanceAt") {
    SetCaption("Balance At");
    auto caption = [this](int index, const char* text) { return core::AddCaption(Label1, index, text); };
    Text1.Add(0).SetMaxLength(10);
    Text1(0).widget()->setFixedWidth(100);
    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(12, 12, 12, 12);
    form->setSpacing(10);
    auto* date = new QHBoxLayout;
    date->addWidget(caption(100, "Balance At"));
    date->addWidget(Text1(0).widget());
    date->addStretch(1);
    form->addLayout(date);

    auto* ticks = new QGridLayout;
    // The pairs are in display order, which differs from index order. With two to a row, the third
    // pair, Check1(0), has place 2 and lands in row 1, column 0.
    const std::pair<int, const char*> checks[] = {{5, "Active"}, {6, "InActive "}, {0, "Wholesale"}, {1, "Retail"}};
    int place = 0;
    for (const auto& [index, text] : checks) {
        Check1.Add(index).SetCaption(text);
        ticks->addWidget(Check1(index).widget(), place / 2, place % 2);
        ++place;
    }
    ticks->setColumnStretch(2, 1);
    form->addLayout(ticks);

    auto* lists = new QHBoxLayout;
    for (int i : {2, 3}) {
        auto* column = new QVBoxLayout;
        column->addWidget(caption(100 + i, i == 2 ? "Customer Type ..Any Selected" : "Rep .. Any Selected"));
        ui::ListBox& list = List1.Add(i);
        list.SetMultiSelect(ui::ListBox::Simple);
        list.widget()->setMinimumSize(240, 140);
        column->addWidget(list.widget());
        lists->addLayout(column);
    }
    form->addLayout(lists);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(core::OptionFrame(Frame1, "Output", Option1, {{0, "&Screen"}, {1, "P&rinter"}}));
    Option1(0).SetValue(true);
    ui::Label& progress = Label1.Add(20);
    progress.SetVisible(false);
    // Keeps the label's space reserved while it is hidden, so the bottom row doesn't shift when a
    // run shows it.
    ui::KeepPlaceWhenHidden(progress);
    bottom->addWidget(progress.widget(), 1);
    auto* buttons = new QVBoxLayout;
    core::AddReportButtons(buttons, Command1, Command2, Command3);
    bottom->addLayout(buttons);
    form->addLayout(bottom);

    core::ConnectReportButtons(*this, Command1, Command2, Command3, Option1(0), [this] { BAreport(); });
    Text1.On().GotFocus = [this](int Index) { Text1(Index).SelectAll(); };
    Text1.On().KeyPress = [this](int, int& KeyAscii) { ui::MoveOnEnter(KeyAscii, &Command1); };
    // The box takes whatever ValidateDate returns, and BAreport later passes that text on
    // unchanged.
    Text1.On().LostFocus = [this](int Index) { Text1(Index).SetText(core::ValidateDate(Text1(Index).Text())); };
}

// Stops early if the search-key tag can't be taken; the lists then stay empty and the boxes
// unticked.
void BalanceAt::Form_Load() {
    core::ReportNumber = kBalancesAtReportNumber;
    core::OpenTable("customer", kCustomers, "CODE", kCustomers);
    if (!core::TakeTag(kCustomers, "SEARCHKEY", kSearchKeyTag)) return;
    core::OpenTable("reps", 2, "CODE", 2);
    core::OpenTable("invoice", 4, "CODE", 4);
    core::OpenTable("Adjust", 5, "CODE", 5);
    core::OpenTable("receipt", 6, "CODE", 6);
    // The screen opens with all four kinds of customer included.
    for (int i : {0, 1, 5, 6})
        Check1(i).SetValue(ui::vbChecked);
    FillCustomerTypeList(List1(2));
    FillRepList(List1(3), "   Any Rep " + std::string(21, ' '));
}

void BalanceAt::Form_Unload(int&) {
    core::CloseAllTables();
}

// Sets ReportNumber again although Form_Load did so, since it is shared and another screen may
// have changed it. A refusal by BeginReportFile returns before Busy, the pointer or the label are
// touched, so there is nothing to undo.
void BalanceAt::BAreport() {
    if (core::Busy != 0) return;
    core::ReportNumber = kBalancesAtReportNumber;
    if (!core::BeginReportFile(kBalancesAtReportNumber)) return;
    core::Busy = 1;
    Label1(20).SetVisible(true);
    core::ReportFontSize = 9;
    ui::SetMousePointer(ui::vbHourglass);
    BalancesAtChoice c;
    c.date = Text1(0).Text();
    c.active = ui::Ticked(Check1(5));
    c.inactive = ui::Ticked(Check1(6));
    c.wholesale = ui::Ticked(Check1(0));
    c.retail = ui::Ticked(Check1(1));
    c.lists = ReadTypeAndRepLists(List1(2), List1(3));
    {
        // The hold lasts as long as this block: it is released at the closing brace, before
        // EndReportRun finishes the run. Without the braces it would last to the end of the
        // method.
        const core::RunReadHold hold;
        WriteBalancesAt(c, core::ProgressIn(Label1(20)));
    }
    ui::SetMousePointer(ui::vbDefault);
    // Must come last on the way out: this method neither clears Busy nor hides the progress label
    // itself.
    core::EndReportRun(core::ReportOutput(), false, Command2, &Label1(20));
}

} // namespace receivables
