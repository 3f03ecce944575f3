/*
 * Edits the product lines of an invoice or quote. Form_Load fills the line list from ProductLines,
 * adding and deleting work on that list, and Form_Unload copies it back and sets ProductLineCount.
 * Leaving the code box looks the code up to fill the description, price and stock figures, and
 * Add, or Return in the price box, turns the entry boxes into one fixed-width line. PickListState
 * ties the handlers together: look-ups and picks hold it at 3 while they write to the code box, so
 * that Text1_Change does not start the pick list, and set it back to 0 afterwards.
 */
#include "InvProds.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/formats.h"
#include "core/screens/picklists/party_search.h"
#include "core/screens/picklists/pick_lists.h"
#include "core/screens/line_editing.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "core/screen_seams.h"
#include "main/sales/document_lines.h"
#include "line_editor_keys.h"
#include "main/products/product_slots.h"
#include "main/products/sell_prices.h"
#include "platform/table/table.h"
#include "platform/ui/vb.h"
#include "main/sales/product_stock.h"
#include "records/layout.h"
#include "records/product.h"

namespace sales {
namespace {

using products::kProductSlot;

constexpr int kCodeBox = 0;
constexpr int kQuantityBox = 1;
constexpr int kPriceBox = 2;
constexpr int kLines = 0;
constexpr int kNumbers = 1;
constexpr int kOrders = 2;
// One place is kept back: with 100 places, 99 lines could be entered. AddItemm applies the limit
// to new lines only.
constexpr int kMostLines = static_cast<int>(kProductLinePlaces) - 1;

// The stock figures emptied for a product not found (the description and unit aside).
constexpr int kStockLabels[] = {16, 19, 20, 22, 23, 24, 25, 27, 28, 29, 30, 31, 37, 41, 42, 43, 44, 45};
// Those a product without a prodmore record leaves empty.
constexpr int kProdmoreLabels[] = {20, 22, 23, 24, 25, 27, 28, 29, 30, 31, 37, 41, 42, 43, 44, 45};

// Right-aligned to two characters, so 7 becomes " 7" and lines up with 10 in the fixed-pitch list.
std::string ItemNumber(int number) {
    return core::RightAlignNum(std::to_string(number), 2);
}

using records::Mid;

// A widget that is not a QFrame makes the cast null, and the label is then left as it was.
void Bordered(ui::Label& label) {
    auto* frame = qobject_cast<QFrame*>(label.widget());
    if (frame) frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

} // namespace

// The order of the steps matters: controls are added before anything indexes them, fonts are set
// before the character width is measured, and layouts and events come last, when the controls they
// use exist.
InvProds::InvProds() : ui::Form("InvProds") {
    SetCaption("Invoice Products   F3=Customer   F4=Product");
    KeyPreview = true;

    for (int i = 0; i <= 45; ++i)
        Label1.Add(i);
    // Nine is the length to which LookUpCode pads a code. The limits of 4 and 8 equal the widths
    // at which List1_Click reads the quantity and price back out of a line, so they must change
    // together.
    Text1.Add(kCodeBox).SetMaxLength(9);
    Text1.Add(kQuantityBox).SetMaxLength(4);
    Text1.Add(kPriceBox).SetMaxLength(8);
    for (int i = 0; i <= 2; ++i)
        List1.Add(i);
    Command2.Add(0).SetCaption("&Add");
    Command2.Add(1).SetCaption("&Delete");
    Command3.SetCaption("Total Volume / Weight");
    Command3.SetToolTipText("Total for all products in list");
    Check1.Add(0).SetCaption("Add Manufactured Prods to Job");
    Command4.SetCaption("Convert Selected Products to Unfinished Inv");
    Command1.SetCaption("&Back");

    Label1(0).SetCaption("Product Code");
    Label1(1).SetCaption("Quantity");
    Label1(2).SetCaption("Unit  Price ");
    Label1(8).SetCaption("Item");
    Label1(7).SetCaption("Prod Code  Description                        Qty   Unit Pr  Amount");
    Label1(9).SetCaption("Current Stock");
    Label1(10).SetCaption("Stock 'Pending'");
    const char* committed[] = {"Stock on Back Order", "Stock on UnPaid Proforma", "Stock on Awaiting Order Number",
                               "Stock on Unfinished Invoices", "Stock on Proforma Invoices"};
    for (int i = 0; i < 5; ++i)
        Label1(11 + i).SetCaption(committed[i]);
    Label1(17).SetCaption("Nett Stock");
    Label1(18).SetCaption("Outstanding Orders");
    Label1(21).SetCaption("Supp   Order No Quantity Due Date");
    const char* carton[] = {"Length (cm)", "Width (cm)", "Depth (cm)", "Volume (m3)", "Weight (kg)"};
    for (int i = 0; i < 5; ++i)
        Label1(32 + i).SetCaption(carton[i]);
    Label1(26).SetCaption("Carton");

    List2.SetStyle(ui::ListBox::Checkbox);
    List2.SetVisible(false);
    List2.widget()->setFocusPolicy(Qt::NoFocus);
    List1(kLines).SetMultiSelect(ui::ListBox::Extended);
    // This hidden list serves as a sorter: GetProdStats adds the orders to it and reads them back
    // in order.
    List1(kOrders).SetSorted(true);
    List1(kOrders).SetVisible(false);
    for (ui::Control* c : std::initializer_list<ui::Control*>{&Text1(0), &Text1(1), &Text1(2), &List1(0), &List1(1),
                                                              &Label1(7), &Label1(8), &Label1(21), &Label1(22),
                                                              &Label1(23), &Label1(24), &Label1(25), &List2})
        c->SetFontName("Courier New");
    // Measured after Courier New is set. In a fixed-pitch font one digit's width stands for any
    // character, so the widths below are counts of characters plus a margin: at 8 pixels a
    // character, the quantity box is 6 * 8 + 8 = 56 pixels wide.
    const QFontMetrics fixed(Text1(0).widget()->font());
    const int charWidth = fixed.horizontalAdvance('0');

    Bordered(Label1(3));
    Bordered(Label1(19));
    Label1(19).SetAlignment(2);
    for (int i : {16, 20, 37, 41, 42, 43, 44, 45, 27, 28, 29, 30, 31}) {
        Bordered(Label1(i));
        Label1(i).SetAlignment(1);
        Label1(i).widget()->setFixedWidth(charWidth * 10 + 12);
    }
    Label1(3).widget()->setMinimumWidth(charWidth * 33);
    Text1(0).widget()->setFixedWidth(charWidth * 11 + 8);
    Text1(1).widget()->setFixedWidth(charWidth * 6 + 8);
    Text1(2).widget()->setFixedWidth(charWidth * 10 + 8);
    List1(kNumbers).widget()->setFixedWidth(charWidth * 3 + 12);
    List1(kNumbers).widget()->setFocusPolicy(Qt::NoFocus);
    List1(kLines).widget()->setMinimumWidth(charWidth * 79 + 24);
    List1(kLines).widget()->setMinimumHeight(300);
    List2.widget()->setFixedWidth(charWidth * 50 + 30);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(8);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(16);
    page->addLayout(columns, 1);
    LayOutLines(*columns, charWidth);
    LayOutStockPosition(*columns);
    LayOutButtons(*page);
    ConnectEvents();
}

// The entry row, the headings and the lines.
void InvProds::LayOutLines(QHBoxLayout& columns, int charWidth) {
    auto* left = new QVBoxLayout;
    columns.addLayout(left, 1);
    auto* entry = new QGridLayout;
    entry->setHorizontalSpacing(8);
    entry->addWidget(Label1(0).widget(), 0, 0);
    entry->addWidget(Text1(0).widget(), 0, 1);
    entry->addWidget(Label1(3).widget(), 0, 2, 1, 5);
    entry->addWidget(Label1(6).widget(), 1, 4);
    entry->addWidget(Label1(1).widget(), 2, 0);
    entry->addWidget(Text1(1).widget(), 2, 1, Qt::AlignLeft);
    entry->addWidget(Label1(2).widget(), 2, 3, Qt::AlignRight);
    entry->addWidget(Text1(2).widget(), 2, 4);
    entry->addWidget(Label1(4).widget(), 2, 5);
    entry->addWidget(Label1(5).widget(), 2, 6);
    // Column 7 holds no widget and takes the spare width, which pushes Add and Delete to the
    // right.
    entry->setColumnStretch(7, 1);
    entry->addWidget(Command2(0).widget(), 2, 8);
    entry->addWidget(Command2(1).widget(), 2, 9);
    left->addLayout(entry);
    auto* headings = new QHBoxLayout;
    headings->addWidget(Label1(8).widget());
    // The same width as the numbers list, so that each heading stays above its own list.
    Label1(8).widget()->setFixedWidth(charWidth * 3 + 12);
    headings->addWidget(Label1(7).widget(), 1);
    left->addLayout(headings);
    auto* lists = new QHBoxLayout;
    lists->setSpacing(2);
    lists->addWidget(List1(kNumbers).widget());
    lists->addWidget(List1(kLines).widget(), 1);
    left->addLayout(lists, 1);
}

// The stock position, carton and orders of the product in hand.
void InvProds::LayOutStockPosition(QHBoxLayout& columns) {
    auto* right = new QVBoxLayout;
    columns.addLayout(right);
    right->addWidget(Label1(19).widget());
    auto* stock = new QGridLayout;
    stock->setVerticalSpacing(4);
    int row = 0;
    // Sets a caption beside its value and moves down a row. Caption and value numbers follow no
    // common offset, so the caller gives both: caption 11 goes with value 41, but caption 32 with
    // value 27.
    auto figure = [&](int caption, int value) {
        stock->addWidget(Label1(caption).widget(), row, 0);
        stock->addWidget(Label1(value).widget(), row, 1);
        ++row;
    };
    figure(9, 16);
    figure(10, 37);
    for (int i = 0; i < 5; ++i)
        figure(11 + i, 41 + i);
    figure(17, 20);
    stock->addWidget(Label1(26).widget(), row++, 0);
    for (int i = 0; i < 5; ++i)
        figure(32 + i, 27 + i);
    right->addLayout(stock);
    right->addSpacing(6);
    right->addWidget(Label1(18).widget());
    for (int i = 21; i <= 25; ++i)
        right->addWidget(Label1(i).widget());
    right->addStretch(1);
}

void InvProds::LayOutButtons(QVBoxLayout& page) {
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Command3.widget());
    bottom->addSpacing(12);
    bottom->addWidget(Check1(0).widget());
    bottom->addSpacing(12);
    bottom->addWidget(Command4.widget());
    bottom->addStretch(1);
    bottom->addWidget(Command1.widget());
    page.addLayout(bottom);
}

void InvProds::ConnectEvents() {
    Text1.On().Change = [this](int Index) { Text1_Change(Index); };
    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
    // A pick can arrive as a tick or as a click. List2_ItemCheck hides the list when it is done,
    // so a second event for the same pick finds it hidden and does nothing.
    List2.On().ItemCheck = [this](int, int Item) { List2_ItemCheck(Item); };
    List2.On().Click = [this](int) { List2_ItemCheck(List2.ListIndex()); };
    core::LoadOnEveryClick(List1(kLines));
    List1.On().Click = [this](int Index) { List1_Click(Index); };
    Command2.On().Click = [this](int Index) { Command2_Click(Index); };
    Command3.On().Click = [this](int) { Command3_Click(); };
    // ConvertSelected may be unset, and the button then does nothing.
    Command4.On().Click = [this](int) {
        if (ConvertSelected) ConvertSelected(*this);
    };
    Command1.On().Click = [this](int) { Unload(); };
}

void InvProds::Form_Resize() {
    // The type-ahead list floats over the form under the code box.
    const QPoint at = Text1(kCodeBox).widget()->mapTo(this, QPoint(0, Text1(kCodeBox).widget()->height()));
    // List2 belongs to none of the layouts, so nothing else here places it when the form changes
    // size; raising it keeps it above the widgets it covers.
    List2.widget()->move(at);
    List2.widget()->raise();
}

void InvProds::Form_Load() {
    const bool quote = core::DocumentKind == 1;
    if (quote) SetCaption("Quote  Products        F3=Customers   F4=Products");
    Command4.SetVisible(quote);
    Check1(0).SetValue(ui::vbChecked);
    // No line is chosen yet; List1_Click puts the index of the clicked line here.
    EditLineIndex = -1;
    const bool trade = core::PriceLevel != 0;
    Label1(4).SetCaption(trade ? "Ex  GST" : "ex GST");
    Label1(6).SetCaption(trade ? " Trade  " : " W'sale ");
    FillLists(ProductLines);
}

// Refills both lists together, so that a row in the numbers list always stands for the same row in
// the lines list. Numbers start at 1 while rows start at 0.
void InvProds::FillLists(const std::vector<std::string>& lines) {
    List1(kLines).Clear();
    List1(kNumbers).Clear();
    const int count = LineCount(lines);
    for (int i = 0; i < count; ++i) {
        List1(kLines).AddItem(lines[static_cast<size_t>(i)]);
        List1(kNumbers).AddItem(ItemNumber(i + 1));
    }
}

int InvProds::LineCountShown() const {
    return List1(kLines).ListCount();
}

// The list on screen is the working copy, so added lines reach ProductLines here, or earlier if a
// line is deleted. The array is made anew with three empty entries after the last line: five lines
// give eight entries, of which 5 to 7 are empty.
void InvProds::Form_Unload(int&) {
    const int count = LineCountShown();
    ProductLines.assign(static_cast<size_t>(count + 3), std::string());
    for (int i = 0; i < count; ++i)
        ProductLines[static_cast<size_t>(i)] = List1(kLines).List(i);
    core::ProductLineCount = count;
    EditLineIndex = 0;
}

// --- entry boxes ------------------------------------------------------------------------------

void InvProds::Text1_Change(int Index) {
    if (Index != kCodeBox || PickListState == 3) return;
    core::ProductPickList(Text1(kCodeBox).Text(), List2, 2, &Text1(kCodeBox));
    if (PickListState == 2) Text1(kQuantityBox).SetFocus();
}

void InvProds::Text1_GotFocus(int Index) {
    Text1(Index).SelectAll();
}

// Return steps from code to quantity to price, and in the price box adds the line. KeyAscii is
// zeroed so that the box does not handle the key as well. Moving off the code box runs LookUpCode,
// which fills in the price of a known product.
void InvProds::Text1_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii != ui::vbKeyReturn) return;
    KeyAscii = 0;
    if (Index == kPriceBox)
        AddItemm();
    else
        Text1(Index + 1).SetFocus();
}

void InvProds::Text1_LostFocus(int Index) {
    if (Index == kCodeBox) LookUpCode();
}

// Codes are looked up in upper case and padded to nine characters: "ab12" becomes "AB12" and five
// blanks. PickListState goes to 3 first because writing the padded code back changes the box. An
// unknown code empties the description, unit and stock figures but leaves the price box alone; a
// known one overwrites the price with the sell price for the document's date and price level.
void InvProds::LookUpCode() {
    PickListState = 3;
    const std::string code = core::UpperCase(core::PadRight(Text1(kCodeBox).Text(), 9));
    Text1(kCodeBox).SetText(code);
    if (core::FindRecord(code, kProductSlot) != 0) {
        ClearStock();
        Label1(3).SetCaption("");
        Label1(5).SetCaption("");
    } else {
        const std::string product = core::RecordBuffer;
        Label1(19).SetCaption("Code: " + records::Product.get(product, "CODE"));
        Label1(3).SetCaption(records::Product.get(product, "DESCRIPTIN"));
        Label1(5).SetCaption(records::Product.get(product, "STOCKUNIT"));
        const double price =
            products::CalcSellPrices(product, core::DocumentDate).AtLevel(core::PriceLevel, 1);
        Text1(kPriceBox).SetText(core::FormatMoney(price, 8));
        GetProdStats(product);
    }
    PickListState = 0;
}

void InvProds::ClearStock() {
    for (int i : kStockLabels)
        Label1(i).SetCaption("");
    List1(kOrders).Clear();
}

// Also called from List1_Click, which does not go through LookUpCode, so the code caption is set
// here too. The labels are emptied before they are filled, or a product with fewer figures would
// keep those of the one before.
void InvProds::GetProdStats(const std::string& product) {
    const StockPosition position = ReadStockPosition(product);
    Label1(16).SetCaption(position.currentStock);
    Label1(19).SetCaption("Code: " + records::Product.get(product, "CODE"));
    for (int i : kProdmoreLabels)
        Label1(i).SetCaption("");
    // An empty first committed figure marks a product without a prodmore record; its nett, pending
    // and carton labels then stay blank.
    if (!position.committed[0].empty()) {
        for (int k = 0; k < 5; ++k)
            Label1(41 + k).SetCaption(position.committed[static_cast<size_t>(k)]);
        Label1(20).SetCaption(position.nett);
        Label1(37).SetCaption(position.pending);
        Label1(27).SetCaption(position.length);
        Label1(28).SetCaption(position.width);
        Label1(29).SetCaption(position.depth);
        Label1(30).SetCaption(position.volume);
        Label1(31).SetCaption(position.weight);
    }
    List1(kOrders).Clear();
    for (const std::string& entry : position.orders)
        List1(kOrders).AddItem(entry);
    // Labels 22 to 25 take the first four orders in the sorted list's order. With six orders the
    // last two are not shown; with one, labels 23 to 25 stay empty.
    for (int i = 0; i < 4 && i < List1(kOrders).ListCount(); ++i)
        Label1(22 + i).SetCaption(OrderEntryText(List1(kOrders).List(i)));
}

// Does nothing while the list is hidden, while another pick is writing the code box, or when no
// row is selected. An entry starts with the nine-character code, and that part alone goes into the
// box; LookUpCode supplies the rest.
void InvProds::List2_ItemCheck(int Item) {
    if (!List2.Visible() || PickListState == 3 || Item < 0 || Item >= List2.ListCount()) return;
    const std::string entry = List2.List(Item);
    PickListState = 3;
    Text1(kCodeBox).SetText(entry.substr(0, 9));
    LookUpCode();
    Text1(kQuantityBox).SetFocus();
    List2.SetVisible(false);
    PickListState = 0;
}

// --- the lines --------------------------------------------------------------------------------

void InvProds::List1_Click(int Index) {
    if (Index != kLines) return;
    const int index = List1(kLines).ListIndex();
    if (index < 0) return;
    EditLineIndex = index;
    const std::string line = List1(kLines).List(index);
    Text1(kCodeBox).SetText(ProductLineCode(line));
    // Writing the code box above runs Text1_Change without PickListState held at 3, which may
    // bring up the pick list, so it is hidden again.
    List2.SetVisible(false);
    // A line is fixed-width text: 32 characters of description from position 11, four of quantity
    // from 44 and eight of price from 51. These positions must agree with what BuildProductLine
    // writes.
    Label1(3).SetCaption(Mid(line, 11, 32));
    Text1(kQuantityBox).SetText(core::Trim(Mid(line, 44, 4)));
    Text1(kPriceBox).SetText(core::Trim(Mid(line, 51, 8)));
    List1(kNumbers).SetListIndex(index);
    if (core::FindRecord(ProductLineCode(line), kProductSlot) == 0) {
        // A copy: the stock figures' own look-ups refill the record buffer.
        const std::string product = core::RecordBuffer;
        GetProdStats(product);
    }
}

void InvProds::Command2_Click(int Index) {
    if (Index == 0)
        AddItemm();
    else
        RemoveItemm();
}

// Builds a line from the entry boxes and puts it in the list; ProductLines itself is not touched.
// A line that is refused leaves the code and quantity in their boxes, but the price and
// description are cleared in every case and the focus returns to the code box.
void InvProds::AddItemm() {
    const std::string code = core::UpperCase(core::PadRight(core::Trim(Text1(kCodeBox).Text()), 9));
    if (!core::Trim(code).empty() && core::FindRecord(code, kProductSlot) == 0) {
        // An unknown code adds nothing and says nothing; a missing group says so and still adds.
        const std::string product = core::RecordBuffer;
        const products::SellPrices prices = products::CalcSellPrices(product, core::DocumentDate);
        // A quantity that reads as 0 becomes 1 before the line is built, so such a line is entered
        // for one unit.
        if (core::ParseInt(Text1(kQuantityBox).Text()) == 0) Text1(kQuantityBox).SetText("1");
        const std::string line = BuildProductLine(product, Text1(kQuantityBox).Text(),
                                                  Text1(kPriceBox).Text(), SalePriceApplies(prices));
        std::vector<std::string> lines;
        for (int i = 0; i < LineCountShown(); ++i)
            lines.push_back(List1(kLines).List(i));
        // A code already in the list is not held to the limit: with kMostLines rows shown it can
        // still be entered again, while a new code is refused.
        const bool replaces = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return ProductLineCode(l) == ProductLineCode(line);
        });
        if (!ProductLineFits(line)) {
            core::MsgBox("Amount too large!");
        } else if (!replaces && LineCountShown() >= kMostLines) {
            core::MsgBox("Too many lines!");
        } else {
            const int index = PlaceProductLine(lines, line);
            // An index below the shown count means an existing row, which is overwritten and keeps
            // its item number. Otherwise the line goes at the end and gets the next number, so
            // index 4 becomes item 5.
            if (index < LineCountShown()) {
                List1(kLines).SetList(index, line);
            } else {
                List1(kLines).AddItem(line);
                List1(kNumbers).AddItem(ItemNumber(index + 1));
            }
            List1(kNumbers).SetListIndex(index);
            Text1(kQuantityBox).SetText("1");
            // Held at 3 while the box is emptied, so that the change does not start the pick list;
            // it goes back to 0 below on every path.
            PickListState = 3;
            Text1(kCodeBox).SetText("");
        }
    }
    Text1(kPriceBox).SetText("");
    PickListState = 0;
    Text1(kCodeBox).SetFocus();
    Label1(3).SetCaption("");
}

// After the removal ProductLines is rebuilt from what is left, and FillLists then renumbers from
// 1, so deleting item 2 of 4 leaves items 1 to 3 without a gap.
void InvProds::RemoveItemm() {
    core::RemoveSelectedLine(List1(kLines));
    const int count = LineCountShown();
    ProductLines.assign(static_cast<size_t>(count + 3), std::string());
    for (int i = 0; i < count; ++i)
        ProductLines[static_cast<size_t>(i)] = List1(kLines).List(i);
    FillLists(ProductLines);
    Text1(kCodeBox).SetFocus();
}

void InvProds::Command3_Click() {
    std::vector<std::string> lines;
    for (int i = 0; i < LineCountShown(); ++i)
        lines.push_back(List1(kLines).List(i));
    // The lines are passed on with an empty one after the last, as they stand in ProductLines; an
    // empty list gives that blank line alone.
    lines.emplace_back();
    const VolumeWeight total = TotalVolumeWeight(lines);
    core::MsgBox("Total Volume = " + core::Format4Dec(total.volume, 8) + "m3" + "\r" + "Total Weight =" +
                   core::GeneralNumber(total.weight) + "kg",
               ui::vbOKOnly, "Summary");
}

// --- keys -------------------------------------------------------------------------------------

void InvProds::ProductSearch() {
    List2.SetVisible(false);
    core::PickedText.clear();
    LookUpProduct();
    if (core::Trim(core::PickedText).empty() || !IsLoaded()) return;
    const std::string code = core::PadRight(core::PickedText, 9);
    PickListState = 3;
    Text1(kCodeBox).SetText(code);
    if (core::FindRecord(code, kProductSlot) == 0)
        Label1(3).SetCaption(records::Product.get(core::RecordBuffer, "DESCRIPTIN"));
    PickListState = 0;
    Text1(kQuantityBox).SetFocus();
}

// Escape is handled first, then F2 closes the form as well. Any key without a case of its own is
// offered to the pick list, and a result of 0 or more is the row it picks.
void InvProds::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    if (core::CloseOnEscape(KeyCode, *this)) return;
    switch (KeyCode) {
    case ui::vbKeyF2:
        KeyCode = 0;
        Unload();
        return;
    case ui::vbKeyF3:
        core::LookUpInPartySearch(core::kCustomerParty, core::SearchTable::Own);
        break;
    case ui::vbKeyF4:
        ProductSearch();
        break;
    default: {
        const int picked = core::PickListHotKey(KeyCode, List2);
        if (picked >= 0) List2_ItemCheck(picked);
        return;
    }
    }
    // Reached after F3 and F4 only, since the other cases return; the count stops at 0.
    if (HotKeyCountdown > 0) --HotKeyCountdown;
}

} // namespace sales
