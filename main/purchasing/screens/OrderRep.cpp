/*
 * Collects the criteria of the supplier orders report and starts the run. Form_Load opens the
 * tables and restores the last criteria, the boxes look up their supplier or product as they are
 * left, and Command1_Click gathers everything into an OrderReportChoice for RunOrderReport. The
 * chosen supplier travels as a whole record in core::MasterRecord, while the supplier label tells
 * whether one was found. PickListState is shared with the pick lists: at 3 the Change handler
 * stays quiet, so code that fills boxes itself sets 3 first and 0 afterwards.
 */
#include "OrderRep.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/dates.h"
#include "core/screens/editor_rows.h"
#include "core/formats.h"
#include "core/screens/picklists/party_search.h"
#include "core/screens/picklists/pick_lists.h"
#include "core/screens/picklists/report_boxes.h"
#include "core/report/column_report.h"
#include "core/report/report_files.h"
#include "core/report/screens/report_screen.h"
#include "core/report/report_state.h"
#include "core/report_settings.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "order_document.h"
#include "order_drawing.h"
#include "order_lookups.h"
#include "main/purchasing/order_report.h"
#include "platform/ui/app.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/keep_place.h"
#include "platform/ui/vb.h"
#include "main/purchasing/purchasing_slots.h"
#include "records/config2.h"
#include "records/product.h"
#include "records/supplier.h"

namespace purchasing {
namespace {

constexpr int kSupplierListCaller = 4;
constexpr int kProductListCaller = 6;
// Plain captions are numbered from here upwards, clear of the labels 7, 11 and 16 that the code
// addresses by number.
constexpr int kCaptionBase = 60;
constexpr const char* kAllSuppliers = "All suppliers";

} // namespace

OrderRep::OrderRep() : core::ReportScreen("OrderRep") {
    ButtonsAfterOwnControls();
    KeyPreview = true;
    SetCaption("Supplier Orders Report");

    // In box order: two dates, two order numbers, the supplier and the product code. The 9 of the
    // product box is also the length ProductLeft and Command1_Click pad the code to.
    const int lengths[] = {10, 10, 8, 8, 10, 9};
    for (int i = 0; i <= 5; ++i)
        Text1.Add(i).SetMaxLength(lengths[i]);
    int nextCaption = kCaptionBase;
    auto caption = [&](const char* text) { return core::AddCaption(Label1, nextCaption++, text); };
    auto sunken = [&](int index) { return core::AddSunkenLabel(Label1, index); };
    // Number 3 is not used. The settings keep two groups of digits, checks 0 to 2 and checks 4 to
    // 6, so renumbering a box changes what a stored digit means.
    const std::pair<int, const char*> checks[] = {
        {0, "Use Order # range"}, {1, "Incomplete Orders"}, {2, "Completed Orders"}, {4, "Show Products"},
        {5, "Show Services"},     {6, "All  Products"},     {7, "Print Order(s)"},
    };
    for (const auto& [index, text] : checks)
        Check1.Add(index).SetCaption(text);
    Check1(7).SetToolTipText("Will print all orders  matching the report criteria");

    QVBoxLayout* form = core::ReportPage(this);
    QGridLayout* range = core::AddRangeGrid(form);
    for (int i = 0; i <= 5; ++i)
        Text1(i).widget()->setFixedWidth(i == 2 || i == 3 ? 90 : 110);
    core::AddRangeRows(range, Label1, nextCaption, Text1, "Order #  From");
    range->addWidget(Check1(0).widget(), 1, 4);
    range->addWidget(caption("Supplier"), 2, 0);
    range->addWidget(Text1(4).widget(), 2, 1);
    range->addWidget(sunken(16), 2, 2, 1, 4);
    range->addWidget(caption("Product Code"), 3, 0);
    range->addWidget(Text1(5).widget(), 3, 1);
    range->addWidget(sunken(7), 3, 2, 1, 4);
    range->setColumnStretch(5, 1);

    auto* options = new QHBoxLayout;
    form->addLayout(options);
    auto* include = new QVBoxLayout;
    include->addWidget(caption("Include ...."));
    include->addWidget(Check1(1).widget());
    include->addWidget(Check1(2).widget());
    include->addStretch(1);
    options->addLayout(include);
    auto* lines = new QVBoxLayout;
    for (int i : {4, 5, 6, 7})
        lines->addWidget(Check1(i).widget());
    lines->addStretch(1);
    options->addLayout(lines);
    options->addWidget(core::OptionFrame(Frame1, "Output", Option1, {{0, "&Screen"}, {1, "P&rinter"}}));
    // Output to the screen is the starting choice at each opening, as the settings do not keep
    // this option.
    Option1(0).SetValue(true);
    options->addStretch(1);

    auto* bottom = new QHBoxLayout;
    form->addLayout(bottom);
    QWidget* progress = sunken(11);
    progress->setFixedWidth(100);
    Label1(11).SetAlignment(2);
    Label1(11).SetVisible(false);
    // The screen keeps its size when a run shows its progress.
    ui::KeepPlaceWhenHidden(Label1(11));
    bottom->addWidget(progress);
    bottom->addStretch(1);
    core::AddReportButtons(bottom, Command1, Command2, Command3);

    // The pick lists float over the form under their boxes; a click must not take the focus from
    // the box first (leaving it hides the list).
    for (ui::ListBox* list : {&List2, &List3})
        core::PrepareReportTypeAheadList(*list);

    core::ConnectReportButtons(*this, Command1, Command2, Command3, Option1(0), [this] { Command1_Click(); });
    List2.On().Click = [this](int) { TakeSupplier(List2.ListIndex()); };
    List3.On().Click = [this](int) { TakeProduct(List3.ListIndex()); };
    core::SelectAllOnFocus(Text1);
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
    Text1.On().Change = [this](int Index) { Text1_Change(Index); };
}

void OrderRep::Form_Load() {
    core::SuppSrchCaller = 1;
    core::ProdSrchCaller = 1;
    core::ReportNumber = kOrderReportNumber;
    // Each table is opened with one tag and some take a second, so that the same table can be
    // searched by another key later. All this comes before RestoreSettings, because the look-ups
    // after it need the supplier and product tables.
    core::OpenTable("Supplier", kOrderSupplierSlot, "Code", kCodeTagSlot);
    core::TakeTag(kOrderSupplierSlot, "SEARCHKEY", kSearchKeyTagSlot);
    core::OpenTable("Product", kOrderProductSlot, "CODE", kProductCodeTagSlot);
    core::TakeTag(kOrderProductSlot, "GROUP", kProductGroupTagSlot);
    core::OpenTable("Sorder", kOrderSlot, "ORDERNUM", kOrderNumberTagSlot);
    core::TakeTag(kOrderSlot, "DATE", kOrderDateTagSlot);
    core::OpenTable("Sordprod", kOrderProductLineSlot, "ORDNUM", kOrderProductLineSlot);
    core::OpenTable("Sordserv", kOrderServiceLineSlot, "ORDNUM", kOrderServiceLineSlot);
    core::OpenTable("Genled", kOrderLedgerSlot, "CODE", kOrderLedgerSlot);
    // For the product search of F4.
    core::OpenTable("ProdGrp", kProdGrpSlot, "GROUPNUM", kProdGrpSlot);
    core::OpenTable("prodmore", kProdmoreSlot, "CODE", kProdmoreSlot);
    // Restoring the boxes fires their Change event; 3 keeps the pick lists from opening while the
    // screen loads.
    PickListState = 3;
    RestoreSettings();
    if (!Text1(4).Text().empty()) {
        // The supplier box holds a search key, not a code, so the search key tag is selected for
        // this one look-up and the code tag is put back afterwards.
        core::SelectTag(kOrderSupplierSlot, kSearchKeyTagSlot);
        const bool found = core::FindRecord(Text1(4).Text(), kOrderSupplierSlot) == 0;
        // Command1_Click takes the supplier from MasterRecord, so a restored supplier has to be
        // put there just as if it had been typed.
        core::MasterRecord = core::RecordBuffer;
        Label1(16).SetCaption(found ? records::Supplier.get(core::RecordBuffer, "NAME") : "");
        core::SelectTag(kOrderSupplierSlot, kCodeTagSlot);
    }
    if (!Text1(5).Text().empty()) {
        const bool found = core::FindRecord(Text1(5).Text(), kOrderProductSlot) == 0;
        core::WorkRecord = core::RecordBuffer;
        if (found) Label1(7).SetCaption(records::Product.get(core::RecordBuffer, "DESCRIPTIN"));
    }
    PickListState = 0;
}

void OrderRep::Form_Unload(int&) {
    core::CloseAllTables();
    SaveSettings();
}

void OrderRep::RestoreSettings() {
    const auto& layout = records::OrderReportSettings;
    const std::string settings = core::ReadReportSettings(records::kOrderReportSettingsRecord);
    // The names stand in the order of boxes 0 to 5 and must agree with the list in SaveSettings,
    // or values would come back in the wrong boxes.
    core::SetBoxesFromSettings(Text1, layout, settings,
                               {"DateFrom", "DateTo", "NumberFrom", "NumberTo", "SupplierKey", "ProductCode"});
    core::SetChecksFromDigits(Check1, 0, layout.get(settings, "Checks"));
    core::SetChecksFromDigits(Check1, 4, layout.get(settings, "Lines"));
}

void OrderRep::SaveSettings() {
    const auto& layout = records::OrderReportSettings;
    // Starts from a blank record and pads each value to its field's length, so a shorter entry
    // leaves nothing of a longer one behind. Check 7, which prints the orders, is not stored and
    // has to be ticked anew each time the screen opens.
    std::string settings = layout.blankRecord();
    const char* boxes[] = {"DateFrom", "DateTo", "NumberFrom", "NumberTo", "SupplierKey", "ProductCode"};
    for (int i = 0; i <= 5; ++i)
        layout.set(settings, boxes[i], core::PadRight(Text1(i).Text(), layout.field(boxes[i]).length));
    layout.set(settings, "Checks", core::CheckDigits(Check1, 0, 2));
    layout.set(settings, "Lines", core::CheckDigits(Check1, 4, 6));
    core::WriteReportSettings(records::kOrderReportSettingsRecord, settings);
}

void OrderRep::Form_KeyDown(int& KeyCode, int) {
    if (core::CloseOnEscape(KeyCode, *this)) return;
    switch (KeyCode) {
    case ui::vbKeyF3:
        core::TakePartyFromSearch(
            core::kSupplierParty, List2, Text1(4), [this] { SupplierLeft(); }, Text1(5));
        return;
    case ui::vbKeyF4:
        // A look-up only: nothing is taken from the search.
        LookUpProduct();
        return;
    default:
        break;
    }
    // The supplier's list first, then the product's.
    const bool supplierList = List2.Visible();
    // The product list is asked even when neither list is showing; the Visible test below then
    // keeps a hidden list from being picked from. A negative place means that the key is no pick
    // list key.
    const int place = core::PickListHotKey(KeyCode, supplierList ? List2 : List3);
    if (place < 0) return;
    if (supplierList)
        TakeSupplier(place);
    else if (List3.Visible())
        TakeProduct(place);
}

void OrderRep::Command1_Click() {
    // A second click during a run is ignored.
    if (core::Busy != 0) return;
    core::ReportNumber = kOrderReportNumber;
    OrderReportChoice choice;
    choice.numberRange = Check1(0).Value() == ui::vbChecked;
    std::string range;
    // The upper end of each range is handed over, the order number in box 3 and the date in box 1.
    // What the check leaves in range decides in the next step whether the report file is begun.
    core::RefuseRange(range, choice.numberRange, Text1(3).Text(), Text1(1).Text(), "Need Order Number!");
    if (!core::BeginCheckedReportFile(core::ReportNumber, range)) return;

    Label1(11).SetVisible(true);
    choice.dateFrom = Text1(0).Text();
    choice.dateTo = Text1(1).Text();
    choice.numberFrom = Text1(2).Text();
    choice.numberTo = Text1(3).Text();
    choice.incomplete = Check1(1).Value() == ui::vbChecked;
    choice.completed = Check1(2).Value() == ui::vbChecked;
    choice.showProducts = Check1(4).Value() == ui::vbChecked;
    choice.showServices = Check1(5).Value() == ui::vbChecked;
    choice.allProducts = Check1(6).Value() == ui::vbChecked;
    // Padded to the same nine characters as ProductLeft uses, so the code compares equal to the
    // fixed-length field even if the box was never left.
    choice.productCode = core::PadRight(Text1(5).Text(), 9);
    choice.printOrders = Check1(7).Value() == ui::vbChecked;
    choice.toScreen = Option1(0).Value();
    // SupplierLeft shows this caption when the key is not found, so an unknown key means all
    // suppliers just as an empty box does. The 13 is the length of kAllSuppliers and must change
    // with it.
    const bool allSuppliers =
        core::Trim(Text1(4).Text()).empty() || Label1(16).Caption().substr(0, 13) == kAllSuppliers;
    // MasterRecord may still hold a supplier looked up earlier, which would otherwise go into the
    // choice.
    if (allSuppliers) core::MasterRecord.clear();
    choice.supplier = core::MasterRecord;
    const OrderDocumentShow show{PreviewOrder, PrintOrder};
    // With orders being printed no Command2 is passed, since the output is then the order
    // documents rather than the report.
    core::RunReport(8, [&] { RunOrderReport(choice, core::ProgressIn(Label1(11)), show); },
                    choice.printOrders ? nullptr : &Command2);
}

// Enter goes from box to box up to the supplier and from there straight to Command1, passing over
// the product box.
void OrderRep::Text1_KeyPress(int Index, int& KeyAscii) {
    if (Index <= 3)
        ui::MoveOnEnter(KeyAscii, &Text1(Index + 1));
    else if (Index == 4)
        ui::MoveOnEnter(KeyAscii, &Command1);
}

void OrderRep::Text1_LostFocus(int Index) {
    // The date and order number boxes are dealt with by the shared range code; a true result means
    // that nothing is left to do here.
    if (core::LeaveRangeBox(Text1, Index, false)) return;
    if (Index == 4) SupplierLeft();
    if (Index == 5) ProductLeft();
}

// Turns the typed search key into a supplier and shows its name. The label is more than display:
// Command1_Click reads it to tell whether one supplier or all of them are wanted.
void OrderRep::SupplierLeft() {
    // The supplier table's code tag is in the tag slot of its own number.
    static_assert(kOrderSupplierSlot == kCodeTagSlot);
    const bool found = core::LookUpSearchKey(Text1(4), kOrderSupplierSlot, kSearchKeyTagSlot);
    Label1(16).SetCaption(found ? records::Supplier.get(core::RecordBuffer, "NAME") : kAllSuppliers);
    List2.SetVisible(false);
}

void OrderRep::ProductLeft() {
    PickListState = 3;
    // Product codes are looked up in capitals at full field length: "ab1" becomes "AB1" followed
    // by six spaces. SetText fires Change, hence the state 3 around it.
    Text1(5).SetText(core::UpperCase(core::PadRight(Text1(5).Text(), 9)));
    const bool found = core::FindRecord(Text1(5).Text(), kOrderProductSlot) == 0;
    Label1(7).SetCaption(found ? records::Product.get(core::RecordBuffer, "DESCRIPTIN") : "Not selected!");
    List3.SetVisible(false);
    PickListState = 0;
}

void OrderRep::ShowListUnder(ui::ListBox& list, int box) {
    core::PlaceTypeAheadList(list, Text1(box), *this, 6000);
}

void OrderRep::Text1_Change(int Index) {
    if (PickListState == 3) return;
    if (Index == 4) {
        ShowListUnder(List2, 4);
        core::SupplierPickList(Text1(4).Text(), List2, kSupplierListCaller, &Text1(4));
    } else if (Index == 5) {
        ShowListUnder(List3, 5);
        core::ProductPickList(Text1(5).Text(), List3, kProductListCaller, &Text1(5));
    } else {
        return;
    }
    // State 2 after filling a list sends the focus on to Command1. That makes the box lose the
    // focus, and its LostFocus handler then looks up the entry.
    if (PickListState == 2) Command1.SetFocus();
}

void OrderRep::TakeSupplier(int place) {
    core::TakePartyPick(core::kSupplierParty, List2, place, Text1(4), Command1, [this] { SupplierLeft(); });
}

void OrderRep::TakeProduct(int place) {
    // ProductLeft goes along as the step after the pick, so a picked code is padded, looked up and
    // described like a typed one.
    core::TakeTypeAheadEntry(List3, place, Text1(5), 9, Command1, [this] { ProductLeft(); });
}

} // namespace purchasing
