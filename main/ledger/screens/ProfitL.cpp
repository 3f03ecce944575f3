/*
 * Collects the period, the kind of report and the ledgers to leave out, and hands them to
 * ProduceProfitLossReport. Loading fills the month and year lists from today's date and the
 * exclusion list from genled, read in code order. The run works from list positions and from the
 * first characters of the entries, so the order and format in which the lists are filled are part
 * of what it relies on.
 */
#include "ProfitL.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/formats.h"
#include "core/report/screens/report_screen.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "platform/table/table.h"
#include "platform/ui/vb.h"
#include "main/ledger/screens/ledger_report_runs.h"
#include "records/genled.h"

namespace ledger {
namespace {

// Must stay in calendar order: the position in the list gives the month number, in Form_Load and
// in Command1_Click.
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

} // namespace

ProfitL::ProfitL() : ui::Form("ProfitL") {
    SetCaption("Profit & Loss / Balance Sheet");
    auto* page = new QGridLayout(this);
    page->setContentsMargins(16, 16, 16, 16);
    page->setHorizontalSpacing(16);
    page->setVerticalSpacing(10);

    auto* period = new QGridLayout;
    Check1.SetCaption("Year to Date");
    Check1.SetValue(ui::vbChecked);
    period->addWidget(Check1.widget(), 0, 0, 1, 2);
    Label1.Add(0).SetCaption("Month");
    Label1.Add(1).SetCaption("Year");
    Combo1.SetStyle(ui::ComboBox::DropDownList);
    Combo2.SetStyle(ui::ComboBox::DropDownList);
    period->addWidget(Label1(0).widget(), 1, 0);
    period->addWidget(Combo1.widget(), 1, 1);
    period->addWidget(Label1(1).widget(), 2, 0);
    period->addWidget(Combo2.widget(), 2, 1);
    page->addLayout(period, 0, 0);

    Frame1.SetCaption("Which?");
    auto* which = new QVBoxLayout(Frame1.widget());
    Option1.SetCaption("Profit + Loss");
    Option2.SetCaption("Balance Sheet");
    Option5.SetCaption("All  Ledgers");
    for (ui::OptionButton* o : {&Option1, &Option2, &Option5})
        which->addWidget(o->widget());
    Option1.SetValue(true);
    page->addWidget(Frame1.widget(), 1, 0);

    Frame2.SetCaption("Output");
    auto* output = new QVBoxLayout(Frame2.widget());
    Option3.SetCaption("Screen");
    Option4.SetCaption("Printer");
    output->addWidget(Option3.widget());
    output->addWidget(Option4.widget());
    Option3.SetValue(true);
    page->addWidget(Frame2.widget(), 2, 0);

    auto* excluded = new QVBoxLayout;
    Label1.Add(2).SetCaption("Exclude Highlighted ledgers (Profit && Loss)");
    // In this mode each click turns one entry on or off, so several ledgers can be highlighted
    // without holding a key.
    List1.SetMultiSelect(ui::ListBox::Simple);
    List1.SetFontName("Courier New");
    List1.widget()->setMinimumSize(340, 260);
    excluded->addWidget(Label1(2).widget());
    excluded->addWidget(List1.widget(), 1);
    page->addLayout(excluded, 0, 1, 3, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Command1.SetCaption("&Produce Report");
    Command2.SetCaption("&Display");
    Command3.SetCaption("E&xit");
    for (ui::CommandButton* b : {&Command1, &Command2, &Command3})
        buttons->addWidget(b->widget());
    page->addLayout(buttons, 3, 0, 1, 2);
    page->setColumnStretch(1, 1);

    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { core::DisplayReport(Option3.Value()); };
    Command3.On().Click = [this](int) { Unload(); };
}

void ProfitL::Form_Load() {
    for (const char* month : kMonths)
        Combo1.AddItem(month);
    // Characters 5 and 6 of today's date are the month and list positions start at 0: "07" gives 7
    // - 1 = 6, which is July.
    Combo1.SetListIndex(core::ParseInt(records::Mid(core::Today, 5, 2)) - 1);
    const int start = FinancialYearStart(core::Today, false);
    // The current financial year goes in first and the previous one second. Command1_Click reads
    // position 1 as the previous year, so this order must not change.
    Combo2.AddItem(FinancialYearText(start));
    Combo2.AddItem(FinancialYearText(start - 1));
    Combo2.SetListIndex(0);
    core::OpenTable("genled", kReportGenledSlot, "CODE", 1);
    table::Data4* d = core::Slot(kReportGenledSlot);
    if (!d) return;
    // The walk starts at the position the seek finds for 3999 and follows the CODE order, so
    // accounts with lower codes are not offered. It ends when a skip no longer lands on a record.
    for (int rc = table::d4seek(d, "3999"); core::Positioned(rc); rc = table::d4skip(d, 1)) {
        const std::string& record = table::d4recordLow(d);
        // The code must come first, because Command1_Click cuts the first four characters from the
        // entry to know which ledger is meant.
        List1.AddItem(records::Genled.get(record, "CODE") + " " + records::Genled.get(record, "NAME"));
    }
}

void ProfitL::Form_Unload(int&) {
    core::CloseAllTables();
}

// Gathers the codes of the highlighted ledgers; with none highlighted the set is empty and nothing
// is excluded.
void ProfitL::Command1_Click() {
    std::set<std::string> excluded;
    for (int i = 0; i < List1.ListCount(); ++i)
        if (List1.Selected(i)) excluded.insert(List1.List(i).substr(0, 4));
    // Profit and loss is the fallback: it is what is left when neither of the other two buttons is
    // on.
    const ProfitLossKind which = Option2.Value()   ? ProfitLossKind::BalanceSheet
                                 : Option5.Value() ? ProfitLossKind::AllLedgers
                                                   : ProfitLossKind::ProfitLoss;
    // Position 6 in the month list is passed as month 7. The focus moves to Display only when the
    // function returns true, so after a failed run it is not taken to a button with nothing new to
    // show.
    if (ProduceProfitLossReport(Combo1.ListIndex() + 1, ui::Ticked(Check1), Combo2.ListIndex() == 1, which, excluded))
        Command2.SetFocus();
}

} // namespace ledger
