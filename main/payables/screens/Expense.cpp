/*
 * Takes a supplier's bill from the boxes to SaveExpense and shows that supplier's existing
 * expenses below it. Leaving the supplier box runs SupplierLookup, which puts the record found
 * into the shared core::MasterRecord; GetExpenses reads the supplier's code from there. Leaving
 * the total works out the GST from the date and the total, so the date is entered before it.
 * SaveExpense and DeleteExpense do the work on the texts they are given, and the screen then shows
 * their message and brings its boxes and list into step. The tables opened in Form_Load stay open
 * until Form_Unload.
 */
#include "Expense.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QVBoxLayout>

#include "core/ageing.h"
#include "core/dates.h"
#include "core/screens/editor_rows.h"
#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/screens/line_editing.h"
#include "core/money_rules.h"
#include "core/screens/picklists/pick_lists.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "core/screen_seams.h"
#include "main/payables/expenses.h"
#include "main/payables/payables_slots.h"
#include "platform/ui/app.h"
#include "platform/ui/vb.h"
#include "records/supplier.h"
#include "main/payables/supplier_lookup.h"
#include "supplier_boxes.h"

namespace payables {
namespace {

using namespace expense_slots;

constexpr int kPickListCaller = 6;
// Matched against the first four characters of a ledger line, so the code has to stay four
// characters long.
constexpr const char* kPreferredAccount = "6000";

} // namespace

// supplierBox_ is declared last in the class, so Text1 and List2 are already constructed when they
// are handed to it here.
Expense::Expense()
    : ui::Form("Expense"), supplierBox_(SupplierBoxSide(kPickListCaller), *this, Text1, 0, 1, List2,
                                        [this] { SupplierLookup(); }) {
    SetCaption("Expenses");
    KeyPreview = true;
    const QFont fixed = core::EntryListFont();
    const int charWidth = QFontMetrics(fixed).horizontalAdvance('W');

    auto caption = [this](int index, const char* text) { return core::AddCaption(Label1, index, text); };
    // The width follows the fixed font: a box of 10 characters is ten times the width of a W plus
    // 12 pixels for the frame and margins.
    auto box = [&](int index, int maxLength, int widthChars) {
        return core::AddFixedBox(Text1, index, maxLength, charWidth * widthChars + 12);
    };

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(8);

    auto* entry = new QGridLayout;
    entry->setHorizontalSpacing(8);
    entry->addWidget(caption(100, "Supplier"), 0, 0);
    entry->addWidget(box(0, 10, 10), 0, 1, Qt::AlignLeft);
    entry->addWidget(caption(16, ""), 0, 2, 1, 2);
    ui::Label& address = Label1.Add(10);
    address.SetWordWrap(true);
    entry->addWidget(address.widget(), 1, 2, 2, 2, Qt::AlignTop);
    entry->addWidget(caption(101, "Invoice Num"), 1, 0);
    entry->addWidget(box(1, 10, 10), 1, 1, Qt::AlignLeft);
    entry->addWidget(caption(102, "Date"), 2, 0);
    entry->addWidget(box(2, 10, 10), 2, 1, Qt::AlignLeft);
    entry->addWidget(caption(103, "To Ledger"), 3, 0);
    Combo2.SetStyle(ui::ComboBox::DropDownList);
    Combo2.SetFontName("Courier New");
    Combo2.widget()->setMinimumWidth(charWidth * 40);
    entry->addWidget(Combo2.widget(), 3, 1, 1, 3, Qt::AlignLeft);
    entry->addWidget(caption(104, "TOTAL inc"), 4, 0);
    entry->addWidget(box(3, 10, 10), 4, 1, Qt::AlignLeft);
    entry->addWidget(caption(105, "Including  GST  of"), 5, 0);
    entry->addWidget(box(4, 10, 10), 5, 1, Qt::AlignLeft);
    // The two money boxes get alignment 1, which is right-justified in Visual Basic's numbering.
    for (int i : {3, 4})
        Text1(i).SetAlignment(1);
    entry->addWidget(caption(106, "Details"), 6, 0);
    entry->addWidget(box(5, 32, 32), 6, 1, 1, 3, Qt::AlignLeft);
    entry->setColumnStretch(3, 1);
    page->addLayout(entry);

    page->addWidget(caption(107, "Existing Expenses for Supplier"));
    QWidget* heading = caption(108, " Date           TOTAL    inc GST   GL   Reason");
    heading->setFont(fixed);
    page->addWidget(heading);
    List1.widget()->setFont(fixed);
    List1.widget()->setMinimumHeight(160);
    List1.widget()->setMinimumWidth(charWidth * 82);
    page->addWidget(List1.widget(), 1);

    core::AddEntryButtons(page, Command1, Command2, "&Delete Highlighted Expense", Command3);

    supplierBox_.Prepare();

    // The ledger combo sits between the date and the total here, the same path that Enter takes
    // through Text1_KeyPress and the combo's own KeyPress. Change them together.
    std::vector<QWidget*> order;
    for (int i : {0, 1, 2})
        order.push_back(Text1(i).widget());
    order.push_back(Combo2.widget());
    for (int i : {3, 4, 5})
        order.push_back(Text1(i).widget());
    for (QWidget* w : {Command1.widget(), List1.widget(), Command2.widget(), Command3.widget()})
        order.push_back(w);
    core::ChainTabOrder(order);

    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { Command2_Click(); };
    Command3.On().Click = [this](int) { Unload(); };
    Text1.On().Change = [this](int Index) { supplierBox_.Changed(Index); };
    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
    Combo2.On().KeyPress = [this](int, int& KeyAscii) { ui::MoveOnEnter(KeyAscii, &Text1(3)); };
}

void Expense::Form_Load() {
    // The rate of the date typed: no document screen's GST-free flag applies here.
    core::GstFree = 0;
    if (!OpenSuppliers()) return;
    core::OpenTable("genled", kGenled, "CODE", kGenledCodeTag);
    // The position is noted before the line is added, when ListCount is still the index the line
    // will get: with 12 lines present it becomes entry 12. Without a matching account the first
    // entry is selected, and an empty ledger selects nothing.
    int preferred = 0;
    core::ForEachLedgerEntry(
        [this, &preferred](const std::string& entry) {
            if (entry.substr(0, 4) == kPreferredAccount) preferred = Combo2.ListCount();
            Combo2.AddItem(entry);
        },
        kGenled);
    if (Combo2.ListCount() > 0) Combo2.SetListIndex(preferred);
    core::OpenTable("Expense", kExpense, "CODE", kExpenseCodeTag);
    Text1(0).SetFocus();
}

void Expense::Form_Unload(int&) {
    core::CloseAllTables();
    core::SuppSrchCaller = 0;
}

void Expense::Form_KeyDown(int& KeyCode, int) {
    switch (KeyCode) {
    case ui::vbKeyF1:
        // Setting KeyCode to 0 uses the key up, so the focused control does not act on it as well.
        KeyCode = 0;
        ui::ShowHelp("expense.hlp");
        return;
    case ui::vbKeyF2:
        KeyCode = 0;
        Command1_Click();
        return;
    case ui::vbKeyF4:
        KeyCode = 0;
        core::LookUpInProductSearch();
        return;
    default:
        // Keys without a meaning of their own here go to the supplier box for its list.
        supplierBox_.Keys(KeyCode);
    }
}

// --- boxes -----------------------------------------------------------------------------------

void Expense::Text1_GotFocus(int Index) {
    if (Index == 0) {
        // PickListState stands at 3 while the program itself changes the text, the value that
        // SupInvRep's Change handler also takes as a sign not to open a pick list. It returns to 0
        // before the user types.
        PickListState = 3;
        Text1(0).SetText(core::Trim(Text1(0).Text()));
        PickListState = 0;
    }
    Text1(Index).SelectAll();
}

// Enter moves through the boxes in number order except after the date, where the ledger combo
// comes next; the combo passes Enter on to the total. From the details it goes to the save button.
void Expense::Text1_KeyPress(int Index, int& KeyAscii) {
    ui::Control* next = nullptr;
    switch (Index) {
    case 0:
    case 1:
    case 3:
    case 4:
        next = &Text1(Index + 1);
        break;
    case 2:
        next = &Combo2;
        break;
    case 5:
        next = &Command1;
        break;
    default:
        break;
    }
    ui::MoveOnEnter(KeyAscii, next);
}

void Expense::Text1_LostFocus(int Index) {
    // Focus can also leave a box while the form is not loaded, when there is nothing to look up or
    // reformat.
    if (!IsLoaded()) return;
    switch (Index) {
    case 0:
        // A click on the type-ahead list takes the entry itself.
        if (!List2.HasFocus()) SupplierLookup();
        break;
    case 2:
        core::SetTextQuietly(Text1(2), core::ValidateDate(Text1(2).Text()));
        break;
    case 3:
        // A blank total leaves the GST box as it is. Otherwise the figure is worked out afresh
        // whenever the total is left, replacing what was there; leaving the GST box itself
        // recalculates nothing, so an amount typed there afterwards stands.
        if (!core::Trim(Text1(3).Text()).empty()) {
            // Sets core::GstRate for the date typed, which the GstInside call below uses, so it
            // has to come first.
            core::GetGstRate(core::DateToKey(Text1(2).Text()));
            const double total = core::NumericValue(Text1(3).Text());
            core::SetTextQuietly(Text1(4), core::FormatMoney(core::GstInside(total, core::GstRate), 10));
        }
        break;
    default:
        break;
    }
}

// --- the supplier ----------------------------------------------------------------------------

void Expense::SupplierLookup() {
    core::SetTextQuietly(Text1(0), SupplierBoxKey(Text1(0).Text()));
    const auto supplier = FindSupplierByKey(Text1(0).Text());
    if (!supplier) {
        Label1(16).SetCaption("Not selected");
        core::MasterRecord.clear();
    } else {
        // Has to be set before GetExpenses, which takes the supplier's code from it.
        core::MasterRecord = *supplier;
        auto field = [&supplier](const char* name) { return records::Supplier.get(*supplier, name); };
        Label1(16).SetCaption(field("NAME"));
        Label1(10).SetCaption(
            core::TrimRight(field("ADDR1")) + " " + core::TrimRight(field("ADDR2")) + " " +
            core::TrimRight(field("ADDR3")) + "\r" + "Balance $" +
            core::Trim(core::FormatMoney(core::AccountBalance(*supplier, core::kSupplierParty), 10)));
        GetExpenses();
    }
    List2.SetVisible(false);
    PickListState = 0;
}

// Rebuilds the list from the tables for the supplier in MasterRecord, so it is called once a
// supplier has been found. MaxListItems is passed on as the limit for the lines.
void Expense::GetExpenses() {
    List1.Clear();
    for (const std::string& line :
         ExpenseLines(records::Supplier.get(core::MasterRecord, "CODE"), MaxListItems()))
        List1.AddItem(line);
}

// --- save and delete -------------------------------------------------------------------------

void Expense::Command1_Click() {
    // The date is taken as leaving its box would take it (F2 may come while it is typed).
    if (Text1(2).HasFocus()) core::SetTextQuietly(Text1(2), core::ValidateDate(Text1(2).Text()));
    ExpenseEntry e;
    e.searchKey = Text1(0).Text();
    e.invoice = Text1(1).Text();
    e.date = Text1(2).Text();
    // With no ledger line selected ListIndex is -1, and the account goes out as an empty string
    // instead of reading the list at -1.
    e.account = Combo2.ListIndex() >= 0 ? Combo2.List(Combo2.ListIndex()) : std::string();
    e.total = Text1(3).Text();
    e.gst = Text1(4).Text();
    e.details = Text1(5).Text();
    const ExpenseSaveResult r = SaveExpense(e);
    // Shown for a refusal as well as for a success. A refusal then returns with the entry
    // untouched, so the user can correct it and save again.
    core::MsgBox(r.message);
    if (!r.saved) return;
    List1.Clear();
    // Cleared quietly, so that emptying the supplier box does not start its type-ahead.
    for (int i = 0; i <= 5; ++i)
        core::SetTextQuietly(Text1(i), "");
    // The supplier block stays empty until the next supplier is entered.
    Label1(16).SetCaption("");
    Label1(10).SetCaption("");
    core::MasterRecord.clear();
    Text1(0).SetFocus();
}

// Hands over the supplier box's text and the highlighted line, or an empty line when nothing is
// highlighted. After a deletion the one line is taken out without reading the expenses again; when
// the result says the line was stale, the list is rebuilt so that it shows what is stored now.
void Expense::Command2_Click() {
    const int selected = List1.ListIndex();
    const ExpenseDeleteResult r =
        DeleteExpense(Text1(0).Text(), selected >= 0 ? List1.List(selected) : std::string());
    if (r.deleted) {
        core::RemoveSelectedLine(List1);
        return;
    }
    core::MsgBox(r.message);
    if (r.lineStale) GetExpenses();
}

} // namespace payables
