/*
 * Enters and deletes supplier adjustments. The constructor lays out the controls and wires their
 * events, Form_Load opens the tables and Form_Unload closes them. Leaving the search key, picking
 * from List1 and choosing with F3 lead to SupplierLookup, which leaves the supplier in
 * core::MasterRecord, its code in Label1(12) and its adjustments in List2; Save takes the code
 * from the label, Delete from MasterRecord. These steps share core::PickListState: while it is 3,
 * text set by the code does not open the pick list, and it must go back to 0 afterwards.
 */
#include "SAdjust.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <vector>

#include "core/adjustments.h"
#include "core/dates.h"
#include "core/document_counters.h"
#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/line_editing.h"
#include "core/picklists/pick_lists.h"
#include "core/run_state.h"
#include "core/screen_registry.h"
#include "core/table_access.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/vb.h"
#include "records/supplier.h"
#include "sadjustment_save.h"

namespace purchasing {
namespace {

constexpr int kSupplierCaller = 1;
constexpr int kSupplierAdjustmentCounter = 12;
// Index of "90+ Days" in the period list as Form_Load fills it; reordering that list means
// changing this too.
constexpr int kNinetyDays = 3;
constexpr const char* kNormalAccount = "5020";
constexpr const char* kOpeningAccount = "1010";

} // namespace

SAdjust::SAdjust() : ui::Form("SAdjust") {
    SetCaption("Supplier Adjustments    <F3>  Supplier Search     <F4> Product");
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
    struct Box {
        int index;
        const char* caption;
        int maxLength, widthChars;
    };
    const Box boxes[] = {{0, "Searchkey", 10, 11}, {1, "Date", 10, 10},         {2, "Tax Invoice #", 8, 9},
                         {3, "Amount", 10, 11},    {4, "Inc  GST  of", 10, 11}, {5, "Details", 32, 30}};
    int row = 0;
    for (const Box& b : boxes) {
        grid->addWidget(caption(100 + b.index, b.caption), row, 0);
        ui::TextBox& t = Text1.Add(b.index);
        t.SetMaxLength(b.maxLength);
        t.widget()->setFixedWidth(charWidth * b.widthChars + 12);
        if (b.index == 3 || b.index == 4) t.SetAlignment(1);
        grid->addWidget(t.widget(), row, 1, Qt::AlignLeft);
        if (b.index == 3) grid->addWidget(caption(6, "Inc  GST"), row, 2);
        ++row;
        // The search key is followed by three rows of labels for the supplier found, so the later
        // boxes move down: row is 1 here, Code takes 1, Name 2 and the address and balances 3, and
        // Date lands on row 4.
        if (b.index == 0) {
            grid->addWidget(caption(110, "Code"), row, 0);
            grid->addWidget(caption(12, ""), row++, 1);
            grid->addWidget(caption(111, "Name"), row, 0);
            grid->addWidget(caption(14, "Not selected"), row++, 1, 1, 3);
            grid->addWidget(caption(15, ""), row++, 0, 1, 4);
        }
    }
    const std::pair<int, const char*> lists[] = {{0, "Type"}, {1, "Period"}, {2, "GL Code"}};
    for (const auto& [index, text] : lists) {
        grid->addWidget(caption(106 + index, text), row, 0);
        Combo1.Add(index).SetStyle(ui::ComboBox::DropDownList);
        grid->addWidget(Combo1(index).widget(), row++, 1, 1, index == 2 ? 3 : 1, Qt::AlignLeft);
    }
    grid->addWidget(caption(109, "Next Adjustment Number"), row, 0);
    grid->addWidget(caption(20, ""), row++, 1);
    grid->setColumnStretch(3, 1);
    page->addLayout(grid);
    page->addWidget(caption(112,
                            "To reduce supplier balances enter a negative amount.  (Type a minus sign \"-\" "
                            "before the amount.)"));
    page->addWidget(caption(113,
                            "For negative amounts,  if 90+ Days is selected then the oldest balances will be "
                            "adjusted."));
    page->addWidget(caption(114, "Existing Adjustments for Supplier"));
    // The heading and List2 share one fixed-pitch font, so that the heading's words can stand
    // above the columns of the adjustment lines, which are plain text.
    QWidget* heading =
        caption(115, "Date        Total Inc      GST   Number   Details                         GLcode");
    heading->setFont(fixed);
    page->addWidget(heading);
    List2.widget()->setFont(fixed);
    List2.widget()->setMinimumSize(QFontMetrics(fixed).horizontalAdvance(QString(90, '0')), 140);
    page->addWidget(List2.widget(), 1);
    auto* buttons = new QHBoxLayout;
    Command1.SetCaption("Sa&ve");
    Command3.SetCaption("&Delete");
    Command4.SetCaption("E&xit");
    buttons->addStretch(1);
    for (ui::CommandButton* b : {&Command1, &Command3, &Command4})
        buttons->addWidget(b->widget());
    page->addLayout(buttons);

    List1.SetFontName("Courier New");
    List1.SetFontSize(8.25);
    List1.SetStyle(ui::ListBox::Checkbox);
    // List1 belongs to no layout: Text1_Change places it under the search-key box. It takes no
    // focus, so a click on it does not make that box lose focus and look up a half-typed key.
    List1.SetVisible(false);
    List1.widget()->setFocusPolicy(Qt::NoFocus);
    List1.widget()->setFixedSize(
        QFontMetrics(List1.widget()->font()).horizontalAdvance(QString(56, '0')) + 30, 160);

    std::vector<QWidget*> order;
    for (int i = 0; i <= 5; ++i)
        order.push_back(Text1(i).widget());
    for (QWidget* w : {Combo1(0).widget(), Combo1(1).widget(), Combo1(2).widget(), Command1.widget(),
                       List2.widget(), Command3.widget(), Command4.widget()})
        order.push_back(w);
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    Command1.On().Click = [this](int) { Command1_Click(); };
    Command3.On().Click = [this](int) { Command3_Click(); };
    Command4.On().Click = [this](int) { Unload(); };
    Text1.On().Change = [this](int Index) { Text1_Change(Index); };
    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().KeyDown = [this](int Index, int& KeyCode, int) {
        if (KeyCode == ui::vbKeyDown) NextControl(Index)->SetFocus();
    };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { ui::MoveOnEnter(KeyAscii, NextControl(Index)); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
    Combo1.On().Click = [this](int Index) { Combo1_Click(Index); };
    Combo1.On().KeyPress = [this](int Index, int& KeyAscii) { Combo1_KeyPress(Index, KeyAscii); };
    List1.On().Click = [this](int) {
        if (List1.ListIndex() >= 0) List1_ItemCheck(List1.ListIndex());
    };
    List1.On().ItemCheck = [this](int, int Item) { List1_ItemCheck(Item); };
}

void SAdjust::Form_Load() {
    core::SuppSrchCaller = 1;
    core::PriceLevel = 0;
    // The rate of the date typed: no document screen's GST-free flag applies here.
    core::GstFree = 0;
    // The CODE tag gets the same number as its table slot, which is why SupplierLookup can go back
    // to CODE by selecting the slot number as the tag.
    core::OpenTable("supplier", core::kAdjustmentPartySlot, "CODE", core::kAdjustmentPartySlot);
    if (!core::TakeTag(core::kAdjustmentPartySlot, "SEARCHKEY", core::kAdjustmentPartySearchTag)) return;
    core::OpenTable("SAdjust", core::kAdjustmentSlot, "CODE", core::kAdjustmentSlot);
    if (!core::TakeTag(core::kAdjustmentSlot, "NUMBER", core::kAdjustmentNumberTag)) return;
    core::OpenTable("genled", core::kAdjustmentGenledSlot, "CODE", core::kAdjustmentGenledSlot);
    for (const char* type : {"Normal Adjustment", "Opening Balance"})
        Combo1(0).AddItem(type);
    for (const char* period : {"Current Account", "30 Days", "60 Days", "90+ Days"})
        Combo1(1).AddItem(period);
    Combo1(0).SetListIndex(0);
    Combo1(1).SetListIndex(0);
    core::ForEachLedgerEntry([this](const std::string& entry) { Combo1(2).AddItem(entry); },
                             core::kAdjustmentGenledSlot);
    // The accounts must be listed before this, since SelectAccount searches the lines and changes
    // nothing when none begins with the code.
    SelectAccount(kNormalAccount);
    Label1(20).SetCaption(core::NextNumber(kSupplierAdjustmentCounter, 0));
    Text1(0).SetFocus();
}

void SAdjust::Form_Unload(int&) {
    core::CloseAllTables();
}

void SAdjust::Form_KeyDown(int& KeyCode, int) {
    switch (KeyCode) {
    case ui::vbKeyF2:
        KeyCode = 0;
        Command1_Click();
        return;
    case ui::vbKeyF3:
        KeyCode = 0;
        // Emptied first, so that a key present afterwards comes from this search; if it stays
        // empty, the form keeps its supplier. The key is sought along the tag in force, which
        // SupplierLookup puts back to CODE each time.
        core::NotesKey.clear();
        core::OpenScreen("SuppSrch");
        if (!core::NotesKey.empty()) {
            core::FindRecord(core::NotesKey, core::kAdjustmentPartySlot);
            TakeSearchKey(records::Supplier.get(core::RecordBuffer, "SEARCHKEY"));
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
    if (picked >= 0 && List1.Visible()) List1_ItemCheck(picked);
}

// --- boxes and lists -------------------------------------------------------------------------

void SAdjust::Text1_Change(int Index) {
    // Only the search key offers suppliers. State 3 marks text set by the code, which must not
    // open the list.
    if (Index != 0 || core::PickListState == 3) return;
    core::SupplierPickList(Text1(0).Text(), List1, kSupplierCaller, &Text1(0));
    QWidget* box = Text1(0).widget();
    List1.widget()->move(box->mapTo(this, QPoint(0, box->height())));
    List1.widget()->raise();
    // State 2 sends the focus on to the date; leaving the search-key box then runs SupplierLookup
    // through Text1_LostFocus.
    if (core::PickListState == 2) Text1(1).SetFocus();
}

// Trims the blanks that SupplierLookup pads the key with, which would otherwise fill the box to
// its ten-character limit, and selects the text so that typing replaces it. State 3 covers the
// trimming, because Text1_Change would take it for typing.
void SAdjust::Text1_GotFocus(int Index) {
    core::PickListState = 3;
    Text1(Index).SetText(core::TrimRight(Text1(Index).Text()));
    core::PickListState = 0;
    Text1(Index).SelectAll();
}

ui::Control* SAdjust::NextControl(int Index) {
    if (Index < 5) return &Text1(Index + 1);
    return &Combo1(0);
}

// Enter goes from the type to the period and from there straight to Save, passing over the
// account, which already follows from the type.
void SAdjust::Combo1_KeyPress(int Index, int& KeyAscii) {
    // Enter in the account list does nothing.
    if (Index == 2) {
        if (KeyAscii == ui::vbKeyReturn) KeyAscii = 0;
        return;
    }
    ui::MoveOnEnter(KeyAscii, Index == 0 ? static_cast<ui::Control*>(&Combo1(1)) : &Command1);
}

// Only the type list acts: it sets the account that goes with the type, and an opening balance
// also fills the details. Another account can still be chosen afterwards, but a new click on the
// type replaces it.
void SAdjust::Combo1_Click(int Index) {
    if (Index != 0) return;
    if (Combo1(0).ListIndex() == core::kAdjustmentOpeningBalance) {
        Text1(5).SetText("Opening Balance");
        SelectAccount(kOpeningAccount);
    } else {
        SelectAccount(kNormalAccount);
    }
}

void SAdjust::SelectAccount(const std::string& code) {
    for (int i = 0; i < Combo1(2).ListCount(); ++i)
        if (Combo1(2).List(i).rfind(code, 0) == 0) {
            Combo1(2).SetListIndex(i);
            return;
        }
}

void SAdjust::Text1_LostFocus(int Index) {
    if (!IsLoaded()) return;
    if (Index == 0) {
        SupplierLookup();
    } else if (Index == 1) {
        core::PickListState = 3;
        Text1(1).SetText(core::ValidateDate(Text1(1).Text()));
        core::PickListState = 0;
    } else if (Index == 3) {
        LeaveAmount();
    }
}

void SAdjust::LeaveAmount() {
    const double amount = core::NumericValue(Text1(3).Text());
    // A negative amount moves the period to 90+ Days, in line with the hint on the form; any other
    // amount leaves the period as chosen, and the user can still change it after this.
    if (amount < 0) Combo1(1).SetListIndex(kNinetyDays);
    // The rate goes by the date box, so the date is needed before the amount. At a rate of 0.1, an
    // amount of 110.00 gives 110 - 110 / 1.1 = 10.00. Leaving the amount box again overwrites a
    // GST typed by hand.
    core::GetGstRate(core::DateToKey(Text1(1).Text()));
    // The GST that an amount including it contains.
    Text1(4).SetText(core::Trim(core::FormatMoney(amount - amount / (1 + core::GstRate), 10)));
}

// Reached from a click, a tick and a hot key, hence the range check. The first ten characters of a
// line are the search key, the same width that SupplierLookup pads to.
void SAdjust::List1_ItemCheck(int Item) {
    if (Item < 0 || Item >= List1.ListCount()) return;
    TakeSearchKey(List1.List(Item).substr(0, 10));
    List1.SetVisible(false);
}

// State 3 keeps SetText from opening the pick list, and SupplierLookup puts it back to 0, so a
// change that skips the look-up must reset the state itself.
void SAdjust::TakeSearchKey(const std::string& searchKey) {
    core::PickListState = 3;
    Text1(0).SetText(searchKey);
    SupplierLookup();
    Text1(1).SetFocus();
}

// --- the supplier ----------------------------------------------------------------------------

void SAdjust::SupplierLookup() {
    core::PickListState = 3;
    // Keys are sought in capitals and at full width: "abc" becomes "ABC" and seven blanks.
    Text1(0).SetText(core::UpperCase(core::PadRight(Text1(0).Text(), 10)));
    core::SelectTag(core::kAdjustmentPartySlot, core::kAdjustmentPartySearchTag);
    const bool found = core::FindRecord(Text1(0).Text(), core::kAdjustmentPartySlot) == 0;
    // Set whether or not a supplier was found. When none was, List2 is emptied, so Command3_Click
    // has no line to delete, and Save passes on a blank supplier code.
    core::MasterRecord = core::RecordBuffer;
    if (!found) {
        Label1(12).SetCaption("");
        Label1(14).SetCaption("Not selected");
        List2.Clear();
    } else {
        const std::string& s = core::MasterRecord;
        auto field = [&s](const char* name) { return core::Trim(records::Supplier.get(s, name)); };
        Label1(12).SetCaption(records::Supplier.get(s, "CODE"));
        Label1(14).SetCaption(records::Supplier.get(s, "NAME"));
        Label1(15).SetCaption(field("ADDR1") + " " + field("ADDR2") + "\r" + "Current $" + field("CURRENT") +
                              "   30d $" + field("DAYS30") + "   60d $" + field("DAYS60") + "   90d $" +
                              field("DAYS90"));
        GetAdjustments();
    }
    // Back to the CODE tag, which F3 relies on for its next FindRecord.
    core::SelectTag(core::kAdjustmentPartySlot, core::kAdjustmentPartySlot);
    core::PickListState = 0;
    List1.SetVisible(false);
}

void SAdjust::GetAdjustments() {
    List2.Clear();
    for (const std::string& line : SupplierAdjustmentLines(records::Supplier.get(core::MasterRecord, "CODE")))
        List2.AddItem(line);
}

// --- save and delete -------------------------------------------------------------------------

void SAdjust::Command1_Click() {
    SupplierAdjustmentEntry e;
    e.supplierCode = Label1(12).Caption();
    e.date = Text1(1).Text();
    e.taxInvoice = Text1(2).Text();
    e.amount = Text1(3).Text();
    e.gst = Text1(4).Text();
    e.details = Text1(5).Text();
    e.type = Combo1(0).ListIndex();
    e.period = Combo1(1).ListIndex();
    // The account is the first four characters of the ledger line; with nothing selected, the list
    // is not read and e.account stays as constructed.
    if (Combo1(2).ListIndex() >= 0) e.account = Combo1(2).List(Combo1(2).ListIndex()).substr(0, 4);
    const SupplierAdjustmentResult r = SaveSupplierAdjustment(e);
    ui::MsgBox(r.message);
    if (!r.saved) return;
    core::PickListState = 3;
    // Box 5 is left out, so the details, like the type, period and account, carry over to the next
    // adjustment. State 3 keeps the emptying of box 0 from opening the pick list.
    for (int i = 0; i <= 4; ++i)
        Text1(i).SetText("");
    core::PickListState = 0;
    Label1(12).SetCaption("");
    Label1(14).SetCaption("Not selected");
    Label1(15).SetCaption("");
    Label1(20).SetCaption(core::NextNumber(kSupplierAdjustmentCounter, 0));
    Text1(0).SetFocus();
}

void SAdjust::Command3_Click() {
    const int selected = List2.ListIndex();
    std::string message;
    if (selected < 0) message = "No adjustment selected!";
    // Tested second, so a user above level 2 sees the access message even with nothing selected.
    if (core::UserLevel > 2) message = "You have No Access to this function!";
    if (!message.empty()) {
        ui::MsgBox(message);
        return;
    }
    const std::string line = List2.List(selected);
    const core::AdjustmentListEntry entry = core::ReadAdjustmentLine(line);
    // Both sides are date keys: an adjustment dated on the earliest open date can still be
    // deleted, one from the day before cannot.
    if (core::DateToKey(entry.date) < core::EarliestOpenDate) {
        ui::MsgBox("Closed Period!");
        return;
    }
    if (ui::MsgBox("Delete Adjustment " + entry.date + " ($" + core::Trim(entry.total) + ")", ui::vbYesNo) !=
        ui::vbYes)
        return;
    const std::string code =
        records::Supplier.get(core::PadRight(core::MasterRecord, records::Supplier.recordWidth()), "CODE");
    if (!DeleteSupplierAdjustment(line, code)) {
        ui::MsgBox("Data reference Error (1)! Adjustment not deleted!");
        return;
    }
    ui::MsgBox("Adjustment deleted!");
    // List2 still holds the deleted line here; the look-up that runs when box 0 is left fills it
    // afresh.
    Text1(0).SetFocus();
}

} // namespace purchasing
