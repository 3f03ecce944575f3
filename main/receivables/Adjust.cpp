/*
 * Enters, lists and deletes adjustments to a customer's balance. The search key box leads to a
 * customer through a pop-up list, the F3 search or a plain lookup when the box is left; these
 * paths end in CustomerLookup, which keeps the record in MasterRecord and fills the list of
 * existing adjustments. Save gathers the boxes into an entry for SaveCustomerAdjustment, and
 * Delete passes the chosen list line to DeleteCustomerAdjustment. PickListState is shared with the
 * pick list code: while it is 3, a text set by the program does not open the pop-up. The tables
 * opened in Form_Load must stay open until the form unloads.
 */
#include "Adjust.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <vector>

#include "adjustment_save.h"
#include "core/dates.h"
#include "core/document_counters.h"
#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/picklists/pick_lists.h"
#include "core/run_state.h"
#include "core/screen_registry.h"
#include "core/table_access.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/vb.h"
#include "records/customer.h"

namespace receivables {
namespace {

constexpr int kCustomerCaller = 1;
constexpr int kAdjustmentCounter = 11;
// The place of "90+ Days" in Combo1(1), counted from 0; it must follow the order in which
// Form_Load adds the periods.
constexpr int kNinetyDays = 3;

// One text box of the entry grid: its index in Text1, its caption (a label at 100 + index), the
// most characters it takes, and its width in characters.
struct Box {
    int index;
    const char* caption;
    int maxLength;
    int widthChars;
};

} // namespace

Adjust::Adjust() : ui::Form("Adjust") {
    SetCaption("Customer Adjustments    <F3> Customer  <F4> Product");
    KeyPreview = true;
    QFont fixed("Courier New");
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setPointSizeF(9);
    const int charWidth = QFontMetrics(font()).horizontalAdvance('W');
    auto caption = [this](int index, const char* text) {
        ui::Label& l = Label1.Add(index);
        l.SetCaption(text);
        return l.widget();
    };

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(8);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    const Box boxes[] = {{0, "Searchkey", 10, 11}, {1, "Date", 10, 10}, {2, "Tax Invoice Number", 8, 9},
                         {3, "Amount", 10, 11},    {4, "GST", 10, 11},  {5, "Details", 32, 30}};
    // The search key box is followed by three more rows for code, name and address, so a box's row
    // is not its index: Date is in row 4 and Details in row 8.
    int row = 0;
    for (const Box& b : boxes) {
        grid->addWidget(caption(100 + b.index, b.caption), row, 0);
        ui::TextBox& t = Text1.Add(b.index);
        t.SetMaxLength(b.maxLength);
        t.widget()->setFixedWidth(charWidth * b.widthChars + 12);
        if (b.index == 3 || b.index == 4) t.SetAlignment(1);
        grid->addWidget(t.widget(), row, 1, Qt::AlignLeft);
        ++row;
        if (b.index == 0) {
            grid->addWidget(caption(110, "Code"), row, 0);
            grid->addWidget(caption(12, ""), row, 1);
            ++row;
            grid->addWidget(caption(111, "Name"), row, 0);
            grid->addWidget(caption(14, "Not selected"), row, 1, 1, 3);
            ++row;
            grid->addWidget(caption(15, ""), row, 0, 1, 4);
            ++row;
        }
    }
    // Row 6 is the Amount row: 0 to 3 belong to the customer, 4 is the date and 5 the tax invoice.
    // A row added above must move this number too.
    grid->addWidget(caption(6, ""), 6, 2);
    grid->addWidget(caption(106, "Type"), row, 0);
    Combo1.Add(0).SetStyle(ui::ComboBox::DropDownList);
    grid->addWidget(Combo1(0).widget(), row++, 1, Qt::AlignLeft);
    grid->addWidget(caption(107, "Period"), row, 0);
    Combo1.Add(1).SetStyle(ui::ComboBox::DropDownList);
    grid->addWidget(Combo1(1).widget(), row++, 1, Qt::AlignLeft);
    grid->addWidget(caption(108, "Next Adjustment Number"), row, 0);
    grid->addWidget(caption(18, ""), row++, 1);
    grid->setColumnStretch(3, 1);
    page->addLayout(grid);
    page->addWidget(caption(112,
                            "To reduce customer balances enter a negative amount.  (Type a minus sign \"-\" "
                            "before the amount.)"));
    page->addWidget(caption(113,
                            "For negative amounts,  if 90+ Days is selected then the oldest balances will be "
                            "adjusted."));
    page->addWidget(caption(114, "Existing Adjustments for Customer"));
    QWidget* heading = caption(115, "Date        Total Inc      GST   Number   Details");
    heading->setFont(fixed);
    page->addWidget(heading);
    List2.widget()->setFont(fixed);
    // Wide enough for 84 characters of the fixed font, so that the columns of a list line stand
    // under the heading.
    List2.widget()->setMinimumSize(QFontMetrics(fixed).horizontalAdvance(QString(84, '0')), 140);
    page->addWidget(List2.widget(), 1);
    auto* buttons = new QHBoxLayout;
    Command1.SetCaption("Sa&ve");
    Command3.SetCaption("&Delete");
    Command4.SetCaption("E&xit");
    buttons->addStretch(1);
    for (ui::CommandButton* b : {&Command1, &Command3, &Command4})
        buttons->addWidget(b->widget());
    page->addLayout(buttons);

    // The pop-up of matching customers is not part of the layout; Text1_Change puts it under the
    // search key box. It takes no focus, so typing goes on in the box while the list is open.
    List1.SetFontName("Courier New");
    List1.SetFontSize(8.25);
    List1.SetStyle(ui::ListBox::Checkbox);
    List1.SetVisible(false);
    List1.widget()->setFocusPolicy(Qt::NoFocus);
    List1.widget()->setFixedSize(
        QFontMetrics(List1.widget()->font()).horizontalAdvance(QString(56, '0')) + 30, 160);

    std::vector<QWidget*> order;
    for (int i = 0; i <= 5; ++i)
        order.push_back(Text1(i).widget());
    for (QWidget* w : {Combo1(0).widget(), Combo1(1).widget(), Command1.widget(), List2.widget(),
                       Command3.widget(), Command4.widget()})
        order.push_back(w);
    // Links each control to the one before it, so the order of the vector is the tab order. List1
    // is left out.
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    Command1.On().Click = [this](int) { Command1_Click(); };
    Command3.On().Click = [this](int) { Command3_Click(); };
    Command4.On().Click = [this](int) { Unload(); };
    Text1.On().Change = [this](int Index) { Text1_Change(Index); };
    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().KeyDown = [this](int Index, int& KeyCode, int Shift) { Text1_KeyDown(Index, KeyCode, Shift); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
    Combo1.On().Click = [this](int Index) { Combo1_Click(Index); };
    Combo1.On().KeyPress = [this](int Index, int& KeyAscii) { Combo1_KeyPress(Index, KeyAscii); };
    // A click on a line and a tick in its box both choose the customer. A click with no current
    // line is passed over.
    List1.On().Click = [this](int) {
        if (List1.ListIndex() >= 0) List1_ItemCheck(List1.ListIndex());
    };
    List1.On().ItemCheck = [this](int, int Item) { List1_ItemCheck(Item); };
}

void Adjust::Form_Load() {
    core::CustSrchCaller = 1;
    core::PriceLevel = 0;
    // The rate of the date typed: no document screen's GST-free flag applies here.
    core::GstFree = 0;
    core::OpenTable("customer", kAdjustCustomerSlot, "CODE", kAdjustCustomerSlot);
    // If the search key tag can't be had, loading stops here: the combos stay empty and the other
    // tables are not opened. The NUMBER tag below is treated likewise.
    if (!core::TakeTag(kAdjustCustomerSlot, "SEARCHKEY", kAdjustCustomerSearchTag)) return;
    core::OpenTable("Adjust", kAdjustSlot, "CODE", kAdjustSlot);
    if (!core::TakeTag(kAdjustSlot, "NUMBER", kAdjustNumberTag)) return;
    core::OpenTable("Genled", kAdjustGenledSlot, "CODE", kAdjustGenledSlot);
    for (const char* type : {"Normal Adjustment", "Opening Balance"})
        Combo1(0).AddItem(type);
    for (const char* period : {"Current Account", "30 Days", "60 Days", "90+ Days"})
        Combo1(1).AddItem(period);
    Combo1(0).SetListIndex(0);
    Combo1(1).SetListIndex(0);
    // For display: the entry passed on at Save carries no adjustment number.
    Label1(18).SetCaption(core::NextNumber(kAdjustmentCounter, 0));
    Text1(0).SetFocus();
}

void Adjust::Form_Unload(int& Cancel) {
    (void)Cancel;
    // Closes whatever tables are open, not just the three opened in Form_Load.
    core::CloseAllTables();
}

void Adjust::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    // A key handled here is set to 0, so that the control with the focus does not act on it as
    // well.
    switch (KeyCode) {
    case ui::vbKeyF2:
        KeyCode = 0;
        Command1_Click();
        return;
    case ui::vbKeyF3:
        KeyCode = 0;
        // Emptied first, so that a key left from earlier is not taken for a choice when the search
        // is closed without one.
        core::NotesKey.clear();
        core::OpenScreen("CustSrch");
        if (!core::NotesKey.empty()) {
            // Brings the chosen record into RecordBuffer, from which its search key is read;
            // TakeSearchKey then goes the same way as a choice from the pop-up.
            core::FindRecord(core::NotesKey, kAdjustCustomerSlot);
            TakeSearchKey(records::Customer.get(core::RecordBuffer, "SEARCHKEY"));
        }
        return;
    case ui::vbKeyF4:
        KeyCode = 0;
        // A look-up only: nothing is taken from the search.
        core::PickedText.clear();
        core::OpenScreen("ProdSrch");
        return;
    case ui::vbKeyEscape:
        KeyCode = 0;
        Unload();
        return;
    default:
        break;
    }
    const int picked = core::PickListHotKey(KeyCode, List1);
    // A negative place means the key picks nothing, and a pick counts only while the pop-up is
    // showing.
    if (picked >= 0 && List1.Visible()) List1_ItemCheck(picked);
}

// --- boxes -----------------------------------------------------------------------------------

void Adjust::Text1_Change(int Index) {
    // Only typing in the search key box opens the pop-up. State 3 marks a text set by the program,
    // which would otherwise start a search of its own.
    if (Index != 0 || core::PickListState == 3) return;
    core::CustomerPickList(Text1(0).Text(), List1, kCustomerCaller, &Text1(0));
    QWidget* box = Text1(0).widget();
    // The list is placed in form coordinates, so the box's lower left corner is mapped to the form
    // first; raise() then keeps the list above the grid.
    List1.widget()->move(box->mapTo(this, QPoint(0, box->height())));
    List1.widget()->raise();
    // State 2 after the call sends the focus on to the date, and leaving the search key box runs
    // CustomerLookup.
    if (core::PickListState == 2) Text1(1).SetFocus();
}

void Adjust::Text1_GotFocus(int Index) {
    core::PickListState = 3;
    // Takes off the blanks that CustomerLookup pads the search key with. State 3 keeps this change
    // from opening the pop-up.
    Text1(Index).SetText(core::TrimRight(Text1(Index).Text()));
    core::PickListState = 0;
    Text1(Index).SelectAll();
}

// Where Enter and the down arrow lead: boxes 0 to 4 go to the next box, and Details (5) goes to
// the type combo.
ui::Control* Adjust::NextControl(int Index) {
    if (Index < 5) return &Text1(Index + 1);
    return &Combo1(0);
}

void Adjust::Text1_KeyPress(int Index, int& KeyAscii) {
    ui::MoveOnEnter(KeyAscii, NextControl(Index));
}

void Adjust::Text1_KeyDown(int Index, int& KeyCode, int Shift) {
    (void)Shift;
    if (KeyCode == ui::vbKeyDown) NextControl(Index)->SetFocus();
}

void Adjust::Combo1_KeyPress(int Index, int& KeyAscii) {
    // The type leads to the period and the period to Save. The cast gives both branches of the
    // choice one pointer type.
    ui::MoveOnEnter(KeyAscii, Index == 0 ? static_cast<ui::Control*>(&Combo1(1)) : &Command1);
}

void Adjust::Combo1_Click(int Index) {
    // Choosing the second type overwrites whatever Details held.
    if (Index == 0 && Combo1(0).ListIndex() == 1) Text1(5).SetText("Opening Balance");
}

void Adjust::Text1_LostFocus(int Index) {
    // Closing the form can also take the focus from a box; once it is no longer loaded, no lookup
    // must run, since Form_Unload closes the tables.
    if (!IsLoaded()) return;
    if (Index == 0) {
        CustomerLookup();
    } else if (Index == 1) {
        core::PickListState = 3;
        Text1(1).SetText(core::ValidateDate(Text1(1).Text()));
        core::PickListState = 0;
    } else if (Index == 3) {
        LeaveAmount();
    }
}

// Suggests period and GST from the amount. With a rate of 0.1, an amount of -50 selects 90+ Days
// and gives a GST of -5.00; an amount of 0 or more leaves the period as it is. Leaving the amount
// box again replaces a GST typed by hand.
void Adjust::LeaveAmount() {
    const double amount = core::NumericValue(Text1(3).Text());
    if (amount < 0) Combo1(1).SetListIndex(kNinetyDays);
    // Sets core::GstRate for the typed date, so it must come before the multiplication.
    core::GetGstRate(core::DateToKey(Text1(1).Text()));
    Text1(4).SetText(core::Trim(core::FormatMoney(amount * core::GstRate, 10)));
}

void Adjust::List1_ItemCheck(int Item) {
    if (Item < 0 || Item >= List1.ListCount()) return;
    // A line of the pop-up starts with the search key, ten characters wide.
    TakeSearchKey(List1.List(Item).substr(0, 10));
    List1.SetVisible(false);
}

void Adjust::TakeSearchKey(const std::string& searchKey) {
    // Stays 3 through SetText, so that the pop-up does not open again; CustomerLookup sets it back
    // to 0.
    core::PickListState = 3;
    Text1(0).SetText(searchKey);
    CustomerLookup();
    Text1(1).SetFocus();
}

// --- the customer ----------------------------------------------------------------------------

void Adjust::CustomerLookup() {
    core::PickListState = 3;
    // Brings the typed text into the form looked up, upper case and ten wide: "abc" becomes "ABC"
    // and seven blanks.
    Text1(0).SetText(core::UpperCase(core::PadRight(Text1(0).Text(), 10)));
    core::SelectTag(kAdjustCustomerSlot, kAdjustCustomerSearchTag);
    const bool found = core::FindRecord(Text1(0).Text(), kAdjustCustomerSlot) == 0;
    // Kept apart from RecordBuffer, which later reads use again; GetAdjustments and Delete take
    // the customer's code from this copy.
    core::MasterRecord = core::RecordBuffer;
    if (!found) {
        Label1(12).SetCaption("");
        Label1(14).SetCaption("Not selected");
        // With no customer found the list is emptied too, so no line of an earlier customer is
        // left to select for deletion.
        List2.Clear();
    } else {
        const std::string& c = core::MasterRecord;
        auto field = [&c](const char* name) { return records::Customer.get(c, name); };
        // Trade customers get level 1, any other value of TRADE counts as wholesale; the caption
        // below reads the level back.
        core::PriceLevel = field("TRADE") == "T" ? 1 : 0;
        Label1(12).SetCaption(field("CODE"));
        Label1(14).SetCaption(field("NAME"));
        Label1(6).SetCaption("Ex GST");
        Label1(15).SetCaption(std::string(core::PriceLevel == 1 ? "Trade : " : "W'sale: ") +
                              core::Trim(field("ADDR1")) + " " + core::Trim(field("ADDR2")) + "\r" +
                              "Current $" + core::Trim(field("CURRENT")) + "   30d $" +
                              core::Trim(field("DAYS30")) + "   60d $" + core::Trim(field("DAYS60")) +
                              "   90d $" + core::Trim(field("DAYS90")));
        GetAdjustments();
    }
    // Back to the CODE tag the table was opened with, so that the F3 search does not look up its
    // NotesKey in search key order.
    core::SelectTag(kAdjustCustomerSlot, kAdjustCustomerSlot);
    core::PickListState = 0;
    List1.SetVisible(false);
}

void Adjust::GetAdjustments() {
    List2.Clear();
    // The code comes from MasterRecord, so CustomerLookup must have stored the customer before
    // this runs.
    for (const std::string& line : AdjustmentLines(records::Customer.get(core::MasterRecord, "CODE")))
        List2.AddItem(line);
}

// --- save and delete -------------------------------------------------------------------------

void Adjust::Command1_Click() {
    AdjustmentEntry e;
    // Taken from the label, not from the search key box: it is empty until a lookup has found a
    // customer.
    e.customerCode = Label1(12).Caption();
    e.date = Text1(1).Text();
    e.taxInvoice = Text1(2).Text();
    e.amount = Text1(3).Text();
    e.gst = Text1(4).Text();
    e.details = Text1(5).Text();
    e.type = Combo1(0).ListIndex();
    e.period = Combo1(1).ListIndex();
    const AdjustmentSaveResult r = SaveCustomerAdjustment(e);
    // The message is shown whether or not the save went through. After a refusal the boxes keep
    // their contents, so the entry can be corrected.
    ui::MsgBox(r.message);
    if (!r.saved) return;
    core::PickListState = 3;
    // Stops at 4: Details, type and period stay as they are for the next entry. State 3 keeps the
    // emptied search key from opening the pop-up.
    for (int i = 0; i <= 4; ++i)
        Text1(i).SetText("");
    core::PickListState = 0;
    Label1(12).SetCaption("");
    Label1(14).SetCaption("Not selected");
    Label1(15).SetCaption("");
    // Read again, as the save may have used the number shown.
    Label1(18).SetCaption(core::NextNumber(kAdjustmentCounter, 0));
    Text1(0).SetFocus();
}

void Adjust::Command3_Click() {
    const int selected = List2.ListIndex();
    std::string message;
    if (selected < 0) message = "No adjustment selected!";
    // Tested second, so a user above level 2 gets this message even when no line is selected.
    if (core::UserLevel > 2) message = "You have No Access to this function!";
    if (!message.empty()) {
        ui::MsgBox(message);
        return;
    }
    // Padded to a fixed width so that the cuts below stay inside the line: the date is in
    // characters 0 to 9, the amount in 11 to 20.
    const std::string line = core::PadRight(List2.List(selected), 81);
    const std::string date = line.substr(0, 10);
    // Dates are compared as keys, not as text; an adjustment dated before the earliest open date
    // can't be deleted here.
    if (core::DateToKey(date) < core::EarliestOpenDate) {
        ui::MsgBox("Closed Period!");
        return;
    }
    if (ui::MsgBox("Delete Adjustment " + date + " ($" + core::Trim(line.substr(11, 10)) + ")",
                   ui::vbYesNo) != ui::vbYes)
        return;
    const auto outcome = DeleteCustomerAdjustment(
        line,
        records::Customer.get(core::PadRight(core::MasterRecord, records::Customer.recordWidth()), "CODE"));
    if (outcome == AdjustmentDeleteOutcome::ReferenceError) {
        ui::MsgBox("Data reference Error (1)! Adjustment not deleted!");
        return;
    }
    ui::MsgBox("Adjustment deleted!");
    // Leaving the search key box again runs the lookup, which refills the list without the deleted
    // line.
    Text1(0).SetFocus();
}

} // namespace receivables
