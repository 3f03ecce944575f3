/*
 * Edits a list of product lines for an order or, with orderLines_ false, for an invoice. Lines
 * come in from core::ProductLines at load, are changed through the entry boxes and List1, and go
 * back at unload. The product code drives the rest: typing opens the type-ahead list, and leaving
 * the box looks the product up and fills description, price and GST. PickListState is 3 while code
 * sets the code box itself, which keeps the Change handler from opening the list again. Lookups
 * share core::RecordBuffer, so their order matters.
 */
#include "OrdProds.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "core/screens/editor_rows.h"
#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/screens/line_editing.h"
#include "core/screens/picklists/party_search.h"
#include "core/screens/picklists/pick_lists.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/screen_seams.h"
#include "main/purchasing/order_lines.h"
#include "order_lookups.h"
#include "platform/ui/vb.h"
#include "main/purchasing/purchasing_slots.h"
#include "records/prodmore.h"
#include "records/product.h"

namespace purchasing {
namespace {

// The box numbers are also the Enter key's path: each box passes the focus to the next number, and
// the GST box, the last, adds the line.
constexpr int kCodeBox = 0;
constexpr int kQuantityBox = 1;
constexpr int kPriceBox = 2;
constexpr int kGstBox = 3;
constexpr int kDescriptionLabel = 3;
constexpr int kExGstLabel = 4;
constexpr int kUnitLabel = 5;
// Five value labels, 27 to 31, stand under the caption labels 8 to 12 in the same order.
constexpr int kFirstCartonLabel = 27;
constexpr int kOrderPickListCaller = 5;
// One less than the places of the shared array: 501 places allow 500 lines, which leaves room for
// an empty place to mark the end.
constexpr int kMostLines = static_cast<int>(core::kProductLinePlaces) - 1;

using records::Mid;

} // namespace

OrdProds::OrdProds()
    : OrdProds("OrdProds", "Order  Products   F3=Supplier   F4=Product",
               "Prod Code Description                          Qty  Unit Pr  Total ex Total inc", kOrderPickListCaller,
               true) {}

// orderLines selects the behaviour: true shows the carton figures and keeps one line per product,
// false hides them and lets a product repeat. The code box takes 9 characters, the width of the
// code at the start of a list line.
OrdProds::OrdProds(const char* name, const char* caption, const char* heading, int pickListCaller, bool orderLines)
    : ui::Form(name), pickListCaller_(pickListCaller), orderLines_(orderLines) {
    SetCaption(caption);
    KeyPreview = true;
    Text1.Add(kCodeBox).SetMaxLength(9);
    Text1.Add(kQuantityBox);
    Text1.Add(kPriceBox);
    Text1.Add(kGstBox);
    for (int i : {0, 1, 2, 6, 7, kDescriptionLabel, kExGstLabel, kUnitLabel, 8, 9, 10, 11, 12, 13})
        Label1.Add(i);
    for (int k = 0; k < 5; ++k)
        Label1.Add(kFirstCartonLabel + k);
    Label1(0).SetCaption("Product Code");
    Label1(1).SetCaption("Quantity");
    Label1(2).SetCaption("Unit  Price ");
    Label1(6).SetCaption("GST per Unit");
    Label1(7).SetCaption(heading);
    const char* cartonCaptions[] = {"Length (cm)", "Width (cm)", "Depth (cm)", "Volume (m3)", "Weight (kg)"};
    for (int k = 0; k < 5; ++k)
        Label1(8 + k).SetCaption(cartonCaptions[k]);
    Command2.Add(0).SetCaption("&Add");
    Command2.Add(1).SetCaption("&Delete");
    Command3.SetCaption("Total Volume / Weight");
    Command3.SetToolTipText("Total for all products in list");
    Command1.SetCaption("&Back");

    // The heading and the lines are aligned by character position, so both need a fixed-width
    // font.
    for (ui::Control* c : std::initializer_list<ui::Control*>{&List1, &Label1(7)})
        c->SetFontName("Courier New");
    const QFontMetrics fixed(List1.widget()->font());
    // Room for 90 characters, enough for the GST per unit that ends at position 87.
    List1.widget()->setMinimumWidth(fixed.horizontalAdvance(QString(90, '0')) + 24);
    List1.widget()->setMinimumHeight(260);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    auto* entry = new QGridLayout;
    entry->setHorizontalSpacing(8);
    entry->addWidget(Label1(0).widget(), 0, 0);
    entry->addWidget(Text1(kCodeBox).widget(), 0, 1);
    entry->addWidget(Label1(kDescriptionLabel).widget(), 0, 2, 1, 4);
    entry->addWidget(Label1(1).widget(), 1, 0);
    entry->addWidget(Text1(kQuantityBox).widget(), 1, 1);
    entry->addWidget(Label1(2).widget(), 2, 0);
    entry->addWidget(Text1(kPriceBox).widget(), 2, 1);
    entry->addWidget(Label1(kExGstLabel).widget(), 2, 2);
    entry->addWidget(Label1(kUnitLabel).widget(), 2, 3);
    entry->addWidget(Label1(6).widget(), 3, 0);
    entry->addWidget(Text1(kGstBox).widget(), 3, 1);
    entry->addWidget(Command2(0).widget(), 3, 2);
    entry->addWidget(Command2(1).widget(), 3, 3);
    entry->setColumnStretch(5, 1);
    page->addLayout(entry);
    page->addWidget(Label1(7).widget());
    page->addWidget(List1.widget(), 1);
    auto* carton = new QGridLayout;
    for (int k = 0; k < 5; ++k) {
        carton->addWidget(Label1(8 + k).widget(), 0, k);
        carton->addWidget(Label1(kFirstCartonLabel + k).widget(), 1, k);
    }
    carton->addWidget(Command3.widget(), 1, 5);
    carton->addWidget(Command1.widget(), 1, 6);
    page->addLayout(carton);
    // The carton labels are hidden but still exist, because ClearCarton sets them in either mode
    // when a product is not found.
    if (!orderLines_) {
        for (int k = 0; k < 5; ++k) {
            Label1(8 + k).SetVisible(false);
            Label1(kFirstCartonLabel + k).SetVisible(false);
        }
        Command3.SetVisible(false);
    }
    core::PrepareTypeAheadList(List2);

    Command1.On().Click = [this](int) { Unload(); };
    Command2.On().Click = [this](int Index) {
        if (Index == 0) {
            AddItem();
        } else {
            // The boxes keep the loaded line: changing a line is load, Delete, Add.
            core::RemoveSelectedLine(List1);
        }
    };
    Command3.On().Click = [this](int) { Command3_Click(); };
    core::LoadOnEveryClick(List1);
    List1.On().Click = [this](int) { List1_Click(); };
    List2.On().Click = [this](int) { TakePick(List2.ListIndex()); };
    Text1.On().GotFocus = [this](int Index) { Text1(Index).SelectAll(); };
    Text1.On().Change = [this](int Index) {
        // State 3 means the text was set by code, not typed, so no pick list is wanted.
        if (Index != kCodeBox || PickListState == 3) return;
        core::PlaceTypeAheadList(List2, Text1(kCodeBox), *this);
        core::ProductPickList(Text1(kCodeBox).Text(), List2, pickListCaller_, &Text1(kCodeBox));
        // State 2 after the call means the entry is settled, so the focus moves on to the
        // quantity.
        if (PickListState == 2) Text1(kQuantityBox).SetFocus();
    };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Text1.On().KeyDown = [this](int Index, int& KeyCode, int) { Text1_KeyDown(Index, KeyCode); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
}

void OrdProds::Form_Load() {
    // Fetches the rate for the document's date before CodeLookup or the price box multiplies by
    // core::GstRate.
    core::GetGstRate(core::DocumentDate);
    Label1(kExGstLabel).SetCaption("ex GST");
    Text1(kQuantityBox).SetText("1");
    for (const std::string& line : core::ProductLines) {
        if (line.empty()) break;
        List1.AddItem(line);
    }
}

// Back, F2 and Escape all leave through Unload, so the edited list is handed back on each of these
// ways out; none of them discards the changes.
void OrdProds::Form_Unload(int&) {
    // An order's lines come back with four empty places behind them, an invoice's in all 501.
    const size_t places = orderLines_ ? static_cast<size_t>(List1.ListCount() + 5) : core::kProductLinePlaces;
    core::HandBackLines(List1, core::ProductLines, places);
}

// A handled key is set to 0 so that the focused control does not act on it as well.
void OrdProds::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    switch (KeyCode) {
    case ui::vbKeyF2:
    case ui::vbKeyEscape:
        KeyCode = 0;
        Unload();
        return;
    case ui::vbKeyF3:
        KeyCode = 0;
        F3Search();
        return;
    case ui::vbKeyF4: {
        KeyCode = 0;
        const std::string picked = F4Search();
        if (picked.empty()) return;
        // Only the description is filled in here. If the code box had the focus, moving on to the
        // quantity runs CodeLookup through LostFocus, which adds price and GST.
        PickListState = 3;
        Text1(kCodeBox).SetText(picked);
        if (core::FindRecord(core::PadRight(picked, 9), kProductSlot) == 0)
            Label1(kDescriptionLabel).SetCaption(records::Product.get(core::RecordBuffer, "DESCRIPTIN"));
        PickListState = 0;
        Text1(kQuantityBox).SetFocus();
        return;
    }
    default:
        break;
    }
    // A negative place means the key is no pick-list shortcut.
    const int place = core::PickListHotKey(KeyCode, List2);
    if (place >= 0) TakePick(place);
}

void OrdProds::F3Search() {
    core::LookUpInPartySearch(core::kSupplierParty, core::SearchTable::Callers);
}

std::string OrdProds::F4Search() {
    return LookUpProduct();
}

void OrdProds::TakePick(int place) {
    if (place < 0 || place >= List2.ListCount()) return;
    PickListState = 3;
    Text1(kCodeBox).SetText(List2.List(place).substr(0, 9));
    // With the focus in the code box, the SetFocus below triggers LostFocus and so CodeLookup.
    // Without it that event would not come, so the lookup is called directly. CodeLookup also puts
    // PickListState back to 0.
    if (!Text1(kCodeBox).HasFocus()) CodeLookup();
    Text1(kQuantityBox).SetFocus();
    List2.SetVisible(false);
}

void OrdProds::Text1_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii != ui::vbKeyReturn) return;
    KeyAscii = 0;
    if (Index == kGstBox)
        AddItem();
    else
        Text1(Index + 1).SetFocus();
}

// Down is the short way through: from the code box it goes to the quantity, from the other boxes
// it adds the line at once.
void OrdProds::Text1_KeyDown(int Index, int& KeyCode) {
    if (KeyCode != ui::vbKeyDown) return;
    KeyCode = 0;
    if (Index == kCodeBox)
        Text1(kQuantityBox).SetFocus();
    else
        AddItem();
}

void OrdProds::Text1_LostFocus(int Index) {
    if (Index == kCodeBox) {
        // A click on the type-ahead list takes the entry itself.
        if (!List2.HasFocus()) CodeLookup();
    } else if (Index == kPriceBox) {
        // Leaving the price box works the GST out afresh, replacing what the GST box held: a price
        // of 20 at a rate of 0.1 gives 2. A different GST must be typed after the price.
        Text1(kGstBox).SetText(core::GeneralNumber(core::NumericValue(Text1(kPriceBox).Text()) * core::GstRate));
    }
}

void OrdProds::CodeLookup() {
    PickListState = 3;
    // The product key is 9 characters in capitals, so "ab1" becomes "AB1" followed by six spaces.
    const std::string code = core::UpperCase(core::PadRight(Text1(kCodeBox).Text(), 9));
    Text1(kCodeBox).SetText(code);
    if (core::FindRecord(code, kProductSlot) == 0) {
        // A reference to the shared buffer, not a copy. GetProdStats2 looks up another table and
        // refills it, so it has to come after the last use of product.
        const std::string& product = core::RecordBuffer;
        Label1(kDescriptionLabel).SetCaption(records::Product.get(product, "DESCRIPTIN"));
        Label1(kUnitLabel).SetCaption(records::Product.get(product, "STOCKUNIT"));
        const double cost = core::NumericValue(records::Product.get(product, "UNITCOST"));
        // The stored unit cost replaces the price in the box; when the product is not found, price
        // and GST stay as they were.
        Text1(kPriceBox).SetText(core::FormatMoney(cost, 8));
        Text1(kGstBox).SetText(core::GeneralNumber(cost * core::GstRate));
        GetProdStats2();
    } else {
        ClearCarton();
        Label1(kUnitLabel).SetCaption("");
        Label1(kDescriptionLabel).SetCaption("Product Not Found/Selected");
    }
    List2.SetVisible(false);
    PickListState = 0;
}

void OrdProds::ClearCarton() {
    for (int k = 0; k < 5; ++k)
        Label1(kFirstCartonLabel + k).SetCaption("");
}

// Expects the product record in core::RecordBuffer, takes its code from positions 6 to 14, and on
// success leaves the prodmore record there instead. A product without one gets blank carton
// figures.
void OrdProds::GetProdStats2() {
    if (!orderLines_) return;
    const std::string code = Mid(core::RecordBuffer, 6, 9);
    if (core::FindRecord(code, kProdmoreSlot) != 0) {
        ClearCarton();
        return;
    }
    const records::Layout& m = records::Prodmore;
    const std::string& more = core::RecordBuffer;
    Label1(kFirstCartonLabel).SetCaption(core::Trim(m.get(more, "CARTONLEN")));
    Label1(kFirstCartonLabel + 1).SetCaption(core::Trim(m.get(more, "CARTONWID")));
    Label1(kFirstCartonLabel + 2).SetCaption(core::Trim(m.get(more, "CARTONDEP")));
    Label1(kFirstCartonLabel + 3)
        .SetCaption(core::Trim(core::Format4Dec(core::NumericValue(m.get(more, "CARTONVOL")), 8)));
    Label1(kFirstCartonLabel + 4).SetCaption(core::Trim(m.get(more, "CARTONWT")));
}

void OrdProds::AddItem() {
    double q = core::NumericValue(Text1(kQuantityBox).Text());
    // A blank or zero quantity counts as 1, and the box is set to show it.
    if (q == 0) {
        q = 1;
        Text1(kQuantityBox).SetText("1");
    }
    const double p = core::NumericValue(Text1(kPriceBox).Text());
    const double g = core::NumericValue(Text1(kGstBox).Text());
    core::FindRecord(core::PadRight(core::UpperCase(Text1(kCodeBox).Text()), 9), kProductSlot);
    const std::string& product = core::RecordBuffer;
    const std::string line = BuildOrderProductLine(records::Product.get(product, "CODE"),
                                                   records::Product.get(product, "DESCRIPTIN"), q, p, g);
    // An order holds one line per product; an invoice's lines are appended as they come.
    int place = -1;
    // For an invoice the condition fails at once and place stays -1. For an order, adding BBB to a
    // list of AAA, BBB gives place 1, and that line is replaced.
    for (int i = 0; orderLines_ && i < List1.ListCount() && place < 0; ++i)
        if (List1.List(i).substr(0, 9) == line.substr(0, 9)) place = i;
    // A refusal returns before EmptyBoxes, so the figures stay in place for correction.
    if (!OrderLineFits(q, p, g)) {
        core::MsgBox("Amount too large!");
        return;
    }
    // Only a new line is limited; replacing one in a full list does not lengthen it.
    if (place < 0 && List1.ListCount() >= kMostLines) {
        core::MsgBox("Too many lines!");
        return;
    }
    if (place >= 0)
        List1.SetList(place, line);
    else
        List1.AddItem(line);
    EmptyBoxes();
}

void OrdProds::EmptyBoxes() {
    Text1(kQuantityBox).SetText("1");
    // Clearing the code box fires Change, so state 3 is held until the boxes are empty.
    PickListState = 3;
    for (int box : {kCodeBox, kPriceBox, kGstBox})
        Text1(box).SetText("");
    PickListState = 0;
    Text1(kCodeBox).SetFocus();
    Label1(kDescriptionLabel).SetCaption("");
}

// Takes the line apart by 1-based positions: code 1 to 9, description 11 to 42, quantity 44 to 51,
// price 53 to 60, GST per unit 80 to 87. These must match the layout BuildOrderProductLine gives a
// line.
void OrdProds::List1_Click() {
    const int index = List1.ListIndex();
    if (index < 0) return;
    const std::string line = List1.List(index);
    PickListState = 3;
    Text1(kCodeBox).SetText(Mid(line, 1, 9));
    Label1(kDescriptionLabel).SetCaption(Mid(line, 11, 32));
    Text1(kQuantityBox).SetText(core::Trim(Mid(line, 44, 8)));
    Text1(kPriceBox).SetText(core::Trim(Mid(line, 53, 8)));
    Text1(kGstBox).SetText(core::Trim(Mid(line, 80, 8)));
    PickListState = 0;
    core::FindRecord(Mid(line, 1, 9), kProductSlot);
    GetProdStats2();
}

// Adds up units times carton figure over the list: 3 units at volume 0.02 and 2 at 0.05 give 0.16.
// Products without a prodmore record are left out of both totals without a message.
void OrdProds::Command3_Click() {
    double volume = 0;
    double weight = 0;
    for (int i = 0; i < List1.ListCount(); ++i) {
        const std::string line = List1.List(i);
        if (core::FindRecord(Mid(line, 1, 9), kProdmoreSlot) != 0) continue;
        const double units = core::NumericValue(Mid(line, 44, 6));
        volume += units * core::NumericValue(records::Prodmore.get(core::RecordBuffer, "CARTONVOL"));
        weight += units * core::NumericValue(records::Prodmore.get(core::RecordBuffer, "CARTONWT"));
    }
    core::MsgBox("Total Volume = " + core::Format4Dec(volume, 8) + "m3" + "\r" + "Total Weight =" +
                   core::GeneralNumber(weight) + "kg",
               ui::vbOKOnly, "Summary");
}

} // namespace purchasing
