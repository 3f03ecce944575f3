/*
 * Runs the task search dialog from typed filters to picked keys. Leaving the customer box, or
 * picking from its type-ahead list, settles customerCode_; Command2_Click then gathers that code
 * and the other filters into criteria and fills List2 through a callback. The selection is read
 * only when the form unloads, so Escape and the Back button hand back picks in the same way.
 * PickListState is shared with the pick-list code and also keeps the customer box from reacting to
 * its own rewrites.
 */
#include "TaskSrch.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "core/formats.h"
#include "core/screens/picklists/party_search.h"
#include "core/screens/picklists/pick_lists.h"
#include "core/report/screens/found_list.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "main/products/screens/group_search.h"
#include "platform/ui/app.h"
#include "platform/ui/keep_place.h"
#include "platform/ui/vb.h"
#include "records/customer.h"
#include "records/task.h"
#include "main/jobs/task_search.h"
#include "main/jobs/task_state.h"

namespace jobs {
namespace {

constexpr int kCustomerSlot = 1;
constexpr int kCustomerCodeTag = 1;
// LeaveCustomer looks the customer up under this tag, then puts the slot back on kCustomerCodeTag.
constexpr int kSearchKeyTag = 21;
constexpr int kCustomerCaller = 11;

using core::SelectTag;

} // namespace

// Starts the count afresh, so closing with nothing selected leaves no picks. PickedTasks is filled
// from index 1, and selected lines beyond kMaxTasks are dropped.
void TakePickedLines(const ui::ListBox& list, const std::vector<std::pair<int, int>>& parts) {
    PickedTaskCount = 0;
    for (int i = 0; i < list.ListCount() && PickedTaskCount < records::kMaxTasks; ++i) {
        if (!list.Selected(i)) continue;
        // The padding keeps substr from throwing on a short line; a part must therefore start and
        // end within 70 characters.
        const std::string line = core::PadRight(list.List(i), 70);
        std::string key;
        // Positions count from 1. With {49, 8} and {59, 2}, columns 49 to 56 and 59 to 60 are
        // joined into a ten-character key.
        for (const auto& [position, length] : parts)
            key += line.substr(static_cast<size_t>(position - 1), static_cast<size_t>(length));
        PickedTasks[static_cast<size_t>(++PickedTaskCount)] = key;
    }
}

TaskSrch::TaskSrch() : ui::Form("TaskSrch") {
    SetCaption("Task  List  Search Screen");
    KeyPreview = true;
    const char* captions[] = {"Contains", "and", "Group", "Only Tasks for customer ", "Job Number ", "All customers",
                              "Grp  Code        Description                      Job #    Tsk# "};
    for (int i = 0; i < 7; ++i)
        Label1.Add(i).SetCaption(captions[i]);
    for (int i = 0; i <= 3; ++i)
        Text1.Add(i);
    Text1(2).SetMaxLength(10);
    Text1(2).widget()->setFixedWidth(110);
    Text1(3).SetMaxLength(8);
    Text1(3).widget()->setFixedWidth(90);
    Check1.Add(0).SetCaption("Not on Worksheet");
    Check1.Add(1).SetCaption("Not Invoiced");
    Combo1.widget()->setMinimumWidth(260);
    for (ui::Control* fixed : std::initializer_list<ui::Control*>{&Label1(6), &List2, &List1}) {
        fixed->SetFontName("Courier New");
        fixed->SetFontSize(8.25);
    }
    Label1(6).widget()->setContentsMargins(3, 0, 0, 0);
    Label1(5).SetFontBold(true);
    // The customer's name at its longest.
    ui::ReserveRoomForCapitals(Label1(5), 32);
    // Several rows can be selected at once; TakePickedLines tests each row's selection when the
    // form closes.
    List2.SetMultiSelect(ui::ListBox::Simple);
    List2.widget()->setMinimumSize(560, 320);
    List2.SetVisible(false);
    List1.SetStyle(ui::ListBox::Checkbox);
    List1.SetVisible(false);
    // A click on the list must not take the focus from the customer box, because losing it runs
    // LeaveCustomer, which hides the list.
    List1.widget()->setFocusPolicy(Qt::NoFocus);
    List1.widget()->setFixedSize(420, 150);

    auto* page = new QGridLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setVerticalSpacing(8);
    page->addLayout(products::GroupSearchRow(Label1, Text1, Combo1), 0, 0);
    auto* filters = new QHBoxLayout;
    filters->addWidget(Label1(3).widget());
    filters->addWidget(Text1(2).widget());
    filters->addWidget(Label1(5).widget(), 1);
    filters->addSpacing(16);
    filters->addWidget(Label1(4).widget());
    filters->addWidget(Text1(3).widget());
    page->addLayout(filters, 1, 0);
    auto* options = new QHBoxLayout;
    options->addWidget(Check1(0).widget());
    options->addSpacing(16);
    options->addWidget(Check1(1).widget());
    products::AddSearchButtons(options, Command2, Command3, Command1);
    page->addLayout(options, 2, 0);
    page->addWidget(Label1(6).widget(), 3, 0);
    page->addWidget(List2.widget(), 4, 0);
    page->setRowStretch(4, 1);

    Command1.On().Click = [this](int) { Unload(); };
    Command2.On().Click = [this](int) { Command2_Click(); };
    Command3.On().Click = [this](int) { Command3_Click(); };
    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Text1.On().Change = [this](int Index) { Text1_Change(Index); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
    // Click and ItemCheck both lead to the same pick; the index test skips a click that leaves no
    // current row.
    List1.On().Click = [this](int) {
        if (List1.ListIndex() >= 0) List1_ItemCheck(List1.ListIndex());
    };
    List1.On().ItemCheck = [this](int, int Item) { List1_ItemCheck(Item); };
}

// List1 belongs to no layout, so it is placed by hand just below the customer box and raised over
// the widgets it overlaps. Text1_Change calls this too, to put the list in place as the customer
// is typed.
void TaskSrch::Form_Resize() {
    const QPoint at = Text1(2).widget()->mapTo(this, QPoint(0, Text1(2).widget()->height()));
    List1.widget()->move(at);
    List1.widget()->raise();
}

void TaskSrch::Form_Load() {
    products::FillGroupList(Combo1, core::SearchGroupIndex);
    customerCode_.clear();
}

void TaskSrch::Form_Unload(int& Cancel) {
    (void)Cancel;
    // The key is the eight characters at column 49 followed by the two at column 59 of the found
    // line.
    TakePickedLines(List2, {{49, 8}, {59, 2}});
}

void TaskSrch::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    if (KeyCode != ui::vbKeyEscape) return;
    KeyCode = 0;
    Unload();
}

void TaskSrch::Command2_Click() {
    // Clearing the list also drops its selection, so only picks from the latest search are handed
    // back.
    List2.Clear();
    List2.SetVisible(true);
    ui::SetMousePointer(ui::vbHourglass);
    TaskSearchCriteria criteria;
    criteria.first = Text1(0).Text();
    criteria.second = Text1(1).Text();
    // The first entry and no selection (-1) both leave the group empty; otherwise the entry's
    // first four characters are the group.
    if (Combo1.ListIndex() > 0) criteria.group = Combo1.List(Combo1.ListIndex()).substr(0, 4);
    criteria.jobNumber = Text1(3).Text();
    criteria.customerCode = customerCode_;
    criteria.notOnWorksheet = Check1(0).Value() == ui::vbChecked;
    criteria.notInvoiced = Check1(1).Value() == ui::vbChecked;
    SearchTasks(criteria, [this](const std::string& line) { List2.AddItem(line); });
    ui::SetMousePointer(ui::vbArrow);
}

void TaskSrch::Command3_Click() {
    core::PrintFoundList(Text1(0).Text() + "/" + Text1(1).Text(), ListLines(List2));
}

void TaskSrch::Text1_GotFocus(int Index) {
    Text1(Index).SelectAll();
}

void TaskSrch::Text1_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii != ui::vbKeyReturn) return;
    KeyAscii = 0;
    switch (Index) {
    case 0:
        Text1(1).SetFocus();
        break;
    case 1:
        Command2.SetFocus();
        break;
    case 3:
        // Return searches while the focus is still in this box, so the padding done in
        // Text1_LostFocus has to be done here first.
        Text1(3).SetText(core::ZeroPad(Text1(3).Text(), 8));
        Command2_Click();
        break;
    default:
        break;
    }
}

void TaskSrch::Text1_Change(int Index) {
    // State 3 marks LeaveCustomer's own SetText, which would otherwise start the type-ahead again.
    if (Index != 2 || PickListState == 3) return;
    core::CustomerPickList(Text1(2).Text(), List1, kCustomerCaller, &Text1(2));
    Form_Resize();
    // Moving the focus off the customer box raises its LostFocus, and so LeaveCustomer settles the
    // customer.
    if (PickListState == 2) Command2.SetFocus();
}

void TaskSrch::Text1_LostFocus(int Index) {
    if (Index == 2) LeaveCustomer();
    if (Index == 3) Text1(3).SetText(core::ZeroPad(Text1(3).Text(), 8));
}

// Turns the box's text into customerCode_ and the name shown beside it. A blank or unfound key
// clears the code and the search covers all customers.
void TaskSrch::LeaveCustomer() {
    const std::string key = core::UpperCase(core::PadRight(Text1(2).Text(), 10));
    // Must be set before SetText, whose change event Text1_Change then ignores; it goes back to 0
    // at the end so that typing works again.
    PickListState = 3;
    if (Text1(2).Text() != key) Text1(2).SetText(key);
    SelectTag(kCustomerSlot, kSearchKeyTag);
    // A blank key is never looked up, as the test stops before FindRecord.
    const bool found = !core::Trim(key).empty() && core::FindRecord(key, kCustomerSlot) == 0;
    // The tag is restored whether or not the record was found; the fields are read from
    // RecordBuffer afterwards.
    SelectTag(kCustomerSlot, kCustomerCodeTag);
    if (found) {
        Label1(5).SetCaption(records::Customer.get(core::RecordBuffer, "NAME"));
        customerCode_ = records::Customer.get(core::RecordBuffer, "CODE");
    } else {
        Label1(5).SetCaption("All customers");
        customerCode_.clear();
    }
    PickListState = 0;
    List1.SetVisible(false);
}

void TaskSrch::List1_ItemCheck(int Item) {
    // LeaveCustomer is passed along so that a picked customer is settled by the same code as a
    // typed one.
    core::TakePartyPick(core::kCustomerParty, List1, Item, Text1(2), Command2, [this] { LeaveCustomer(); });
}

} // namespace jobs
