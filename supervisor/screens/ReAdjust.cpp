/*
 * Lays out the choices for four recalculation runs and starts the one whose option is set.
 * Form_Load opens the customer and supplier tables, fills the supplier list and shows the stored
 * check lists; leaving a text box turns what was typed into a looked-up customer or product.
 * Command4_Click then calls one of the Adjust methods, which passes the choices and a progress
 * callback to a run kept outside this class. Progress lets events through in the middle of a run,
 * so core::Busy is raised around it and the handlers test it before they act. After a run, an
 * empty table slot means the program has ended and nothing more may be shown.
 */
#include "ReAdjust.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <sstream>

#include "core/formats.h"
#include "core/report/screens/report_screen.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/screens/picklists/party_search.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "platform/table/folder_files.h"
#include "platform/table/table.h"
#include "platform/ui/app.h"
#include "platform/ui/vb.h"
#include "records/customer.h"
#include "records/product.h"
#include "records/supplier.h"
#include "supervisor/balance_runs.h"
#include "supervisor/ledger_rebuild.h"
#include "supervisor/product_status.h"
#include "supervisor/screens/form_layout.h"

namespace supervisor {
namespace {

// Table slots. Customer and supplier stay open as long as the screen does, while the product slot
// is taken only for a lookup in Text1_LostFocus. Slot 21 holds the second customer tag, SEARCHKEY,
// beside the CODE tag in slot 1.
constexpr int kCustomerSlot = 1;
constexpr int kSupplierSlot = 2;
constexpr int kSearchKeyTagSlot = 21;
constexpr int kProductSlot = 3;

// Indexes into Text1. They differ from the order on the screen, where the customer comes first,
// then the product, then the days.
constexpr int kProductBox = 0;
constexpr int kCustomerBox = 1;
constexpr int kDaysBox = 2;

constexpr int kCustomerList = 0;
constexpr int kSupplierList = 1;

// Indexes into Check2. The first two are read together by the product status run, the third by the
// customer balance run.
constexpr int kStockOnOrder = 0;
constexpr int kOnlyStockOnOrder = 1;
constexpr int kLastMonth = 2;

} // namespace

ReAdjust::ReAdjust() : ui::Form("ReAdjust") {
    SetCaption("Readjust / Age");
    auto* page = EditorPage(*this);
    auto* top = new QHBoxLayout;

    auto* choices = BoxGrid();
    Label1.Add(36).SetCaption("Customer Code");
    // All three boxes are added before any is configured, because the lines below reach them by
    // index.
    Text1.Add(kProductBox);
    Text1.Add(kCustomerBox);
    Text1.Add(kDaysBox);
    Text1(kCustomerBox).SetMaxLength(6);
    Text1(kCustomerBox).widget()->setFixedWidth(70);
    auto& customerName = Label1.Add(3);
    customerName.SetAlignment(2);
    customerName.widget()->setMinimumWidth(260);
    choices->addWidget(Label1(36).widget(), 0, 0);
    choices->addWidget(Text1(kCustomerBox).widget(), 0, 1);
    choices->addWidget(customerName.widget(), 0, 2, 1, 3);

    Label1.Add(4).SetCaption("Supplier");
    Combo1.SetStyle(ui::ComboBox::DropDownList);
    choices->addWidget(Label1(4).widget(), 1, 0);
    choices->addWidget(Combo1.widget(), 1, 1, 1, 4);

    Label1.Add(7).SetCaption("Product Code");
    Text1(kProductBox).SetMaxLength(9);
    Text1(kProductBox).widget()->setFixedWidth(100);
    auto& description = Label1.Add(8);
    description.SetAlignment(2);
    description.widget()->setMinimumWidth(260);
    choices->addWidget(Label1(7).widget(), 2, 0);
    choices->addWidget(Text1(kProductBox).widget(), 2, 1);
    choices->addWidget(description.widget(), 2, 2, 1, 3);

    Label1.Add(5).SetCaption("Go back");
    Text1(kDaysBox).SetMaxLength(3);
    Text1(kDaysBox).widget()->setFixedWidth(50);
    Label1.Add(6).SetCaption("days");
    choices->addWidget(Label1(5).widget(), 3, 0);
    choices->addWidget(Text1(kDaysBox).widget(), 3, 1);
    choices->addWidget(Label1(6).widget(), 3, 2);

    Check2.Add(kStockOnOrder).SetCaption("Adjust Stock on Order");
    Check2(kStockOnOrder).SetToolTipText("Will do this while adjusting the Product Status file");
    Check2.Add(kOnlyStockOnOrder).SetCaption("Only Adjust Stock on Order");
    Check2(kOnlyStockOnOrder)
        .SetToolTipText("Will NOT adjust Product Status file .. just the Stock on Order value in the Product file");
    Check2.Add(kLastMonth).SetCaption("Adjust Last Month balances");
    Check2(kLastMonth).SetToolTipText("Will  adjust  'Last month'  balances as well as current balances");
    Check1.SetCaption("Current Financial Year Only (General Ledger)");
    choices->addWidget(Check2(kStockOnOrder).widget(), 4, 0, 1, 2);
    choices->addWidget(Check2(kOnlyStockOnOrder).widget(), 4, 2, 1, 3);
    choices->addWidget(Check2(kLastMonth).widget(), 5, 0, 1, 2);
    choices->addWidget(Check1.widget(), 5, 2, 1, 3);
    top->addLayout(choices, 1);

    Frame1.SetCaption("Options");
    auto* options = new QVBoxLayout(Frame1.widget());
    // The order fixes the option indexes that Command4_Click tests: 0 customers, 1 suppliers, 2
    // ledger, 3 product status. Reordering the captions alone would start the wrong run.
    const char* captions[] = {"Customer balances", "Supplier balances", "General Ledger", "Product status file"};
    for (int i = 0; i < 4; ++i) {
        Option1.Add(i).SetCaption(captions[i]);
        options->addWidget(Option1(i).widget());
    }
    Option1(3).SetToolTipText("With stock on quotes, unfinished invoices and proforma invoices");
    top->addWidget(Frame1.widget(), 0, Qt::AlignTop);
    page->addLayout(top);

    auto& progress = Label1.Add(0);
    progress.widget()->setMinimumHeight(22);
    page->addWidget(progress.widget());
    // These three labels show results rather than captions, so they get a border that keeps them
    // visible while empty.
    for (auto* label : {&customerName, &description, &progress})
        label->widget()->setStyleSheet("border: 1px solid gray;");

    // The blanks inside the headings line up with the columns of the check lines, which works only
    // in the fixed-pitch font set on both heading and list below.
    const char* headings[] = {
        "Code  Customer                                Orig Bal   Curr Bal                     ",
        "Code  Supplier                               Orig Bal   Curr Bal                     "};
    auto* lists = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        auto* column = new QVBoxLayout;
        // Labels 1 and 2 head lists 0 and 1, hence the offset: for i = 1 the heading is Label1(2)
        // and the list is List1(1).
        auto& heading = Label1.Add(1 + i);
        heading.SetCaption(headings[i]);
        auto& list = List1.Add(i);
        for (ui::Control* c : {static_cast<ui::Control*>(&heading), static_cast<ui::Control*>(&list)}) {
            c->SetFontName("Courier New");
            c->SetFontSize(8.25);
        }
        list.widget()->setMinimumSize(440, 220);
        column->addWidget(heading.widget());
        column->addWidget(list.widget(), 1);
        lists->addLayout(column);
    }
    page->addLayout(lists, 1);

    Command4.SetCaption("&Do It");
    Command3.SetCaption("E&xit");
    AddButtonRow(page, {&Command4, &Command3});

    // Lets the form see keys before the focused control does, so F3 and Escape reach Form_KeyDown
    // from any box.
    KeyPreview = true;
    Text1.On().GotFocus = [this](int Index) { Text1(Index).SelectAll(); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
    Command4.On().Click = [this](int) { Command4_Click(); };
    Command3.On().Click = [this](int) {
        // Does nothing during a run, since closing the screen would close the tables the run is
        // working on.
        if (core::Busy == 0) Unload();
    };
}

void ReAdjust::Form_Load() {
    // Every ledger rebuild covers all three years: a choice no run reads is not offered.
    Check1.SetEnabled(false);
    Check1.SetVisible(false);
    Check2(kLastMonth).SetValue(ui::vbChecked);
    Text1(kDaysBox).SetText("365");
    Option1(0).SetValue(true);
    core::Busy = 0;
    // Marks this screen as the caller of the customer search while it is open; Form_Unload sets it
    // back to 0.
    core::CustSrchCaller = 1;
    core::OpenTable("customer", kCustomerSlot, "CODE", kCustomerSlot);
    // Without the table or its second tag the rest of the loading is given up, so the lists below
    // are filled only when both tables are open.
    if (!core::Slot(kCustomerSlot) || !core::TakeTag(kCustomerSlot, "SEARCHKEY", kSearchKeyTagSlot)) return;
    core::OpenTable("Supplier", kSupplierSlot, "CODE", kSupplierSlot);
    if (!core::Slot(kSupplierSlot)) return;

    // Comes first and is selected below, so the list starts on the entry for all suppliers, under
    // the code 000000.
    Combo1.AddItem("000000            All Suppliers");
    const auto& s = records::Supplier;
    table::Data4* suppliers = core::Slot(kSupplierSlot);
    // Walks the suppliers in CODE order. Both calls return 0 while they stand on a record, so an
    // empty table skips the loop and the end of the file stops it.
    for (int result = table::d4top(suppliers); result == 0; result = table::d4skip(suppliers, 1)) {
        const std::string r = core::GetRecord(kSupplierSlot);
        Combo1.AddItem(s.get(r, "CODE") + " " + s.get(r, "SEARCHKEY") + " " + s.get(r, "NAME"));
    }
    Combo1.SetListIndex(0);
    LoadCheckList(kCustomerList, kCustomerCheckList);
    LoadCheckList(kSupplierList, kSupplierCheckList);
    Text1(kCustomerBox).SetFocus();
}

// Fills one list box from a check list file in the data folder, so that earlier results show
// before a new run replaces them. Lines are added to what the list already holds, and when no
// bytes were read none are added.
void ReAdjust::LoadCheckList(int list, std::string_view name) {
    std::string bytes;
    table::ReadWholeFile(table::ResolveDataFile(core::DataFolder, name), bytes);
    std::istringstream in(bytes);
    std::string line;
    while (std::getline(in, line)) {
        // getline cuts at the line feed only, so a line ending in CR LF still carries the CR,
        // which would otherwise end up in the list entry. Blank lines are kept as blank entries.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        List1(list).AddItem(line);
    }
}

void ReAdjust::Form_QueryUnload(int& Cancel, int) {
    core::RefuseCloseWhileBusy(Cancel);
}

void ReAdjust::Form_Unload(int&) {
    // Closes the tables opened in Form_Load. From here on the slots are empty, which is what the
    // Adjust methods test after their runs.
    core::CloseAllTables();
    core::CustSrchCaller = 0;
}

void ReAdjust::Form_KeyDown(int& KeyCode, int) {
    // Both keys are dead during a run: the search would use the customer table the run is
    // positioning, and Escape would close the screen.
    if (core::Busy != 0) return;
    if (KeyCode == ui::vbKeyF3) {
        core::LookUpInPartySearch(core::kCustomerParty, core::SearchTable::Callers);
    } else if (KeyCode == ui::vbKeyEscape) {
        // Cleared before the unload so that the key is not handled a second time.
        KeyCode = 0;
        Unload();
    }
}

void ReAdjust::Text1_KeyPress(int Index, int& KeyAscii) {
    if (Index == kCustomerBox && KeyAscii == ui::vbKeyReturn) {
        KeyAscii = 0;
        // Moving the focus makes the customer box lose it, so Text1_LostFocus looks the code up
        // before the button can be pressed. A second Return can then start the run.
        Command4.SetFocus();
    }
}

void ReAdjust::Text1_LostFocus(int Index) {
    // A run positions these slots itself; a box left meanwhile changes no choice.
    if (core::Busy != 0) return;
    if (Index == kCustomerBox && !core::Trim(Text1(kCustomerBox).Text()).empty()) {
        // Codes are stored with leading zeros, so 42 is looked up as 000042, and the box shows the
        // padded form.
        Text1(kCustomerBox).SetText(core::ZeroPad(Text1(kCustomerBox).Text(), 6));
        if (core::FindRecord(Text1(kCustomerBox).Text(), kCustomerSlot) == 0) {
            // Keeps a copy of the whole record, because the shared buffer is overwritten by the
            // next lookup. AdjustCust takes the code from this copy, not from the box.
            chosenCustomer_ = core::RecordBuffer;
            Label1(3).SetCaption(records::Customer.get(chosenCustomer_, "NAME"));
            return;
        }
    }
    if (Index == kProductBox) {
        // Cleared before the lookup, so a description left in this label stands for a product that
        // was found. AdjustProdStat relies on that to decide between one product and all.
        Label1(8).SetCaption("");
        const std::string typed = Text1(kProductBox).Text();
        if (!core::Trim(typed).empty()) {
            // Product codes are matched in upper case at the full width of nine: ab12 becomes AB12
            // followed by five blanks.
            const std::string code = core::PadRight(core::UpperCase(typed), 9);
            Text1(kProductBox).SetText(code);
            core::OpenTable("Product", kProductSlot, "CODE", kProductSlot);
            if (!core::Slot(kProductSlot)) return;
            if (core::FindRecord(code, kProductSlot) == 0)
                Label1(8).SetCaption(records::Product.get(core::RecordBuffer, "DESCRIPTIN"));
            // Gives the slot back whether or not the code was found; the description has already
            // been copied to the label.
            core::CloseTable(kProductSlot);
        }
    }
    chosenCustomer_.clear();
    Label1(3).SetCaption("All Customers");
}

// Picks the run by the option set. The last branch needs no test, as product status is the one
// option left.
void ReAdjust::Command4_Click() {
    if (core::Busy != 0) return;
    if (Option1(0).Value())
        AdjustCust();
    else if (Option1(1).Value())
        AdjustSupp();
    else if (Option1(2).Value())
        AdjustGL();
    else
        AdjustProdStat();
}

// Handed to the runs as their progress callback. Letting events through keeps the window painted,
// but it also lets clicks and keys arrive in mid-run, which is why the handlers check core::Busy.
void ReAdjust::ShowProgress(const std::string& text) {
    Label1(0).SetCaption(text);
    ui::DoRunEvents();
}

void ReAdjust::AdjustCust() {
    if (core::MsgBox("Proceed to Age and Re-Adjust Customer Balances?", ui::vbYesNo) != ui::vbYes) return;
    // Emptied only after the Yes, so refusing leaves the earlier check list on view.
    List1(kCustomerList).Clear();
    // Must be raised before the run starts and lowered after it returns; while it is up, closing
    // the screen is refused and a second click on the button is ignored.
    core::Busy = 1;
    BalanceRunHooks hooks;
    hooks.progress = [this](const std::string& text) { ShowProgress(text); };
    hooks.checkLine = [this](const std::string& line) { List1(kCustomerList).AddItem(line); };
    // An empty code asks the run for all customers; otherwise only the chosen one is recomputed.
    const std::string code = chosenCustomer_.empty() ? std::string() : records::Customer.get(chosenCustomer_, "CODE");
    const std::string failure =
        RecomputeCustomerBalances(code, Check2(kLastMonth).Value() == ui::vbChecked, hooks);
    core::Busy = 0;
    if (!core::Slot(kCustomerSlot)) return; // the program has ended
    // The run reports by its return value: an empty string means success, anything else is the
    // message to show.
    core::MsgBox(failure.empty() ? "Operation Complete!" : failure);
}

// Follows the same steps as AdjustCust with the second list and the supplier slot, and passes on
// no code and no last-month choice.
void ReAdjust::AdjustSupp() {
    if (core::MsgBox("Proceed to Age and Re-Adjust Supplier Balances?", ui::vbYesNo) != ui::vbYes) return;
    List1(kSupplierList).Clear();
    core::Busy = 1;
    BalanceRunHooks hooks;
    hooks.progress = [this](const std::string& text) { ShowProgress(text); };
    hooks.checkLine = [this](const std::string& line) { List1(kSupplierList).AddItem(line); };
    const std::string failure = RecomputeSupplierBalances(hooks);
    core::Busy = 0;
    if (!core::Slot(kSupplierSlot)) return;
    core::MsgBox(failure.empty() ? "Operation Complete!" : failure);
}

} // namespace supervisor

namespace supervisor {

void ReAdjust::AdjustProdStat() {
    if (core::MsgBox("Proceed to Re-Adjust Product Status File?", ui::vbYesNo) != ui::vbYes) return;
    core::Busy = 1;
    ui::SetMousePointer(ui::vbHourglass);
    // The label decides, not the box: a typed code that was not found leaves the label empty, and
    // the run then gets an empty code. A found one is padded to nine again, in the form the lookup
    // used.
    const std::string chosen =
        Label1(8).Caption().empty() ? std::string() : core::PadRight(core::UpperCase(Text1(kProductBox).Text()), 9);
    // Combines the two stock-on-order boxes into the single value that tells the run which parts
    // to rebuild.
    const ProductStatusParts parts = ProductStatusPartsOf(Check2(kStockOnOrder).Value() == ui::vbChecked,
                                                          Check2(kOnlyStockOnOrder).Value() == ui::vbChecked);
    RebuildProductStatus(chosen, core::ParseInt(Text1(kDaysBox).Text()), parts,
                         [this](const std::string& text) { ShowProgress(text); });
    ui::SetMousePointer(ui::vbDefault);
    core::Busy = 0;
    // Tests the customer slot because the screen keeps that table open throughout, whereas the
    // product slot is normally empty here.
    if (!core::Slot(kCustomerSlot)) return;
    core::MsgBox("Operation Complete!");
}

} // namespace supervisor

namespace supervisor {

// Rebuilds the ledger as of the system date and reads none of the screen's other choices. Busy and
// the hourglass are set before the run and reset in reverse order after it, ahead of the slot
// test, so they are restored on either way out.
void ReAdjust::AdjustGL() {
    core::Busy = 1;
    ui::SetMousePointer(ui::vbHourglass);
    RebuildLedger(core::SystemDate(), [this](const std::string& text) { ShowProgress(text); });
    ui::SetMousePointer(ui::vbDefault);
    core::Busy = 0;
    if (!core::Slot(kCustomerSlot)) return;
    core::MsgBox("Operation Complete!");
}

} // namespace supervisor
