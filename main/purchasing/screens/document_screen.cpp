/*
 * Holds what the purchase document forms share: supplier display, line lists, totals, layout and
 * the handling of the entry boxes. DocumentEntry connects a form's controls to these functions. A
 * supplier key goes from its box through FindSupplierFromBox into core::MasterRecord, and from
 * there onto the labels. Lines live in core::ProductLines and core::ServiceLines, from which the
 * lists and totals are rebuilt after a line editor returns. Line entry needs a supplier code on
 * the label and a date in core::DocumentDate. While PickListState is 3, changes of the supplier
 * box do not start the type-ahead list.
 */
#include "document_screen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

#include "core/ageing.h"
#include "core/dates.h"
#include "core/screens/editor_rows.h"
#include "core/formats.h"
#include "core/screens/picklists/party_search.h"
#include "core/screens/picklists/pick_lists.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "core/screen_seams.h"
#include "main/purchasing/order_lines.h"
#include "main/purchasing/order_save.h"
#include "platform/table/table.h"
#include "platform/ui/app.h"
#include "platform/ui/form.h"
#include "platform/ui/keep_place.h"
#include "platform/ui/vb.h"
#include "main/purchasing/purchasing_slots.h"
#include "records/sorder.h"
#include "records/supplier.h"

namespace purchasing {

void ShowSupplier(ui::ControlArray<ui::Label>& labels, const std::string& s) {
    const records::Layout& l = records::Supplier;
    labels(kCodeLabel).SetCaption(l.get(s, "CODE"));
    labels(kNameLabel).SetCaption(l.get(s, "NAME"));
    std::string address;
    for (const char* field : {"ADDR1", "ADDR2", "ADDR3"}) {
        const std::string part = core::Trim(l.get(s, field));
        // Blank address lines are skipped and bring no extra space: "A", blank and "C" give "A C".
        if (part.empty()) continue;
        address += (address.empty() ? "" : " ") + part;
    }
    labels(kAddressLabel).SetCaption(address);
    labels(kPhonesLabel).SetCaption("Ph: " + l.get(s, "PHONE1") + " " + l.get(s, "PHONE2") + " Fax " + l.get(s, "FAX"));
    labels(kBalanceLabel)
        .SetCaption("Balance $" + core::FormatMoney(core::AccountBalance(s, core::kSupplierParty), 10));
    const std::string onOrder = l.get(s, "ONORDER");
    // Cuts the leading blanks, so "     12.50" shows as "12.50". For an all-blank field the search
    // yields npos, which min turns into the length; substr then returns an empty text where npos
    // would make it throw.
    labels(kOnOrderLabel)
        .SetCaption("On Order " + onOrder.substr(std::min(onOrder.find_first_not_of(' '), onOrder.size())));
}

// Rebuilds the list from core::ProductLines, so it can be called after any change to the lines.
// The totals block is refreshed as well, because the document total covers both kinds of line.
void ShowProductLines(ui::ListBox& list, ui::ControlArray<ui::Label>& labels) {
    list.Clear();
    double total = 0;
    for (const std::string& line : LinesOf(core::ProductLines)) {
        list.AddItem(line);
        total += ProductLineTotalEx(line);
    }
    labels(kProductsTotalLabel).SetCaption("  Total $" + core::Trim(core::FormatMoney(total, 8)) + " Ex");
    ShowLineTotals(labels);
}

std::string ServiceLineShown(const std::string& line) {
    // The line as the list shows it: the GST per unit in cents like the amounts before it, without
    // the order item a line taken from an order carries behind it ("5.0000" and "0000" would read
    // as "5.00000000"). The line itself, which the save stores, stays as it is.
    constexpr size_t kGstAt = 92, kGstWidth = 9;
    // A line that ends before character 101 has no complete GST field and is shown unchanged.
    if (line.size() < kGstAt + kGstWidth) return line;
    // Keeps the first 92 characters, rewrites the next nine as money and drops the rest, so a GST
    // of "5.0000" appears as 5.00, still nine wide.
    return line.substr(0, kGstAt) +
           core::FormatMoney(core::NumericValue(line.substr(kGstAt, kGstWidth)), kGstWidth);
}

void ShowServiceLines(ui::ListBox& list, ui::ControlArray<ui::Label>& labels) {
    list.Clear();
    double total = 0;
    for (const std::string& line : LinesOf(core::ServiceLines)) {
        list.AddItem(ServiceLineShown(line));
        // Added up from the stored line, not from the shortened text put in the list.
        total += ServiceLineTotalEx(line);
    }
    labels(kServicesTotalLabel).SetCaption("  Total $" + core::Trim(core::FormatMoney(total, 8)) + " ex");
    ShowLineTotals(labels);
}

// Works out products, services and document afresh from both line arrays, so it does not matter
// which of the two lists changed.
void ShowLineTotals(ui::ControlArray<ui::Label>& labels) {
    const LineTotals t = TotalsOfLines(core::ProductLines, core::ServiceLines);
    labels(kProductsExLabel).SetCaption(core::FormatMoney(t.productsEx, 8));
    labels(kProductsIncLabel).SetCaption(core::FormatMoney(t.productsInc, 8));
    labels(kServicesExLabel).SetCaption(core::FormatMoney(t.servicesEx, 8));
    labels(kServicesIncLabel).SetCaption(core::FormatMoney(t.servicesInc, 8));
    labels(kDocumentExLabel).SetCaption(core::FormatMoney(t.Ex(), 8));
    labels(kDocumentIncLabel).SetCaption(core::FormatMoney(t.Inc(), 8));
}

// Walks the orders in finish-date order, where unfinished ones have a blank date and come first.
// Each row joins the order with its supplier's search key, the first 25 characters of the name and
// the due date.
void ListOutstandingOrders(ui::ListBox& list, const std::string& code, int sorderSlot, int finDateTagSlot,
                           int orderTagSlot) {
    core::SelectTag(kSupplierSlot, kCodeTagSlot);
    core::SelectTag(sorderSlot, finDateTagSlot);
    list.Clear();
    table::Data4* orders = core::Slot(sorderSlot);
    const records::Layout& o = records::Sorder;
    // The key is eight blanks for the finish date followed by the supplier code. An empty code
    // leaves just the blanks, which leads to the first unfinished order of any supplier. A missing
    // table counts as end of file, so the loop does not start and the list stays empty.
    for (int rc = orders ? table::d4seek(orders, std::string(8, ' ') + code) : table::r4eof; core::Positioned(rc);
         rc = table::d4skip(orders, 1)) {
        const std::string header = core::GetRecord(sorderSlot);
        // Blank dates sort before filled ones, so the first finished order ends the run.
        if (!core::Trim(o.get(header, "FINDATE")).empty()) break;
        // Orders of one supplier stand together under the blank date, so another code means that
        // supplier is done.
        if (!code.empty() && o.get(header, "SUPPCODE") != code) break;
        core::FindRecord(o.get(header, "SUPPCODE"), kSupplierSlot);
        // This refers to the shared buffer that the lookup above fills, so it has to be used
        // before the next lookup.
        const std::string& supplier = core::RecordBuffer;
        list.AddItem(o.get(header, "ORDERNUM") + " " + records::Supplier.get(supplier, "SEARCHKEY") + " " +
                     records::Supplier.get(supplier, "NAME").substr(0, 25) + " " + o.get(header, "DUEDATE"));
    }
    // Leaves the order table on the caller's order tag instead of the finish-date tag used for the
    // walk.
    core::SelectTag(sorderSlot, orderTagSlot);
}

namespace {

// Advances the caller's counter, so captions made by different grids on one form get different
// numbers.
QWidget* Caption(ui::ControlArray<ui::Label>& labels, int& nextCaption, const char* text) {
    auto& label = labels.Add(nextCaption++);
    label.SetCaption(text);
    return label.widget();
}

} // namespace

// The value labels are looked up here and not created, so the form must have added them
// beforehand.
QGridLayout* SupplierDetailsGrid(ui::ControlArray<ui::Label>& labels, int& nextCaption) {
    // The room of the longest details from the start (three address lines, three telephones), so
    // that choosing a supplier never widens the window.
    ui::ReserveRoom(labels(kAddressLabel), 40, 2);
    ui::ReserveRoom(labels(kPhonesLabel), 40, 2);
    for (int label : {kBalanceLabel, kOnOrderLabel})
        ui::ReserveRoom(labels(label), 22);
    // The name label is given its width here but is not placed in this grid.
    ui::ReserveRoom(labels(kNameLabel), 30);
    auto* details = new QGridLayout;
    details->addWidget(Caption(labels, nextCaption, "Supplier  Details"), 0, 0, 1, 2);
    details->addWidget(Caption(labels, nextCaption, "Code:"), 1, 0);
    details->addWidget(labels(kCodeLabel).widget(), 1, 1);
    int row = 2;
    for (int label : {kAddressLabel, kPhonesLabel, kBalanceLabel, kOnOrderLabel})
        details->addWidget(labels(label).widget(), row++, 0, 1, 2);
    details->setRowStretch(row, 1);
    return details;
}

// The value labels must exist already. The caller supplies the caption of the last row, which
// names its kind of document.
QGridLayout* TotalsGrid(ui::ControlArray<ui::Label>& labels, int& nextCaption, const char* documentTotal) {
    auto* totals = new QGridLayout;
    totals->addWidget(Caption(labels, nextCaption, "Total  Ex"), 0, 1);
    totals->addWidget(Caption(labels, nextCaption, "Total  Inc"), 0, 2);
    const std::pair<const char*, std::pair<int, int>> rows[] = {
        {"Products", {kProductsExLabel, kProductsIncLabel}},
        {"Services", {kServicesExLabel, kServicesIncLabel}},
        {documentTotal, {kDocumentExLabel, kDocumentIncLabel}}};
    int row = 1;
    for (const auto& [name, pair] : rows) {
        totals->addWidget(Caption(labels, nextCaption, name), row, 0);
        labels(pair.first).SetAlignment(1);
        labels(pair.second).SetAlignment(1);
        totals->addWidget(labels(pair.first).widget(), row, 1);
        totals->addWidget(labels(pair.second).widget(), row++, 2);
    }
    return totals;
}

void AddLineLists(QVBoxLayout* page, ui::CommandButton& products, ui::CommandButton& services,
                  ui::ControlArray<ui::Label>& labels, ui::ListBox& productList, ui::ListBox& serviceList) {
    products.SetCaption("&Products");
    services.SetCaption("&Services");
    for (auto [button, total, list] : {std::tuple{&products, kProductsTotalLabel, &productList},
                                       std::tuple{&services, kServicesTotalLabel, &serviceList}}) {
        auto* heading = new QHBoxLayout;
        heading->addWidget(button->widget());
        heading->addWidget(labels(total).widget());
        heading->addStretch(1);
        page->addLayout(heading);
        // Both lists have the same stretch and so share the spare height equally.
        page->addWidget(list->widget(), 1);
    }
}

void LeaveDocumentDate(ui::TextBox& dateBox) {
    // Cleared before the check, so a date that comes back blank leaves no earlier date behind, and
    // LinesAllowed then refuses line entry.
    core::DocumentDate.clear();
    const std::string date = core::ValidateDate(dateBox.Text());
    dateBox.SetText(date);
    if (!core::Trim(date).empty()) core::DocumentDate = core::DateToKey(date);
}

// Goes by the code label and not by the supplier box. Text that matched no supplier leaves the
// label empty, which counts as 0 and is refused. On refusal the user is sent back to the supplier
// box.
bool LinesAllowed(ui::ControlArray<ui::Label>& labels, ui::TextBox& supplierBox) {
    if (!core::DocumentDate.empty() && core::NumericValue(labels(kCodeLabel).Caption()) > 0) return true;
    core::MsgBox("Need Supplier/date first!");
    supplierBox.SetFocus();
    return false;
}

void SupplierBoxChanged(ui::Form& form, ui::ListBox& list, ui::TextBox& supplierBox, ui::TextBox& next, int caller,
                        const int* pickListOff) {
    // State 3 means that code, not the user, is filling the box.
    if (form.PickListState == 3) return;
    core::PlaceTypeAheadList(list, supplierBox, form);
    core::SupplierPickList(supplierBox.Text(), list, caller, &supplierBox);
    // State 2 after the pick list moves the focus on, unless the form's own flag is set at that
    // moment. A null pointer means the form has no such flag.
    if (form.PickListState == 2 && !(pickListOff && *pickListOff != 0)) next.SetFocus();
}

// The arrays are filled with empty strings to their full number of places, not shrunk to nothing,
// so a place can be addressed by index before a line is stored there.
void EmptyLineArrays() {
    core::ProductLines.assign(core::kProductLinePlaces, std::string());
    core::LineScratchB.assign(core::kProductLinePlaces, std::string());
    core::ServiceLines.assign(core::kServiceLinePlaces, std::string());
    core::LineScratchC.assign(core::kServiceLinePlaces, std::string());
}

void ClosePurchaseDocument(ui::ListBox& list) {
    core::SupplierNotes = 0;
    core::SuppSrchCaller = 0;
    list.SetVisible(false);
    core::CloseAllTables();
}

// Looks the supplier up by search key and leaves the result in core::MasterRecord. That is
// assigned even when nothing is found, so callers must go by the return value.
bool FindSupplierFromBox(ui::TextBox& supplierBox) {
    // Set before the box is rewritten below, or SupplierBoxChanged would open the list again. It
    // is still 3 on return; LeaveSupplierBox puts it back to 0.
    supplierBox.form().PickListState = 3;
    // The key is upper-cased and padded to ten characters: "abc" becomes "ABC" and seven blanks.
    const std::string key = core::UpperCase(core::PadRight(supplierBox.Text(), 10));
    supplierBox.SetText(key);
    core::SelectTag(kSupplierSlot, kSearchKeyTagSlot);
    const bool found = core::FindRecord(key, kSupplierSlot) == 0;
    core::MasterRecord = core::RecordBuffer;
    // The code tag is selected again whether or not the key was found, since the supplier search
    // walks the table along it.
    core::SelectTag(kSupplierSlot, kCodeTagSlot);
    return found;
}

// Leaves PickListState at 3, so a form can fill its boxes while loading. The type-ahead list stays
// quiet until the state is changed, as LeaveSupplierBox does.
void StartPurchaseDocument(ui::Form& form) {
    EmptyLineArrays();
    form.HotKeyCountdown = 0;
    core::SupplierNotes = 1;
    core::SuppSrchCaller = 1;
    core::ProdSrchCaller = 1;
    form.PickListState = 3;
}

QVBoxLayout* DocumentPage(ui::Form& form, QGridLayout* entry, ui::ControlArray<ui::Label>& labels,
                          int& nextCaption) {
    auto* page = new QVBoxLayout(&form);
    page->setContentsMargins(12, 12, 12, 12);
    auto* top = new QHBoxLayout;
    // Entry boxes and supplier details share the width three to two.
    top->addLayout(entry, 3);
    top->addLayout(SupplierDetailsGrid(labels, nextCaption), 2);
    page->addLayout(top);
    return page;
}

namespace {

// A form that uses DocumentEntry must number its supplier box 1 and its date box 2.
constexpr int kSupplierBox = 1;
constexpr int kDateBox = 2;

} // namespace

// The handlers capture this object, so it must stay where it was built for as long as the controls
// can raise events. Loss of focus is not connected here; the form has to pass it on to BoxLeft.
DocumentEntry::DocumentEntry(ui::Form& form, const Side& side, ui::ControlArray<ui::TextBox>& boxes,
                             ui::ControlArray<ui::Label>& labels, ui::ControlArray<ui::ListBox>& lists,
                             ui::ListBox& typeAhead, ui::CommandButton& products, ui::CommandButton& services,
                             ui::CommandButton& exit, std::function<void()> supplierLeft)
    : form_(form), side_(side), boxes_(boxes), labels_(labels), lists_(lists), typeAhead_(typeAhead),
      products_(products), supplierLeft_(std::move(supplierLeft)) {
    products.On().Click = [this](int) { OpenProductLines(); };
    services.On().Click = [this](int) { OpenServiceLines(); };
    exit.On().Click = [this](int) { form_.Unload(); };
    typeAhead.On().Click = [this](int) { TakePick(typeAhead_.ListIndex()); };
    boxes.On().Change = [this](int Index) {
        if (Index == kSupplierBox)
            SupplierBoxChanged(form_, typeAhead_, boxes_(kSupplierBox), boxes_(kDateBox),
                               side_.pickListCaller, side_.pickListOff);
    };
    boxes.On().KeyPress = [this](int Index, int& KeyAscii) {
        // Enter leads to the next box, and from the last one to the products button, where line
        // entry begins.
        if (Index < boxes_.UBound())
            ui::MoveOnEnter(KeyAscii, &boxes_(Index + 1));
        else
            ui::MoveOnEnter(KeyAscii, &products_);
    };
}

void DocumentEntry::OpenProductLines() {
    if (!LinesAllowed(labels_, boxes_(kSupplierBox))) return;
    core::OpenScreen(side_.productEditor);
    // Runs when OpenScreen returns and rebuilds the list from the shared lines as they are by
    // then.
    ShowProductLines(lists_(0), labels_);
}

void DocumentEntry::OpenServiceLines() {
    if (!LinesAllowed(labels_, boxes_(kSupplierBox))) return;
    core::OpenScreen(side_.serviceEditor);
    ShowServiceLines(lists_(1), labels_);
}

// Leaving the supplier box runs the form's own supplier handler, and leaving the date box checks
// the date. Other boxes need nothing here.
void DocumentEntry::BoxLeft(int Index) {
    if (Index == kSupplierBox) {
        // A click on the type-ahead list takes the entry itself.
        if (!typeAhead_.HasFocus()) supplierLeft_();
    } else if (Index == kDateBox) {
        LeaveDocumentDate(boxes_(kDateBox));
    }
}

void DocumentEntry::LeaveSupplierBox(const std::function<void(bool found)>& then) {
    const bool found = FindSupplierFromBox(boxes_(kSupplierBox));
    if (found) {
        ShowSupplier(labels_, core::MasterRecord);
    } else {
        // With the code label empty, LinesAllowed refuses lines until a supplier is found.
        for (int label : {kCodeLabel, kPhonesLabel, kBalanceLabel})
            labels_(label).SetCaption("");
        labels_(kNameLabel).SetCaption("Not selected");
    }
    // Called while PickListState is still 3, so the form can write to the supplier box in it
    // without opening the list. Hiding the list and resetting the state come afterwards.
    then(found);
    typeAhead_.SetVisible(false);
    form_.PickListState = 0;
}

// Used with a supplier code and a stored date. The supplier is found by code, so the search key
// box is filled from the record and not the other way round.
void DocumentEntry::ShowStoredSupplier(const std::string& code, const std::string& date) {
    core::SelectTag(kSupplierSlot, kCodeTagSlot);
    core::FindRecord(code, kSupplierSlot);
    core::MasterRecord = core::RecordBuffer;
    ShowSupplier(labels_, core::MasterRecord);
    // Must precede the change of the supplier box. The state is left at 3, so the caller has to
    // end it.
    form_.PickListState = 3;
    boxes_(kSupplierBox).SetText(core::Trim(records::Supplier.get(core::MasterRecord, "SEARCHKEY")));
    boxes_(kDateBox).SetText(core::DateToDisplay(date));
}

// Clears the display alone. The lines themselves stay in the core arrays until EmptyLineArrays is
// called.
void DocumentEntry::ClearSupplierAndLines() {
    for (int label : kSupplierLabels)
        labels_(label).SetCaption("");
    for (int label : kTotalLabels)
        labels_(label).SetCaption("");
    lists_(0).Clear();
    lists_(1).Clear();
}

// Serves both a click on the list and a hot key. The form's supplier handler is handed over, the
// same one that BoxLeft runs.
void DocumentEntry::TakePick(int place) {
    core::TakePartyPick(core::kSupplierParty, typeAhead_, place, boxes_(kSupplierBox), boxes_(kDateBox),
                        supplierLeft_);
}

void DocumentEntry::SearchSupplier() {
    core::TakePartyFromSearch(core::kSupplierParty, typeAhead_, boxes_(kSupplierBox), supplierLeft_,
                              boxes_(kDateBox));
}

// F1 and F2 set KeyCode to 0 so that the key counts as used. F2 goes through OpenProductLines and
// meets the same supplier and date check as the button.
void DocumentEntry::Key(int& KeyCode) {
    switch (KeyCode) {
    case ui::vbKeyF1:
        KeyCode = 0;
        ui::ShowHelp(side_.helpFile);
        return;
    case ui::vbKeyF2:
        KeyCode = 0;
        OpenProductLines();
        return;
    default:
        break;
    }
    // Other keys may be hot keys of the type-ahead list; a negative place means that no entry was
    // chosen.
    const int place = core::PickListHotKey(KeyCode, typeAhead_);
    if (place >= 0) TakePick(place);
}

} // namespace purchasing
