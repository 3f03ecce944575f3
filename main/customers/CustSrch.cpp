/*
 * Searches the customer table for records containing one or two pieces of text and lets the user
 * pick one of them or print the list. The Search button runs a scan that hands each match,
 * formatted as one line, to a callback that adds it to the list box. Clicking a line puts its
 * customer code in core::NotesKey and closes the form, so the pick travels through that global.
 * The form works either on a customer table already open in its slot or on one it opens itself,
 * depending on core::CustSrchCaller.
 */
#include "CustSrch.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <vector>

#include "core/formats.h"
#include "core/report/found_list.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "customer_slots.h"
#include "platform/table/table.h"
#include "platform/ui/app.h"
#include "platform/ui/vb.h"
#include "records/customer.h"

namespace customers {
namespace {

constexpr std::string_view kFirstCustomerCode = "000001";

std::string Field(std::string_view record, const char* name) {
    return core::TrimRight(records::Customer.get(record, name));
}

} // namespace

// The code must stay first and untrimmed, because List2_Click takes the first six characters of
// the line as the customer code.
std::string FoundLine(std::string_view record) {
    const records::Layout& c = records::Customer;
    return c.get(record, "CODE") + " " + c.get(record, "SEARCHKEY") + "  " + Field(record, "NAME") + "  " +
           Field(record, "ADDR1") + " " + Field(record, "ADDR2") + " " + Field(record, "ADDR3") + " " +
           Field(record, "ADDR4") + " " + Field(record, "PHONE1") + "  " + Field(record, "PHONE2") + "  " +
           Field(record, "FAX");
}

// Matching ignores case and looks at the whole record, so the text may be in any field, including
// ones FoundLine doesn't show. An empty first text matches every record and an empty second one
// adds no condition. Both must be present when both are given, in either order.
void SearchCustomers(std::string_view first, std::string_view second,
                     const std::function<void(const std::string& line)>& found) {
    table::Data4* d = core::DataHandles[kCustomerSlot];
    if (!d) return;
    const std::string a = core::UpperCase(first);
    const std::string b = core::UpperCase(second);
    std::string text;
    // The seek follows the selected tag, which Form_Load makes the code tag. r4after means no
    // exact match but a later key was found, so the scan still starts when customer 000001 doesn't
    // exist.
    int rc = table::d4seek(d, kFirstCustomerCode);
    for (; rc == table::r4success || rc == table::r4after; rc = table::d4skip(d, 1)) {
        const std::string& record = table::d4recordLow(d);
        text = core::UpperCase(record);
        if (text.find(a) == std::string::npos) continue;
        if (!b.empty() && text.find(b) == std::string::npos) continue;
        found(FoundLine(record));
    }
    // Holds the code that ended the scan, normally end of file; it stays unchanged when the table
    // isn't open.
    core::LastResult = static_cast<std::int16_t>(rc);
}

CustSrch::CustSrch() : ui::Form("CustSrch") {
    SetCaption("Customer  List  Search Screen");
    auto* page = new QGridLayout(this);
    auto* criteria = new QHBoxLayout;
    Label1.Add(0).SetCaption("Contains");
    Label1.Add(1).SetCaption("and");
    criteria->addWidget(Label1(0).widget());
    criteria->addWidget(Text1.Add(0).widget(), 2);
    criteria->addSpacing(12);
    criteria->addWidget(Label1(1).widget());
    criteria->addWidget(Text1.Add(1).widget(), 2);
    criteria->addSpacing(12);
    Command2.SetCaption("&Search");
    criteria->addWidget(Command2.widget());
    page->addLayout(criteria, 0, 0);
    page->addWidget(List2.widget(), 1, 0);
    auto* buttons = new QHBoxLayout;
    Command3.SetCaption("&Print Found List");
    Command1.SetCaption("Bac&k");
    Command1.SetCancel(true);
    buttons->addWidget(Command3.widget());
    buttons->addStretch(1);
    buttons->addWidget(Command1.widget());
    page->addLayout(buttons, 2, 0);
    page->setRowStretch(1, 1);
    resize(860, 480);

    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { Command2_Click(); };
    Command3.On().Click = [this](int) { Command3_Click(); };
    List2.On().Click = [this](int) { List2_Click(); };
    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
}

void CustSrch::Form_Load() {
    List2.SetVisible(false);
    // A nonzero caller means the table is already open, so only its order is set. ownTable_ then
    // stays empty, which is how Form_Unload tells the two cases apart.
    if (core::CustSrchCaller != 0) {
        table::d4tagSelect(core::DataHandles[kCustomerSlot], core::TagHandles[kCodeTagSlot]);
        return;
    }
    ownTable_.emplace(std::initializer_list<int>{kCustomerSlot}, std::initializer_list<int>{kCodeTagSlot});
    core::OpenTable("customer", kCustomerSlot, "CODE", kCodeTagSlot);
}

void CustSrch::Form_Unload(int&) {
    if (ownTable_) {
        ownTable_.reset();
        return;
    }
    // The caller seeks the picked code at once, along the code tag.
    table::d4tagSelect(core::DataHandles[kCustomerSlot], core::TagHandles[kCodeTagSlot]);
}

void CustSrch::Command1_Click() {
    Unload();
}

void CustSrch::Command2_Click() {
    List2.Clear();
    List2.SetVisible(true);
    ui::SetMousePointer(ui::vbHourglass);
    SearchCustomers(Text1(0).Text(), Text1(1).Text(),
                    [this](const std::string& line) { List2.AddItem(line); });
    ui::SetMousePointer(ui::vbDefault);
}

void CustSrch::Command3_Click() {
    core::PrintFoundList(Text1(0).Text() + " / " + Text1(1).Text(), core::ListLines(List2));
}

void CustSrch::List2_Click() {
    // Without a selected line there is no code to take, and the form stays open.
    if (List2.ListIndex() < 0) return;
    core::NotesKey = List2.List(List2.ListIndex()).substr(0, 6);
    Unload();
}

void CustSrch::Text1_GotFocus(int Index) {
    Text1(Index).SelectAll();
}

void CustSrch::Text1_KeyPress(int Index, int& KeyAscii) {
    // The cast gives both arms of the conditional one pointer type, as a text box and a button
    // differ.
    ui::MoveOnEnter(KeyAscii, Index == 0 ? static_cast<ui::Control*>(&Text1(1)) : &Command2);
}

} // namespace customers
