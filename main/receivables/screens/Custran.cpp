/*
 * Produces customer transaction lists or statements for one customer, a range or all. Two
 * search-key boxes, Text1(0) and Text1(4), each have their own pick list, List2(0) and List2(1),
 * and their own name caption. Searches by key switch the customer table to its search-key tag and
 * must switch it back to the code tag. Command1_Click turns the screen into a StatementChoice,
 * which WriteStatements works from. Settings are restored with PickListState at 3 to keep the
 * lists shut, and are saved when the form closes.
 */
#include "Custran.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/dates.h"
#include "core/screens/editor_rows.h"
#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/screens/picklists/party_search.h"
#include "core/screens/picklists/pick_lists.h"
#include "core/report/report_files.h"
#include "core/report/screens/report_screen.h"
#include "core/report/report_state.h"
#include "core/report_settings.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "core/screen_seams.h"
#include "main/receivables/screens/customer_list_boxes.h"
#include "platform/table/table.h"
#include "platform/ui/app.h"
#include "platform/ui/vb.h"
#include "records/config2.h"
#include "records/customer.h"
#include "main/receivables/statement_lines.h"

namespace receivables {
namespace {

// Slot of the customer table and also the number of its CODE tag, which is why SelectTag is called
// with it twice.
constexpr int kCustomers = 1;
constexpr int kSearchKeyTag = 21;
constexpr int kReps = 2;
// Indexed by list: 9 goes with List2(0) and the first customer, 14 with List2(1) and the last
// customer.
constexpr int kListCallers[2] = {9, 14};
// The check boxes the settings keep: all but 3 ("Use Last Month Balances").
constexpr int kKeptChecks[] = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10};

} // namespace

Custran::Custran() : core::ReportScreen("Custran") {
    KeyPreview = true;
    SetCaption("Customer Transactions / Statements");
    auto caption = [this](int index, const char* text) { return core::AddCaption(Label1, index, text); };
    for (int i = 0; i <= 5; ++i) {
        // These lengths are the widths SaveSettings pads to: 4 for the PDF delay in box 5, 10 for
        // the others.
        Text1.Add(i).SetMaxLength(i == 5 ? 4 : 10);
        Text1(i).widget()->setFixedWidth(i == 5 ? 50 : 100);
    }
    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(12, 12, 12, 12);
    auto* boxes = new QGridLayout;
    boxes->setHorizontalSpacing(8);
    boxes->addWidget(caption(100, "Customer"), 0, 0);
    boxes->addWidget(Text1(0).widget(), 0, 1);
    boxes->addWidget(caption(38, "All Customers"), 0, 2, 1, 3);
    boxes->addWidget(caption(101, "To Customer"), 1, 0);
    boxes->addWidget(Text1(4).widget(), 1, 1);
    boxes->addWidget(caption(5, "All Customers"), 1, 2, 1, 3);
    boxes->addWidget(caption(102, "Date From"), 2, 0);
    boxes->addWidget(Text1(1).widget(), 2, 1);
    boxes->addWidget(caption(103, "to"), 2, 2);
    boxes->addWidget(Text1(2).widget(), 2, 3);
    boxes->addWidget(caption(104, "Only those with Balance greater than             $"), 3, 0, 1, 3);
    boxes->addWidget(Text1(3).widget(), 3, 3);
    boxes->setColumnStretch(4, 1);
    form->addLayout(boxes);

    auto* lists = new QHBoxLayout;
    for (int i : {2, 3}) {
        auto* column = new QVBoxLayout;
        column->addWidget(caption(110 + i, i == 2 ? "Customer Type ..Any Selected" : "Rep .. Any Selected"));
        ui::ListBox& list = List1.Add(i);
        list.SetMultiSelect(ui::ListBox::Simple);
        list.widget()->setMinimumSize(220, 120);
        column->addWidget(list.widget());
        lists->addLayout(column);
    }
    lists->addWidget(core::OptionFrame(Frame2, "Only those with a Non Zero  Balance at .......", Option2,
                                       {{0, "Don't check"},
                                        {1, "Current or older"},
                                        {2, "30 Days or older"},
                                        {3, "60 days or older"},
                                        {4, "90 days or older"}}));
    form->addLayout(lists);

    const std::pair<int, const char*> checks[] = {{0, "Show as Statement "},
                                                  {1, "Trade Only"},
                                                  {2, "Wholesale Only"},
                                                  {3, "Use Last Month Balances"},
                                                  {4, "Email Statement Ticked Only"},
                                                  {5, "Use Account Email Only"},
                                                  {6, "Use Customer Email Only"},
                                                  {11, "Use Either Email "},
                                                  {13, "As PDF (PDF machine)"},
                                                  {7, "Show Remiitance Advice"},
                                                  {8, "Show Age Analysis"},
                                                  {9, "No  Branch Offices"},
                                                  {10, "Use  Branch Office"}};
    auto* ticks = new QGridLayout;
    int place = 0;
    for (const auto& [index, text] : checks) {
        Check1.Add(index).SetCaption(text);
        // Fills column by column, five to a column, so the 13 boxes stand as 5, 5 and 3. "Use
        // Customer Email Only" has place 6 and goes to row 1, column 1.
        ticks->addWidget(Check1(index).widget(), place % 5, place / 5);
        ++place;
    }
    form->addLayout(ticks);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(core::OptionFrame(Frame3, "Order ", Option3, {{0, "Code"}, {1, "Name"}}));
    // The screen option has index 2 on this form, not 0, so code that asks for the output must
    // test Option1(2).
    bottom->addWidget(core::OptionFrame(Frame1, "Output", Option1, {{2, "Screen"}, {1, "P&rinter"}}));
    Option1(2).SetValue(true);
    auto* delay = new QVBoxLayout;
    delay->addWidget(caption(105, "PDF Statement Delay"));
    delay->addWidget(Text1(5).widget());
    // Starts empty and serves as the progress text: Command1_Click hands Label1(20) to the run.
    delay->addWidget(caption(20, ""));
    bottom->addLayout(delay);
    bottom->addStretch(1);
    auto* buttons = new QVBoxLayout;
    core::AddReportButtons(buttons, Command1, Command2, Command3);
    bottom->addLayout(buttons);
    form->addLayout(bottom);

    // One list for each customer box. They are in no layout, as Text1_Change places them beside
    // the box being typed in.
    for (int i : {0, 1}) {
        ui::ListBox& list = List2.Add(i);
        core::PrepareReportTypeAheadList(list);
        list.SetStyle(ui::ListBox::Checkbox);
    }

    // This call must come before the assignment of Command2's Click below: a later assignment
    // replaces an earlier handler.
    core::ConnectReportButtons(*this, Command1, Command2, Command3, Option1(2), [this] { Command1_Click(); });
    // Its own report, whichever report an earlier screen left in ReportNumber.
    Command2.On().Click = [this](int) { core::DisplayProducedReport(kStatementReportNumber, Option1(2).Value()); };
    Text1.On().GotFocus = [this](int Index) { Text1(Index).SelectAll(); };
    Text1.On().Change = [this](int Index) { Text1_Change(Index); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
    List2.On().Click = [this](int Index) { List2_ItemCheck(Index, List2(Index).ListIndex()); };
    List2.On().ItemCheck = [this](int Index, int Item) { List2_ItemCheck(Index, Item); };
}

// Opens the tables, fills the type and rep lists and then restores the settings. If the search-key
// tag can't be taken, none of the later steps happen.
void Custran::Form_Load() {
    core::CustSrchCaller = 1;
    core::OpenTable("customer", kCustomers, "CODE", kCustomers);
    if (!core::TakeTag(kCustomers, "SEARCHKEY", kSearchKeyTag)) return;
    core::OpenTable("CustAdd", 12, "CODE", 12);
    core::OpenTable("reps", kReps, "CODE", kReps);
    core::OpenTable("Adjust", 3, "CODE", 3);
    core::OpenTable("invoice", 4, "CODE", 4);
    core::OpenTable("receipt", 5, "CODE", 5);
    FillCustomerTypeList(List1(2));
    FillRepList(List1(3), "Any Rep ");
    // State 3 makes Text1_Change return at once, so putting the saved keys into boxes 0 and 4
    // opens no list. Setting it to 0 afterwards lets typing work again.
    PickListState = 3;
    RestoreSettings();
    PickListState = 0;
    // Reads the box at the moment of the call, so a delay changed during the session counts. The
    // function holds a pointer to this form, so Form_Unload has to clear it.
    core::PdfStatementDelayText = [this] { return Text1(5).Text(); };
}

// Reads back what SaveSettings wrote; the two must agree on field names and on which box each
// field belongs to.
void Custran::RestoreSettings() {
    const auto& layout = records::StatementSettings;
    const std::string s = core::ReadReportSettings(records::kStatementSettingsRecord);
    core::SetBoxesFromSettings(Text1, layout, s, {"FirstCustomer", "DateFrom", "DateTo", "Minimum"});
    Text1(4).SetText(layout.get(s, "LastCustomer"));
    Text1(5).SetText(layout.get(s, "PdfDelay"));
    const std::string checks = layout.get(s, "Checks");
    // The digit at position n belongs to Check1(n). Check1(11) and Check1(13) are not in the list
    // either, so they are neither restored nor saved.
    for (int n : kKeptChecks)
        Check1(n).SetValue(core::ParseInt(checks.substr(static_cast<size_t>(n), 1)) == 1 ? ui::vbChecked
                                                                                         : ui::vbUnchecked);
    // In each group the first option stored as "1" is chosen; the ones before it are cleared. A
    // group with none stored (a fresh folder) starts on its first option.
    auto restore = [](ui::ControlArray<ui::OptionButton>& options, const std::string& digits) {
        // With "00100", options 0 and 1 are cleared, option 2 is chosen and the function returns.
        // With "00000" or an empty text the loop runs out and option 0 is chosen.
        for (size_t i = 0; i < digits.size(); ++i) {
            if (digits[i] != '1') {
                options(static_cast<int>(i)).SetValue(false);
                continue;
            }
            options(static_cast<int>(i)).SetValue(true);
            return;
        }
        options(0).SetValue(true);
    };
    restore(Option2, layout.get(s, "AgeOptions"));
    restore(Option3, layout.get(s, "Order"));
}

// Writes every box afresh into a blank record, using the same positions that RestoreSettings
// reads.
void Custran::SaveSettings() {
    const auto& layout = records::StatementSettings;
    std::string s = layout.blankRecord();
    layout.set(s, "FirstCustomer", core::PadRight(Text1(0).Text(), 10));
    layout.set(s, "DateFrom", core::PadRight(Text1(1).Text(), 10));
    layout.set(s, "DateTo", core::PadRight(Text1(2).Text(), 10));
    layout.set(s, "Minimum", core::PadRight(Text1(3).Text(), 10));
    // Eleven places for boxes 0 to 10; place 3 stays blank because that box isn't kept. With just
    // 0 and 10 ticked the text is "100 0000001".
    std::string checks(11, ' ');
    for (int n : kKeptChecks)
        checks[static_cast<size_t>(n)] = ui::Ticked(Check1(n)) ? '1' : '0';
    layout.set(s, "Checks", checks);
    // One digit for each option, in index order: "30 Days or older" chosen gives "00100" for the
    // ages.
    std::string ages, order;
    for (int i = 0; i <= 4; ++i)
        ages += Option2(i).Value() ? '1' : '0';
    for (int i = 0; i <= 1; ++i)
        order += Option3(i).Value() ? '1' : '0';
    layout.set(s, "AgeOptions", ages);
    layout.set(s, "Order", order);
    layout.set(s, "LastCustomer", core::PadRight(Text1(4).Text(), 10));
    layout.set(s, "PdfDelay", core::PadRight(Text1(5).Text(), 4));
    core::WriteReportSettings(records::kStatementSettingsRecord, s);
}

void Custran::Form_Unload(int&) {
    // Drops the function set in Form_Load, which would otherwise point at a form that is gone.
    core::PdfStatementDelayText = nullptr;
    core::CloseAllTables();
    SaveSettings();
}

// The look-up keys come first; other keys may pick a row by hot key.
void Custran::Form_KeyDown(int& KeyCode, int) {
    if (core::ReportScreenLookUpKeys(KeyCode, *this)) return;
    // Falls to list 1 whenever list 0 is hidden, even if list 1 is hidden too, which is why
    // visibility is tested again before the pick is taken.
    const int list = List2(0).Visible() ? 0 : 1;
    const int place = core::PickListHotKey(KeyCode, List2(list));
    if (place >= 0 && List2(list).Visible()) List2_ItemCheck(list, place);
}

// Only the two customer boxes have a list. If CustomerPickList leaves PickListState at 2, the
// focus goes on to the "Date From" box.
void Custran::Text1_Change(int Index) {
    if ((Index != 0 && Index != 4) || PickListState == 3) return;
    const int list = Index == 0 ? 0 : 1;
    core::PlaceTypeAheadList(List2(list), Text1(Index), *this, -1);
    core::CustomerPickList(Text1(Index).Text(), List2(list), kListCallers[list], &Text1(Index));
    if (PickListState == 2) Text1(1).SetFocus();
}

// Enter leads from the customer to the two dates and then to Command1, passing over "To Customer".
// For boxes 3, 4 and 5 next stays null.
void Custran::Text1_KeyPress(int Index, int& KeyAscii) {
    ui::Control* next = nullptr;
    if (Index == 0 || Index == 1)
        next = &Text1(Index + 1);
    else if (Index == 2)
        next = &Command1;
    ui::MoveOnEnter(KeyAscii, next);
}

// Dates are replaced by what ValidateDate returns and customer keys are looked up; boxes 3 and 5
// are left as typed.
void Custran::Text1_LostFocus(int Index) {
    if (Index == 1 || Index == 2) {
        Text1(Index).SetText(core::ValidateDate(Text1(Index).Text()));
    } else if (Index == 0 || Index == 4) {
        LookUp(Index);
    }
}

// Shows the code and name of the customer whose key is in the box, or "All Customers" if none is
// found. This affects the caption alone: Command1_Click searches again for itself.
void Custran::LookUp(int box) {
    core::SelectTag(kCustomers, kSearchKeyTag);
    const bool found = core::FindRecord(Text1(box).Text(), kCustomers) == 0;
    Label1(box == 0 ? 38 : 5)
        .SetCaption(found ? records::Customer.get(core::RecordBuffer, "CODE") + " " +
                                records::Customer.get(core::RecordBuffer, "NAME")
                          : "All Customers");
    // Ends the type-ahead: the box's list is hidden, the table goes back to code order and
    // PickListState is reset, so the next change can open a list again.
    List2(box == 0 ? 0 : 1).SetVisible(false);
    core::SelectTag(kCustomers, kCustomers);
    PickListState = 0;
}

// Puts the picked customer into the box that owns the list and looks it up through LookUp.
// Text1(1) is passed as the control to go on to, whichever list was used.
void Custran::List2_ItemCheck(int list, int Item) {
    const int box = list == 0 ? 0 : 4;
    core::TakePartyPick(core::kCustomerParty, List2(list), Item, Text1(box), Text1(1),
                        [this, box] { LookUp(box); });
}

// Checks the input first and fills the rest of the choice once nothing is refused. Each later
// check overwrites message, so if both the dates and the first customer fail, "Customer Not
// Found!" is what the user sees.
void Custran::Command1_Click() {
    if (core::Busy != 0) return;
    core::ReportNumber = kStatementReportNumber;
    std::string message;
    if (core::OpenReportFile(kStatementReportNumber) != 0) message = core::ReportFileRefusal();
    if (core::Trim(Text1(1).Text()).empty() || core::Trim(Text1(2).Text()).empty())
        message = "You must specify a Valid Date!";
    StatementChoice ch;
    // With the first customer left empty, mode keeps its default and the "To Customer" key is not
    // searched for.
    if (!core::Trim(Text1(0).Text()).empty()) {
        core::SelectTag(kCustomers, kSearchKeyTag);
        if (core::FindRecord(Text1(0).Text(), kCustomers) != 0) {
            message = "Customer Not Found!";
        } else {
            ch.mode = StatementChoice::Mode::One;
            // The code must be taken before the second FindRecord, which reads into the same
            // RecordBuffer. The mode becomes Range only if a last key is given and found;
            // otherwise it stays One.
            ch.firstCode = records::Customer.get(core::RecordBuffer, "CODE");
            if (!core::Trim(Text1(4).Text()).empty() && core::FindRecord(Text1(4).Text(), kCustomers) == 0)
                ch.mode = StatementChoice::Mode::Range;
        }
        // Back to code order before the run, whether or not the customer was found.
        core::SelectTag(kCustomers, kCustomers);
    }
    ch.statement = ui::Ticked(Check1(0));
    ch.pdf = ui::Ticked(Check1(13));
    // The email text is needed for PDF statements alone, and it isn't loaded when the run is
    // already refused.
    if (message.empty() && ch.statement && ch.pdf) {
        const StatementEmailText text = LoadStatementEmailText();
        if (!text.ok) message = text.message;
        ch.emailText = text.text;
    }
    // The report file was opened at the top, so a refusal closes it before the message is shown.
    if (!message.empty()) {
        core::ReportOutput().Close();
        core::MsgBox(message);
        return;
    }
    ch.firstKey = Text1(0).Text();
    ch.lastKey = Text1(4).Text();
    ch.byCode = Option3(0).Value();
    ch.dateFrom = Text1(1).Text();
    ch.dateTo = Text1(2).Text();
    // An empty box switches the limit off, whereas a typed 0 keeps it on with a minimum of 0.
    ch.minimumCheck = !core::Trim(Text1(3).Text()).empty();
    ch.minimum = core::NumericValue(Text1(3).Text());
    // Starts at 1 because option 0 is "Don't check", which leaves ageOption at its default.
    for (int i = 1; i <= 4; ++i)
        if (Option2(i).Value()) ch.ageOption = i;
    ch.tradeOnly = ui::Ticked(Check1(1));
    ch.wholesaleOnly = ui::Ticked(Check1(2));
    ch.lastMonth = ui::Ticked(Check1(3));
    ch.emailTickedOnly = ui::Ticked(Check1(4));
    ch.accountEmailOnly = ui::Ticked(Check1(5));
    ch.eitherEmail = ui::Ticked(Check1(11));
    ch.remittance = ui::Ticked(Check1(7));
    ch.ageAnalysis = ui::Ticked(Check1(8));
    ch.noBranches = ui::Ticked(Check1(9));
    ch.useBranch = ui::Ticked(Check1(10));
    ch.lists = ReadTypeAndRepLists(List1(2), List1(3));

    // The choice is captured by reference, so it has to be complete by this point. Command2 is
    // passed along for the end of the run.
    core::RunReport(8, [&] { WriteStatements(ch, core::ProgressIn(Label1(20))); }, &Command2);
}

} // namespace receivables
