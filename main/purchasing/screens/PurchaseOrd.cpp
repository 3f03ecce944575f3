/*
 * Enters, changes and deletes purchase orders. Leaving the order number box decides the mode: zero
 * or blank starts a new order, any other number is loaded by OrderThere. The open lines of an
 * order live in core::ProductLines and core::ServiceLines, where the line editors change them,
 * with the state as loaded kept beside them in LineScratchB and LineScratchC. Command4_Click hands
 * both sets to SavePurchaseOrder, and after a successful save or delete AfterWrite empties
 * everything for the next order. Supplier, date and line handling common to such documents sits in
 * entry_.
 */
#include "PurchaseOrd.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>
#include <vector>

#include "core/answers.h"
#include "core/dates.h"
#include "core/document_counters.h"
#include "core/formats.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/screens/editor_rows.h"
#include "core/screens/picklists/pick_lists.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "document_screen.h"
#include "main/purchasing/order_lines.h"
#include "main/purchasing/order_save.h"
#include "main/purchasing/purchasing_slots.h"
#include "platform/table/table.h"
#include "platform/ui/vb.h"
#include "records/delivery_instructions.h"
#include "records/product.h"
#include "records/sorder.h"
#include "records/sordprod.h"
#include "records/sordserv.h"
#include "records/supplier.h"

namespace purchasing {
namespace {

constexpr int kOrderBox = 0;
constexpr int kSupplierBox = 1;
constexpr int kDateBox = 2;
constexpr int kDueBox = 3;
constexpr int kDeliveryCombo = 2;
constexpr int kProductList = 0;
constexpr int kServiceList = 1;
constexpr int kOutstandingList = 2;
constexpr int kPickListCaller = 2;
// Plain captions are numbered from here upwards, clear of the labels that the code addresses by
// number.
constexpr int kCaptionBase = 100;
// Labels: next number, supplier name, code, address, phones, balance, value on order, the two
// line totals and the totals block.
constexpr int kNextNumber = 3;
constexpr int kOrderCounterShown = 4; // number.dat's purchase order counter
constexpr int kName = kNameLabel;
constexpr int kCode = kCodeLabel;
constexpr int kProductsTotal = kProductsTotalLabel;
constexpr int kServicesTotal = kServicesTotalLabel;
constexpr int kOrderInc = kDocumentIncLabel;

using records::Mid;

// Puts every open line of a loaded order into a line array and into its copy as loaded, with
// empty places behind the last. An order can hold more open lines than the editors add (the
// import appends product lines without a limit); a save compares all those stored with all
// those loaded, so none may be left out.
void TakeLoadedLines(std::vector<std::string> loaded, std::vector<std::string>& lines,
                     std::vector<std::string>& asLoaded, size_t places) {
    // At least one empty place always follows the last line. If places were 20, 4 loaded lines
    // would give 20 places and 25 would give 26.
    loaded.resize(std::max(places, loaded.size() + 1));
    // The copy has to come before the move, which leaves loaded without its contents.
    lines = loaded;
    asLoaded = std::move(loaded);
}

// One table to open: its name, the slot it goes into, and the tag, which Form_Load puts into the
// tag slot of the same number.
struct Opened {
    const char* name;
    int slot;
    const char* tag;
};
constexpr Opened kTables[] = {
    {"Supplier", kSupplierSlot, "Code"}, {"Product", kProductSlot, "CODE"}, {"Prodgrp", kProdGrpSlot, "GroupNum"},
    {"Sorder", kSorderSlot, "ORDERNUM"}, {"servdes", kServDesSlot, "DESC"}, {"Sordprod", kSordProdSlot, "ORDNUM"},
    {"Sordserv", kSordServSlot, "ORDNUM"}, {"DelivIns", kDelivInsSlot, "DESC"},
    {"SDeliv", kSupplierDeliverySlot, "CODE"}, {"genled", kGenledSlot, "CODE"}, {"prodmore", kProdmoreSlot, "CODE"},
};

} // namespace

PurchaseOrd::PurchaseOrd()
    : ui::Form("PurchaseOrd"),
      entry_(*this, {"OrdProds", "OrdServs", "Porder.hlp", kPickListCaller, nullptr}, Text1, Label1, List1,
             List2, Command1, Command2, Command5, [this] { SupplierLeft(); }) {
    SetCaption("Purchase Orders    <F3> Supplier     <F4> Product");
    KeyPreview = true;
    Text1.Add(kOrderBox).SetMaxLength(8);
    Text1.Add(kSupplierBox).SetMaxLength(10);
    Text1.Add(kDateBox).SetMaxLength(10);
    Text1.Add(kDueBox).SetMaxLength(10);
    Combo1.Add(kDeliveryCombo);
    for (int i : {kProductList, kServiceList, kOutstandingList})
        List1.Add(i);
    for (int i : {1, kNextNumber})
        Label1.Add(i);
    for (int i : kSupplierLabels)
        Label1.Add(i);
    for (int i : kTotalLabels)
        Label1.Add(i);
    Label1(1).SetCaption("Leave blank for new Order");
    int nextCaption = kCaptionBase;
    auto caption = [&](const char* text) { return core::AddCaption(Label1, nextCaption++, text); };
    for (ui::Control* c : std::initializer_list<ui::Control*>{&List1(kProductList), &List1(kServiceList),
                                                              &List1(kOutstandingList)})
        c->SetFontName("Courier New");
    // Minimum widths are worked out from the fixed-pitch font set just above, so they are counted
    // in characters of a line.
    const QFontMetrics fixed(List1(kProductList).widget()->font());
    const int charWidth = fixed.horizontalAdvance('0');
    List1(kProductList).widget()->setMinimumWidth(charWidth * 80);
    List1(kOutstandingList).widget()->setMinimumWidth(charWidth * 56);
    Combo1(kDeliveryCombo).widget()->setMinimumWidth(charWidth * 56);

    auto* entry = new QGridLayout;
    entry->setHorizontalSpacing(8);
    entry->addWidget(caption("Order No."), 0, 0);
    entry->addWidget(Text1(kOrderBox).widget(), 0, 1);
    entry->addWidget(Label1(1).widget(), 0, 2);
    entry->addWidget(caption("Next Order Number"), 1, 0);
    entry->addWidget(Label1(kNextNumber).widget(), 1, 1);
    entry->addWidget(caption("Supplier"), 2, 0);
    entry->addWidget(Text1(kSupplierBox).widget(), 2, 1);
    entry->addWidget(Label1(kName).widget(), 2, 2);
    entry->addWidget(caption("Date"), 3, 0);
    entry->addWidget(Text1(kDateBox).widget(), 3, 1);
    entry->addWidget(caption("Due Date"), 4, 0);
    entry->addWidget(Text1(kDueBox).widget(), 4, 1);
    entry->addWidget(caption("Delivery Instructions"), 5, 0);
    entry->addWidget(Combo1(kDeliveryCombo).widget(), 5, 1, 1, 2);
    QVBoxLayout* page = DocumentPage(*this, entry, Label1, nextCaption);

    auto* middle = new QHBoxLayout;
    auto* outstanding = new QVBoxLayout;
    outstanding->addWidget(caption("Outstanding  Orders "));
    outstanding->addWidget(List1(kOutstandingList).widget(), 1);
    middle->addLayout(outstanding, 2);
    QGridLayout* totals = TotalsGrid(Label1, nextCaption, "Order Total");
    totals->setRowStretch(4, 1);
    middle->addLayout(totals, 1);
    page->addLayout(middle, 1);

    AddLineLists(page, Command1, Command2, Label1, List1(kProductList), List1(kServiceList));
    auto* buttons = new QHBoxLayout;
    Command4.SetCaption("Sa&ve");
    Command3.SetCaption("&Delete");
    Command5.SetCaption("E&xit");
    Command5.SetCancel(true);
    buttons->addStretch(1);
    for (ui::CommandButton* b : {&Command4, &Command3, &Command5})
        buttons->addWidget(b->widget());
    page->addLayout(buttons);
    core::PrepareTypeAheadList(List2);

    Command3.On().Click = [this](int) { Command3_Click(); };
    Command4.On().Click = [this](int) { Command4_Click(); };
    List1.On().Click = [this](int Index) {
        if (Index != kOutstandingList || List1(Index).ListIndex() < 0) return;
        // The outstanding list starts each row with the eight-character order number. Setting the
        // text does not load the order, so OrderNumberLeft is called as if the box had been left.
        Text1(kOrderBox).SetText(List1(Index).List(List1(Index).ListIndex()).substr(0, 8));
        OrderNumberLeft();
        Text1(kSupplierBox).SetFocus();
    };
    Combo1.On().KeyPress = [this](int, int& KeyAscii) { ui::MoveOnEnter(KeyAscii, &Command1); };
    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
}

void PurchaseOrd::Form_Load() {
    StartPurchaseDocument(*this);
    for (const Opened& t : kTables) {
        core::OpenTable(t.name, t.slot, t.tag, t.slot);
        // A table or tag that cannot be had ends the loading here, and the rest of the set-up is
        // not done.
        if (!core::Slot(t.slot)) return;
        // Supplier, Product and Sorder each take a second tag: suppliers are also found by search
        // key, products by group, and the outstanding orders are listed through FINDATE.
        if (t.slot == kSupplierSlot && !core::TakeTag(kSupplierSlot, "SEARCHKEY", kSearchKeyTagSlot)) return;
        if (t.slot == kProductSlot && !core::TakeTag(kProductSlot, "GROUP", kProductGroupTagSlot)) return;
        if (t.slot == kSorderSlot && !core::TakeTag(kSorderSlot, "FINDATE", kSorderFinDateTagSlot)) return;
    }
    // No document date yet: a new order gets one when it is dated, a stored one in OrderThere.
    core::DocumentDate.clear();
    IncompleteOrd("");
    ShowNextOrderNumber();
    PickListState = 0;
}

// A total of zero closes without a question. Otherwise any answer but Yes sets Cancel, which keeps
// the screen open.
void PurchaseOrd::Form_QueryUnload(int& Cancel, int) {
    if (core::NumericValue(Label1(kOrderInc).Caption()) == 0) return;
    if (core::MsgBox("Order total $" + Label1(kOrderInc).Caption() + ".  Are you sure you wish to Exit?",
                   ui::vbYesNo) != ui::vbYes)
        Cancel = 1;
}

void PurchaseOrd::Form_Unload(int&) {
    ClosePurchaseDocument(List2);
}

// Called with a supplier's code once one is found, and with an empty string whenever no supplier
// is chosen.
void PurchaseOrd::IncompleteOrd(const std::string& code) {
    ListOutstandingOrders(List1(kOutstandingList), code, kSorderSlot, kSorderFinDateTagSlot, kSorderSlot);
}

// With keep at 1 the order number stays and clearing starts at the supplier box; any other value
// empties all four boxes. State 3 stops the supplier box from opening its pick list as its text
// changes.
void PurchaseOrd::ClearInfo(int keep) {
    entry_.ClearSupplierAndLines();
    Combo1(kDeliveryCombo).SetText("");
    standardDelivery_.clear();
    PickListState = 3;
    for (int box = keep == 1 ? kSupplierBox : kOrderBox; box <= kDueBox; ++box)
        Text1(box).SetText("");
    PickListState = 0;
}

// Runs each time the order box is left and starts from a cleared screen, so lines changed but not
// saved are replaced by the stored ones. A number is padded before the search: 123 becomes
// 00000123, the form in which orders are keyed.
void PurchaseOrd::OrderNumberLeft() {
    PickListState = 3;
    Text1(kOrderBox).SetText(core::ZeroPad(Text1(kOrderBox).Text(), 8));
    PickListState = 0;
    ClearInfo(1);
    core::DocumentDate.clear();
    EmptyLineArrays();
    if (core::NumericValue(Text1(kOrderBox).Text()) != 0) {
        // A number that cannot be loaded sends the focus back to its box; the message has already
        // been shown by OrderThere.
        if (!OrderThere()) Text1(kOrderBox).SetFocus();
        return;
    }
    IncompleteOrd("");
    ShowNextOrderNumber();
}

void PurchaseOrd::ShowNextOrderNumber() {
    Label1(kNextNumber).SetCaption(core::NextNumber(kOrderCounterShown, 0));
}

// Loads the order in the order box and returns false, after a message, if it does not exist or is
// completed. A filled FINDATE marks a completed order. The header is shown first, then the open
// product lines and the open service lines are collected and totalled.
bool PurchaseOrd::OrderThere() {
    core::MasterRecord.clear();
    Label1(kCode).SetCaption("");
    const std::string number = Text1(kOrderBox).Text();
    core::SelectTag(kSorderSlot, kSorderSlot);
    std::string message;
    std::string header;
    if (core::FindRecord(number, kSorderSlot) != 0)
        message = "Order Not found!";
    else if (!core::Trim(records::Sorder.get(core::RecordBuffer, "FINDATE")).empty())
        message = "This order is completed!";
    if (!message.empty()) {
        core::MsgBox(message);
        core::MasterRecord = "x";
        return false;
    }
    // Kept as a copy, because the product look-ups further down put other records into
    // RecordBuffer.
    header = core::RecordBuffer;
    const records::Layout& o = records::Sorder;
    entry_.ShowStoredSupplier(o.get(header, "SUPPCODE"), o.get(header, "DATE"));
    // The stored order has its date: its lines may be edited at once, as a new order's once dated.
    if (!core::Trim(o.get(header, "DATE")).empty()) core::DocumentDate = o.get(header, "DATE");
    Text1(kDueBox).SetText(core::DateToDisplay(o.get(header, "DUEDATE")));
    Combo1(kDeliveryCombo).SetText(o.get(header, "DELIVINFO"));
    PickListState = 0;
    EmptyLineArrays();

    std::vector<std::string> loaded;
    table::Data4* lines = core::Slot(kSordProdSlot);
    // The seek lands on the first line of the order and the skips follow the ORDNUM tag, so the
    // lines of one order stand together and the first line with another number ends the loop.
    for (int rc = table::d4seek(lines, number); core::Positioned(rc); rc = table::d4skip(lines, 1)) {
        const std::string record = core::GetRecord(kSordProdSlot);
        if (records::SordProd.get(record, "ORDNUM") != number) break;
        // A line with a delivery date is no longer open. It is left out of both arrays, so the
        // save does not see it as changed or removed.
        if (!core::Trim(records::SordProd.get(record, "DELIVDATE")).empty()) continue;
        const std::string code = records::SordProd.get(record, "PRODCODE");
        std::string description;
        // A line with no code, or with a code no longer in the product table, is still loaded,
        // just without a description.
        if (!core::Trim(code).empty() && core::FindRecord(code, kProductSlot) == 0)
            description = records::Product.get(core::RecordBuffer, "DESCRIPTIN");
        loaded.push_back(OrderProductLine(record, description));
    }
    TakeLoadedLines(std::move(loaded), core::ProductLines, core::LineScratchB, core::kProductLinePlaces);
    ShwProdsPO();
    // The vector was moved from in the call above, so it is cleared to a known state before it
    // collects the service lines.
    loaded.clear();
    lines = core::Slot(kSordServSlot);
    for (int rc = table::d4seek(lines, number); core::Positioned(rc); rc = table::d4skip(lines, 1)) {
        const std::string record = core::GetRecord(kSordServSlot);
        if (records::SordServ.get(record, "ORDNUM") != number) break;
        if (core::Trim(records::SordServ.get(record, "DELIVDATE")).empty())
            loaded.push_back(OrderServiceLine(record));
    }
    TakeLoadedLines(std::move(loaded), core::ServiceLines, core::LineScratchC, core::kServiceLinePlaces);
    ShwServsPO();
    return true;
}

void PurchaseOrd::ShwProdsPO() {
    ShowProductLines(List1(kProductList), Label1);
}

void PurchaseOrd::ShwServsPO() {
    ShowServiceLines(List1(kServiceList), Label1);
}

void PurchaseOrd::GetOtotals() {
    ShowLineTotals(Label1);
}

void PurchaseOrd::SupplierLeft() {
    // Read before entry_ handles the box, which may change the label; the comparison below then
    // tells a newly chosen supplier from one merely confirmed.
    const std::string shownBefore = Label1(kCode).Caption();
    entry_.LeaveSupplierBox([this, &shownBefore](bool found) {
        if (!found) return;
        const std::string code = records::Supplier.get(core::MasterRecord, "CODE");
        IncompleteOrd(code);
        // The supplier's usual delivery instructions, where it has them, for a supplier newly
        // chosen; what the clerk typed or the order holds is never replaced.
        const std::string held = core::TrimRight(Combo1(kDeliveryCombo).Text());
        // Text equal to the last standard instructions does not count as the clerk's own, so
        // changing from one supplier to another replaces the first one's standard text. Anything
        // else in the combo stays. Trailing blanks are ignored because record fields are padded.
        const bool nothingOwn = core::Trim(held).empty() || held == core::TrimRight(standardDelivery_);
        if (code != shownBefore && nothingOwn && core::FindRecord(code, kSupplierDeliverySlot) == 0 &&
            records::Sdeliv.get(core::RecordBuffer, "SUPPCODE") == code) {
            standardDelivery_ = records::Sdeliv.get(core::RecordBuffer, "DESCRIPTN");
            Combo1(kDeliveryCombo).SetText(standardDelivery_);
        }
        // The delivery look-up may have replaced the buffer, so the supplier's record is put back
        // for whatever runs after this.
        core::RecordBuffer = core::MasterRecord;
    });
}

void PurchaseOrd::Text1_GotFocus(int Index) {
    if (Index == kSupplierBox) {
        // Trimming the text fires Change, and state 3 keeps that from opening the pick list before
        // anything is typed.
        PickListState = 3;
        Text1(Index).SetText(core::Trim(Text1(Index).Text()));
        PickListState = 0;
    }
    // ReportNumber stays at 1 while the due date box has the focus. Text1_LostFocus sets it back
    // to 0 only after ValidateDate has run, and that order has to be kept.
    if (Index == kDueBox) core::ReportNumber = 1;
    Text1(Index).SelectAll();
}

void PurchaseOrd::Text1_LostFocus(int Index) {
    switch (Index) {
    case kOrderBox:
        OrderNumberLeft();
        break;
    case kDueBox:
        Text1(kDueBox).SetText(core::ValidateDate(Text1(kDueBox).Text()));
        core::ReportNumber = 0;
        break;
    default:
        // The supplier and date boxes come here, as their handling is shared with other documents.
        entry_.BoxLeft(Index);
        break;
    }
}

// The next order number is read again at the end, because a new order that was just saved may have
// used the one shown.
void PurchaseOrd::AfterWrite() {
    EmptyLineArrays();
    ClearInfo(0);
    Text1(kOrderBox).SetFocus();
    IncompleteOrd("");
    ShowNextOrderNumber();
}

void PurchaseOrd::Command4_Click() {
    OrderEntry entry;
    entry.orderBox = Text1(kOrderBox).Text();
    // The code comes from the label, since the supplier box holds the search key. The date
    // likewise comes from core::DocumentDate rather than from the text in its box.
    entry.supplierCode = Label1(kCode).Caption();
    entry.documentDate = core::DocumentDate;
    entry.dueBox = Text1(kDueBox).Text();
    entry.delivery = Combo1(kDeliveryCombo).Text();
    entry.productLines = LinesOf(core::ProductLines);
    entry.serviceLines = LinesOf(core::ServiceLines);
    // The lines as loaded go along so that the save can compare them with what is stored now.
    entry.loadedProductLines = LinesOf(core::LineScratchB);
    entry.loadedServiceLines = LinesOf(core::LineScratchC);
    const OrderResult result = SavePurchaseOrder(entry);
    // Message and outcome are separate: a refused save shows its reason and leaves the entry on
    // the screen, while a completed one may have something to say too.
    if (!result.message.empty()) core::MsgBox(result.message);
    if (result.done) AfterWrite();
}

void PurchaseOrd::Command3_Click() {
    const OrderResult result = DeletePurchaseOrder(Text1(kOrderBox).Text(), core::ScreenAnswers());
    if (!result.message.empty()) core::MsgBox(result.message);
    if (result.done) AfterWrite();
}

void PurchaseOrd::Form_KeyDown(int& KeyCode, int) {
    switch (KeyCode) {
    case ui::vbKeyF3:
        KeyCode = 0;
        entry_.SearchSupplier();
        return;
    case ui::vbKeyF4:
        KeyCode = 0;
        core::OpenScreen("ProdSrch");
        // Products are looked up by code on this screen, so the code tag is selected again in case
        // the search worked through another one.
        core::SelectTag(kProductSlot, kProductCodeTagSlot);
        return;
    default:
        break;
    }
    // Keys other than F3 and F4 go to the shared document handling.
    entry_.Key(KeyCode);
}

} // namespace purchasing
