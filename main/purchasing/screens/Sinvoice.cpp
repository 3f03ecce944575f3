/*
 * Runs the supplier invoice screen, where lines come from a stored invoice, an outstanding order
 * or the two line editors. Whatever the source, they pass through the shared core::ProductLines
 * and core::ServiceLines arrays, are shown from there, and are gathered from there by
 * Command4_Click for SaveSupplierInvoice. LoadedOrderRow records whether a stored invoice is on
 * screen and decides whether the order list may be refilled. The supplier box, its searches and
 * its type-ahead list are left to entry_, which calls back into SupplierLeft.
 */
#include "Sinvoice.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <utility>

#include "core/answers.h"
#include "core/dates.h"
#include "core/formats.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/screens/editor_rows.h"
#include "core/screens/picklists/pick_lists.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "document_screen.h"
#include "main/purchasing/invoice_lines.h"
#include "main/purchasing/invoice_save.h"
#include "main/purchasing/order_lines.h"
#include "main/purchasing/order_save.h"
#include "main/purchasing/purchasing_slots.h"
#include "order_lookups.h"
#include "platform/table/table.h"
#include "platform/ui/app.h"
#include "platform/ui/vb.h"
#include "records/product.h"
#include "records/sinvoice.h"
#include "records/sinvprod.h"
#include "records/sinvserv.h"
#include "records/sordprod.h"
#include "records/sordserv.h"
#include "records/supplier.h"

namespace purchasing {
namespace {

constexpr int kNumberBox = 0;
constexpr int kSupplierBox = 1;
constexpr int kDateBox = 2;
constexpr int kDetailBox = 3;
constexpr int kUnfinishedCheck = 0;
constexpr int kOrderCompleteCheck = 1;
constexpr int kInvoiceCompletedCheck = 2;
constexpr int kPendingCheck = 3;
constexpr int kProductList = 0;
constexpr int kServiceList = 1;
constexpr int kOutstandingList = 2;
constexpr int kUnfinishedList = 3;
constexpr int kDueDateLabel = 1;
constexpr int kPickedUnfinishedLabel = 33;
constexpr int kPickListCaller = 3;
constexpr int kCaptionBase = 100;

using records::Mid;

// The description of a product code, blank when there is no such product.
std::string DescriptionOf(const std::string& code) {
    // A find that returns 0 has put the product in core::RecordBuffer, replacing what was there.
    // Callers must therefore hold their own record in a separate string before asking for a
    // description, as SinvThere and TakeOrder do.
    if (core::Trim(code).empty() || core::FindRecord(code, kProductSlot) != 0) return std::string();
    return records::Product.get(core::RecordBuffer, "DESCRIPTIN");
}

} // namespace

// entry_ receives the address of pickListOff_, so it can see the flag that Form_KeyDown raises
// around a search without being told. Its last argument is how control returns to SupplierLeft.
Sinvoice::Sinvoice()
    : ui::Form("Sinvoice"),
      entry_(*this, {"SinvProd", "SinvServ", "Sinvoice.hlp", kPickListCaller, &pickListOff_}, Text1, Label1, List1,
             List2, Command1, Command2, Command5, [this] { SupplierLeft(); }) {
    SetCaption("Supplier Invoice    <F1>=Help   <F3>=Supplier Search");
    KeyPreview = true;
    Text1.Add(kNumberBox).SetMaxLength(8);
    Text1.Add(kSupplierBox).SetMaxLength(10);
    Text1.Add(kDateBox).SetMaxLength(10);
    Text1.Add(kDetailBox).SetMaxLength(31);
    Text1(kNumberBox).SetToolTipText("Enter Invoice Number first");
    const char* checks[] = {"No Invoice Number  Unfinished.. Goods Only", "Mark selected Order as complete",
                            "Mark selected invoice as completed", "Mark Products as Pending"};
    for (int i = 0; i < 4; ++i)
        Check1.Add(i).SetCaption(checks[i]);
    Check1(kUnfinishedCheck).SetToolTipText("Where Goods received without an invoice... Leave Invoice # blank");
    // Each indexed control is added before the layout code below asks for its widget.
    for (int i : {kProductList, kServiceList, kOutstandingList, kUnfinishedList})
        List1.Add(i);
    for (int i : {kDueDateLabel, kPickedUnfinishedLabel})
        Label1.Add(i);
    for (int i : kSupplierLabels)
        Label1.Add(i);
    for (int i : kTotalLabels)
        Label1.Add(i);
    // Plain captions take their label index from this running number, in the order they are
    // created, so inserting one shifts the index of those created after it.
    int nextCaption = kCaptionBase;
    auto caption = [&](const char* text) { return core::AddCaption(Label1, nextCaption++, text); };
    for (int i : {kProductList, kServiceList, kOutstandingList, kUnfinishedList})
        List1(i).SetFontName("Courier New");
    // List widths are measured in characters of the fixed-pitch font, so the font has to be set
    // first. If a digit is 8 pixels wide, the product list gets at least 90 * 8 = 720 pixels.
    const QFontMetrics fixed(List1(kProductList).widget()->font());
    const int charWidth = fixed.horizontalAdvance('0');
    List1(kProductList).widget()->setMinimumWidth(charWidth * 90);
    List1(kOutstandingList).widget()->setMinimumWidth(charWidth * 56);
    List1(kUnfinishedList).widget()->setMinimumWidth(charWidth * 42);

    auto* entry = new QGridLayout;
    entry->setHorizontalSpacing(8);
    entry->addWidget(caption("If there is an invoice number then  enter it  FIRST."), 0, 0, 1, 3);
    entry->addWidget(caption("Invoice No."), 1, 0);
    entry->addWidget(Text1(kNumberBox).widget(), 1, 1);
    entry->addWidget(Check1(kUnfinishedCheck).widget(), 1, 2);
    entry->addWidget(caption("Supplier"), 2, 0);
    entry->addWidget(Text1(kSupplierBox).widget(), 2, 1);
    entry->addWidget(Label1(kNameLabel).widget(), 2, 2);
    entry->addWidget(caption("Date"), 3, 0);
    entry->addWidget(Text1(kDateBox).widget(), 3, 1);
    auto* due = new QHBoxLayout;
    // Apart from the order's date it names, as the grid keeps its captions from their boxes.
    due->setSpacing(entry->horizontalSpacing());
    due->addWidget(caption("Due Date"));
    due->addWidget(Label1(kDueDateLabel).widget(), 1);
    entry->addLayout(due, 3, 2);
    entry->addWidget(caption("Detail"), 4, 0);
    entry->addWidget(Text1(kDetailBox).widget(), 4, 1, 1, 2);
    entry->setColumnStretch(2, 1);
    QVBoxLayout* page = DocumentPage(*this, entry, Label1, nextCaption);

    // The stretch factors share spare width 3 : 2 : 2 between outstanding orders, unfinished
    // invoices and totals.
    auto* middle = new QHBoxLayout;
    auto* outstanding = new QVBoxLayout;
    outstanding->addWidget(caption("Outstanding  Orders   ** Click TWICE **"));
    outstanding->addWidget(List1(kOutstandingList).widget(), 1);
    outstanding->addWidget(Check1(kOrderCompleteCheck).widget());
    middle->addLayout(outstanding, 3);
    auto* unfinished = new QVBoxLayout;
    unfinished->addWidget(caption("Unfinished .. Goods Received without a Supplier Invoice Number "));
    auto* heading = caption("Invoice#   Date       Order #     Total ");
    Label1(kCaptionBase + 7).SetFontName("Courier New");
    unfinished->addWidget(heading);
    unfinished->addWidget(List1(kUnfinishedList).widget(), 1);
    auto* picked = new QHBoxLayout;
    picked->addWidget(caption("Invoice No."));
    picked->addWidget(Label1(kPickedUnfinishedLabel).widget(), 1);
    unfinished->addLayout(picked);
    unfinished->addWidget(Check1(kInvoiceCompletedCheck).widget());
    middle->addLayout(unfinished, 2);
    QGridLayout* totals = TotalsGrid(Label1, nextCaption, "Invoice Total");
    totals->addWidget(Check1(kPendingCheck).widget(), 4, 0, 1, 3);
    totals->setRowStretch(5, 1);
    middle->addLayout(totals, 2);
    page->addLayout(middle, 1);

    AddLineLists(page, Command1, Command2, Label1, List1(kProductList), List1(kServiceList));
    auto* buttons = new QHBoxLayout;
    Command3.SetCaption("Put Pending Products into Current Stock");
    Command3.SetToolTipText("Will change the status of products on the invoice chosen to current stock");
    Command4.SetCaption("Sa&ve");
    Command5.SetCaption("E&xit");
    Command5.SetCancel(true);
    buttons->addWidget(Command3.widget());
    buttons->addStretch(1);
    buttons->addWidget(Command4.widget());
    buttons->addWidget(Command5.widget());
    page->addLayout(buttons);
    core::PrepareTypeAheadList(List2);

    Command3.On().Click = [this](int) { Command3_Click(); };
    Command4.On().Click = [this](int) { Command4_Click(); };
    List1.On().Click = [this](int Index) {
        // SinvThere selects a row itself while loading an invoice. Without this guard, a click
        // raised by that selection would run TakeOrder and replace the invoice's lines with the
        // order's.
        if (selectingRow_) return;
        const int row = List1(Index).ListIndex();
        if (row < 0) return;
        if (Index == kOutstandingList) TakeOrder(row);
        if (Index == kUnfinishedList) PickUnfinished(row);
    };
    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
}

void Sinvoice::Form_Load() {
    core::ResetDocumentState();
    pickListOff_ = 0;
    LoadedOrderRow = 0;
    StartPurchaseDocument(*this);
    // The tables must be open before the order list is filled from them, so a failed opening ends
    // the load here with the list unfilled.
    if (!OpenSupplierInvoiceTables()) return;
    IncompleteOrders("");
    TakenProductCount = 0;
    TakenServiceCount = 0;
    PickListState = 0;
}

void Sinvoice::Form_Unload(int&) {
    ClosePurchaseDocument(List2);
}

void Sinvoice::IncompleteOrders(const std::string& code) {
    ListOutstandingOrders(List1(kOutstandingList), code, kInvoiceSorderSlot, kInvoiceSorderSlot,
                          kInvoiceOrderNumberTagSlot);
}

// Fills the unfinished list for the supplier held in core::MasterRecord, which must be set
// beforehand. The seek goes to the supplier's code followed by "1", and the walk ends at the first
// record of another supplier.
void Sinvoice::UnfinishedInv() {
    const std::string code = records::Supplier.get(core::MasterRecord, "CODE");
    core::SelectTag(kSinvoiceSlot, kSinvoiceSlot);
    ui::ListBox& list = List1(kUnfinishedList);
    list.Clear();
    table::Data4* invoices = core::Slot(kSinvoiceSlot);
    const records::Layout& s = records::Sinvoice;
    // With no invoice table the loop starts at end of file and the list stays empty.
    for (int rc = invoices ? table::d4seek(invoices, code + "1") : table::r4eof; core::Positioned(rc);
         rc = table::d4skip(invoices, 1)) {
        const std::string invoice = core::GetRecord(kSinvoiceSlot);
        if (s.get(invoice, "SUPPCODE") != code) break;
        // The invoice number must stay first in the row, because PickUnfinished cuts it back out
        // of the first 8 characters. The amount includes GST: a TOTALEX of 100.00 with a GST of
        // 10.00 shows as 110.00.
        list.AddItem(s.get(invoice, "INVNUM") + " " + core::DateToDisplay(s.get(invoice, "DATE")) + " " +
                     s.get(invoice, "ORDNUM") +
                     core::FormatMoney(core::NumericValue(s.get(invoice, "TOTALEX")) +
                                           core::NumericValue(s.get(invoice, "GST")),
                                       12));
    }
}

void Sinvoice::ShwCustSI() {
    ShowSupplier(Label1, core::MasterRecord);
}

void Sinvoice::ShwProdsSI() {
    ShowProductLines(List1(kProductList), Label1);
}

void Sinvoice::ShwServsSI() {
    ShowServiceLines(List1(kServiceList), Label1);
}

void Sinvoice::GetSinvTots() {
    ShowLineTotals(Label1);
}

// Starts the document afresh for the number just left. The number is first put into its key form,
// then the date, lines and totals of the previous document are cleared so that none of them remain
// when the new number finds nothing.
void Sinvoice::InvoiceNumberLeft() {
    List1(kOutstandingList).SetEnabled(true);
    Text1(kNumberBox).SetText(InvoiceNumberKey(Text1(kNumberBox).Text()));
    core::DocumentDate.clear();
    EmptyLineArrays();
    for (int label : {kDueDateLabel, kAddressLabel, kOnOrderLabel})
        Label1(label).SetCaption("");
    for (int label : kTotalLabels)
        Label1(label).SetCaption("");
    List1(kProductList).Clear();
    List1(kServiceList).Clear();
    if (!core::Trim(Text1(kNumberBox).Text()).empty()) {
        SinvThere(false);
        // SinvThere leaves a nonzero value for any invoice it found, even one whose order is not
        // in the list. The list is then locked and the supplier box passed over, since the
        // supplier came with the invoice.
        if (LoadedOrderRow != 0) {
            List1(kOutstandingList).SetEnabled(false);
            Text1(kDateBox).SetFocus();
        }
    }
    if (LoadedOrderRow == 0) IncompleteOrders("");
}

// Loads a stored invoice by the typed number or by the picked unfinished one. LoadedOrderRow tells
// the outcome: 0 when no invoice was found, -1 when it was found but its order is not listed,
// otherwise the list row plus one.
void Sinvoice::SinvThere(bool fromUnfinished) {
    if (!fromUnfinished) core::MasterRecord.clear();
    Label1(kCodeLabel).SetCaption("");
    LoadedOrderRow = 0;
    const std::string number =
        fromUnfinished ? Label1(kPickedUnfinishedLabel).Caption() : Text1(kNumberBox).Text();
    core::SelectTag(kSinvoiceSlot, kSinvoiceNumberTagSlot);
    const bool found = core::FindRecord(InvoiceNumberKey(number), kSinvoiceSlot) == 0;
    if (!found) return;
    // Copied because the product lookups further down reuse core::RecordBuffer, while fields of
    // the invoice are still needed.
    const std::string invoice = core::RecordBuffer;
    const records::Layout& s = records::Sinvoice;

    entry_.ShowStoredSupplier(s.get(invoice, "SUPPCODE"), s.get(invoice, "DATE"));
    PickListState = 0;
    // The date shown is the invoice's: it holds until the date box is changed.
    core::DocumentDate = s.get(invoice, "DATE");

    ui::ListBox& orders = List1(kOutstandingList);
    LoadedOrderRow = -1;
    // Raised across both SetListIndex calls so that the Click handler ignores them, and lowered
    // once the search is over.
    selectingRow_ = true;
    orders.SetListIndex(-1);
    for (int i = 0; i < orders.ListCount(); ++i) {
        if (orders.List(i).substr(0, 8) != s.get(invoice, "ORDNUM")) continue;
        // Rows count from 0, so the order in row 2 is kept as 3, and 0 stays free to mean that no
        // invoice is loaded.
        LoadedOrderRow = i + 1;
        orders.SetListIndex(i);
        Label1(kDueDateLabel).SetCaption(core::DateToDisplay(Mid(orders.List(i), 47, 8)));
        break;
    }
    selectingRow_ = false;
    // Taking another order now would overwrite the lines of the loaded invoice, so the list stays
    // locked until the number box is left again or the screen is reset.
    orders.SetEnabled(false);

    Text1(kDetailBox).SetText(core::Trim(s.get(invoice, "DETAIL")));
    Check1(kPendingCheck).SetValue(s.get(invoice, "PENDING") == "P" ? ui::vbChecked : ui::vbUnchecked);

    // The loops below write by index, so the arrays must already have their places, and lines of
    // an earlier document must be gone.
    EmptyLineArrays();
    const std::string key = s.get(invoice, "INVNUM");
    size_t next = 0;
    table::Data4* lines = core::Slot(kSinvProdSlot);
    for (int rc = table::d4seek(lines, key); core::Positioned(rc); rc = table::d4skip(lines, 1)) {
        const std::string record = core::GetRecord(kSinvProdSlot);
        // The walk ends at the first line of another invoice or when only the last place is left,
        // which stays empty. With 100 places, indexes 0 to 98 are filled and a hundredth line is
        // not loaded.
        if (records::SinvProd.get(record, "INVNUM") != key || next + 1 >= core::kProductLinePlaces) break;
        // The same text goes into the scratch array, so that it starts out equal to the line
        // array.
        core::ProductLines[next] = core::LineScratchB[next] =
            InvoiceProductLine(record, DescriptionOf(records::SinvProd.get(record, "PRODCODE")));
        ++next;
    }
    ShwProdsSI();
    next = 0;
    lines = core::Slot(kSinvServSlot);
    for (int rc = table::d4seek(lines, key); core::Positioned(rc); rc = table::d4skip(lines, 1)) {
        const std::string record = core::GetRecord(kSinvServSlot);
        if (records::SinvServ.get(record, "INVNUM") != key || next + 1 >= core::kServiceLinePlaces) break;
        core::ServiceLines[next] = core::LineScratchC[next] = InvoiceServiceLine(record);
        ++next;
    }
    ShwServsSI();
}

// Refreshes the lists once entry_ has settled which supplier the box names. An unknown supplier
// brings back the orders of all suppliers, and a known one narrows both lists to its own. With an
// invoice loaded and its supplier found the lists are left alone, since refilling them would lose
// the selected order row.
void Sinvoice::SupplierLeft() {
    entry_.LeaveSupplierBox([this](bool found) {
        if (!found) {
            IncompleteOrders("");
        } else if (LoadedOrderRow == 0) {
            IncompleteOrders(records::Supplier.get(core::MasterRecord, "CODE"));
            UnfinishedInv();
        }
        core::SelectTag(kSupplierSlot, kCodeTagSlot);
    });
}

// Starts an invoice from an outstanding order: supplier, today's date, and the order's lines that
// are still undelivered. The row text is the only input, so the positions read from it must match
// what ListOutstandingOrders writes.
void Sinvoice::TakeOrder(int row) {
    ui::SetMousePointer(ui::vbHourglass);
    const std::string order = List1(kOutstandingList).List(row);
    Label1(kDueDateLabel).SetCaption(core::DateToDisplay(Mid(order, 47, 8)));
    // The supplier is sought through the search-key tag, and the code tag is selected again
    // straight afterwards for later lookups. core::MasterRecord has to be filled before ShwCustSI,
    // which draws from it.
    core::SelectTag(kSupplierSlot, kSearchKeyTagSlot);
    core::FindRecord(Mid(order, 10, 10), kSupplierSlot);
    core::MasterRecord = core::RecordBuffer;
    core::SelectTag(kSupplierSlot, kCodeTagSlot);
    ShwCustSI();
    // The state is held at 3 while code fills the boxes and returns to 0 afterwards; keep the two
    // assignments paired.
    PickListState = 3;
    Text1(kSupplierBox).SetText(Mid(order, 10, 10));
    core::DocumentDate = core::Today;
    Text1(kDateBox).SetText(core::DateToDisplay(core::Today));
    PickListState = 0;

    const std::string number = order.substr(0, 8);
    core::ProductLines.assign(core::kProductLinePlaces, std::string());
    core::ServiceLines.assign(core::kServiceLinePlaces, std::string());
    size_t next = 0;
    table::Data4* lines = core::Slot(kInvoiceSordProdSlot);
    for (int rc = table::d4seek(lines, number); core::Positioned(rc); rc = table::d4skip(lines, 1)) {
        const std::string record = core::GetRecord(kInvoiceSordProdSlot);
        if (records::SordProd.get(record, "ORDNUM") != number || next + 1 >= core::kProductLinePlaces) break;
        // A line with a delivery date has already been received and must not be invoiced again
        // from here. It is skipped without using a place, so an order of five lines with two dated
        // gives three lines and a TakenProductCount of 3.
        if (!core::Trim(records::SordProd.get(record, "DELIVDATE")).empty()) continue;
        core::ProductLines[next++] = OrderProductLine(record, DescriptionOf(records::SordProd.get(record, "PRODCODE")));
    }
    // Remembered for the save, which is told how many of the lines came from the order; lines
    // added in the editor afterwards do not change it.
    TakenProductCount = static_cast<int>(next);
    ShwProdsSI();
    next = 0;
    lines = core::Slot(kInvoiceSordServSlot);
    for (int rc = table::d4seek(lines, number); core::Positioned(rc); rc = table::d4skip(lines, 1)) {
        const std::string record = core::GetRecord(kInvoiceSordServSlot);
        if (records::SordServ.get(record, "ORDNUM") != number || next + 1 >= core::kServiceLinePlaces) break;
        if (!core::Trim(records::SordServ.get(record, "DELIVDATE")).empty()) continue;
        core::ServiceLines[next++] = OrderServiceLine(record);
    }
    TakenServiceCount = static_cast<int>(next);
    ShwServsSI();
    ui::SetMousePointer(ui::vbDefault);
}

// The label must be set before SinvThere runs, because that is where it reads the number. Picking
// a row also ticks the box that marks the invoice as completed, which the user can still clear
// before saving.
void Sinvoice::PickUnfinished(int row) {
    Label1(kPickedUnfinishedLabel).SetCaption(List1(kUnfinishedList).List(row).substr(0, 8));
    Check1(kUnfinishedCheck).SetValue(ui::vbUnchecked);
    Check1(kInvoiceCompletedCheck).SetValue(ui::vbChecked);
    SinvThere(true);
}

void Sinvoice::Text1_GotFocus(int Index) {
    PickListState = 3;
    // Trimmed before selecting, so the selection covers the text without its padding.
    Text1(Index).SetText(core::Trim(Text1(Index).Text()));
    PickListState = 0;
    Text1(Index).SelectAll();
}

void Sinvoice::Text1_LostFocus(int Index) {
    switch (Index) {
    // The number box has its own path because leaving it can load or clear a whole document; the
    // other boxes are handled by entry_.
    case kNumberBox:
        InvoiceNumberLeft();
        break;
    default:
        entry_.BoxLeft(Index);
        break;
    }
}

// Copies the screen into a plain entry, so the save works from values and not from controls. The
// supplier code is read from the label that shows the supplier, not from what was typed in the
// box.
void Sinvoice::Command4_Click() {
    SupplierInvoiceEntry e;
    e.numberBox = Text1(kNumberBox).Text();
    e.supplierCode = Label1(kCodeLabel).Caption();
    e.documentDate = core::DocumentDate;
    e.detail = Text1(kDetailBox).Text();
    e.totalEx = Label1(kDocumentExLabel).Caption();
    e.totalInc = Label1(kDocumentIncLabel).Caption();
    e.unfinished = Check1(kUnfinishedCheck).Value() == ui::vbChecked;
    e.completeOrder = Check1(kOrderCompleteCheck).Value() == ui::vbChecked;
    e.completeUnfinished = Check1(kInvoiceCompletedCheck).Value() == ui::vbChecked;
    e.pending = Check1(kPendingCheck).Value() == ui::vbChecked;
    const int row = List1(kOutstandingList).ListIndex();
    // With no row selected, selectedOrder keeps its initial value.
    if (row >= 0) e.selectedOrder = List1(kOutstandingList).List(row).substr(0, 8);
    e.pickedUnfinished = Label1(kPickedUnfinishedLabel).Caption();
    e.takenProductCount = TakenProductCount;
    e.takenServiceCount = TakenServiceCount;
    e.productLines = LinesOf(core::ProductLines);
    e.serviceLines = LinesOf(core::ServiceLines);
    const SupplierInvoiceResult result = SaveSupplierInvoice(e, core::ScreenAnswers());
    // The number box is updated whatever the outcome, but the screen is emptied only when the save
    // reports done. After a refusal the user keeps the entry and can correct it.
    Text1(kNumberBox).SetText(result.numberBox);
    if (!result.message.empty()) core::MsgBox(result.message);
    if (result.done) ResetScreen();
}

// Returns the screen to its starting state after a save. The arrays and counts are emptied along
// with the controls, because the next save reads them and would otherwise carry over lines of this
// invoice.
void Sinvoice::ResetScreen() {
    EmptyLineArrays();
    TakenProductCount = 0;
    TakenServiceCount = 0;
    LoadedOrderRow = 0;
    List1(kOutstandingList).SetEnabled(true);
    entry_.ClearSupplierAndLines();
    for (int label : {kDueDateLabel, kPickedUnfinishedLabel})
        Label1(label).SetCaption("");
    for (int list : {kOutstandingList, kUnfinishedList})
        List1(list).Clear();
    for (int check : {kUnfinishedCheck, kOrderCompleteCheck, kInvoiceCompletedCheck, kPendingCheck})
        Check1(check).SetValue(ui::vbUnchecked);
    PickListState = 3;
    for (int box : {kNumberBox, kSupplierBox, kDateBox, kDetailBox})
        Text1(box).SetText("");
    PickListState = 0;
    core::MasterRecord.clear();
    core::DocumentDate.clear();
    // Refilled after the lists were cleared and LoadedOrderRow was set to 0, so the outstanding
    // orders of all suppliers are offered again.
    IncompleteOrders("");
    Text1(kNumberBox).SetFocus();
}

void Sinvoice::Command3_Click() {
    bool moved = false;
    // MovePendingStock reports through moved whether stock changed, separately from its message.
    // The pending tick is removed only on a real move, while a message is shown in either case.
    const std::string message = MovePendingStock(Text1(kNumberBox).Text(), moved);
    if (moved) Check1(kPendingCheck).SetValue(ui::vbUnchecked);
    if (!message.empty()) core::MsgBox(message);
}

// Escape is dealt with first and ends the handler. F3 and F4 set KeyCode to 0 so the key is not
// handled further, and raise pickListOff_ for as long as the search runs; other keys go to entry_.
void Sinvoice::Form_KeyDown(int& KeyCode, int) {
    if (core::CloseOnEscape(KeyCode, *this)) return;
    switch (KeyCode) {
    case ui::vbKeyF3:
        KeyCode = 0;
        pickListOff_ = 1;
        entry_.SearchSupplier();
        PickListState = 0;
        break;
    case ui::vbKeyF4:
        KeyCode = 0;
        pickListOff_ = 1;
        LookUpProduct(true);
        break;
    default:
        entry_.Key(KeyCode);
        break;
    }
    // Lowered after the switch so that each of its branches ends with the flag off.
    pickListOff_ = 0;
}

} // namespace purchasing
