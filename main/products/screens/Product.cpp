/*
 * Edits products: shows one record in numbered boxes, collects the boxes into a ProductEntry and
 * passes that to the save rules. The product table's current record drives the display, so
 * searching, browsing and picking first position the table and then call DisplayProd. MasterRecord
 * carries the request for an empty form, and PickListState 3 marks text set by the program, so
 * that the code box does not open its pick list. Stock value changes not yet posted to the ledger
 * are kept by padded product code until a save or a deletion. The product table is expected on its
 * code tag between actions, so code that switches to the group tag has to switch back.
 */
#include "Product.h"

#include <algorithm>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/browse.h"
#include "core/screens/editor_rows.h"
#include "core/formats.h"
#include "core/money_rules.h"
#include "core/screens/picklists/party_search.h"
#include "core/screens/picklists/pick_lists.h"
#include "core/record_merge.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "core/screen_seams.h"
#include "main/products/screens/AdjustStock.h"
#include "main/products/screens/EdStock.h"
#include "main/products/screens/ProdDim.h"
#include "main/products/screens/ProdSrch.h"
#include "main/products/screens/ProdStatus.h"
#include "main/products/screens/next_box_keys.h"
#include "main/products/product_editor.h"
#include "main/products/product_slots.h"
#include "main/products/sell_prices.h"
#include "platform/table/table.h"
#include "platform/ui/app.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/vb.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"

namespace products {
namespace {

constexpr int kEnter = 13;
constexpr int kProductListCaller = 1;
// DisplayProd shows empty boxes when MasterRecord holds this mark, and clears it afterwards so
// that it works once.
constexpr const char* kBlankDisplayMark = "new";
constexpr const char* kNoAccess = "You have No Access to this function!";

// Where record 1 of config1.dat says whether the price points are typed inc GST (offsets from 0).
constexpr size_t kWholesalePriceIncOffset = 206;
constexpr size_t kRetailPriceIncOffset = 207;

// These are more than typing limits: DisplayProd uses the first twelve as field widths when it
// steps through the record. Changing one of those moves each field read after it.
constexpr std::array<int, 22> kMaxLengths = {9, 32, 8, 3, 55, 3, 5, 8, 8, 8, 4, 5, 8, 3, 8, 8, 16, 8, 5, 8, 8, 4};

// The prodmore fields of boxes 15..21.
constexpr std::array<const char*, 7> kExtensionFields = {"USPRICE",    "BARCODE", "PENDING", "MOULDDEPTH",
                                                         "SALEWS",     "SALETR",  "RRP_FACTOR"};

// Where Enter (or Down) in each box sends the focus.
constexpr std::array<int, 22> kNextBox = {1,  4,  3,  4,     5,  6,       7,     8,  9,  10, 11,
                                          18, 13, 15, kStay, 16, kToSave, kStay, 13, 20, 21, kToSave};

// Caption labels sit in Label1 from here, clear of the labels the screen fills.
constexpr int kCaptionBase = 60;

// A configuration record too short to hold the flag counts as not set.
bool ConfigFlagSet(size_t offset) {
    return offset < core::ConfigRecord1.size() && core::ConfigRecord1[offset] == '1';
}

} // namespace

// The controls are added before the layout, which places them by number. The captions take their
// numbers from one running counter, so they must be made in a single pass.
Product::Product() : ui::Form("Product") {
    KeyPreview = true;
    SetCaption("Product   <F3> Customer      <F4> Product   <F5> Edit Stock value   <F6> Batch Change");
    AddControls();

    // The captions are labels numbered from kCaptionBase in the order the form shows them.
    int nextCaption = kCaptionBase;
    const Caption caption = [&](const char* text) { return core::AddCaption(Label1, nextCaption++, text); };
    auto* form = new QHBoxLayout(this);
    form->setContentsMargins(12, 12, 12, 12);
    form->setSpacing(16);
    auto* left = new QVBoxLayout;
    form->addLayout(left);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(6);
    left->addLayout(fields);
    LayOutFields(*fields, caption);
    LayOutPrices(*left, caption);
    LayOutChecksAndButtons(*left);
    LayOutProductList(*form);
    ConnectEvents();
}

// Creates the numbered controls the rest of the form refers to. The labels are the ones filled
// with data: 19 stock on order, 28 to 33 the sell prices, 34 and 37 the Inc or Ex marks, and 52
// the RRP.
void Product::AddControls() {
    for (int i = 0; i < 22; ++i)
        Text1.Add(i).SetMaxLength(kMaxLengths[static_cast<size_t>(i)]);
    for (int i = 0; i <= 5; ++i)
        Check1.Add(i);
    for (int i : {19, 28, 29, 30, 31, 32, 33, 34, 37, 52})
        Label1.Add(i);
    auto width = [&](int box, int pixels) { Text1(box).widget()->setFixedWidth(pixels); };
    for (int box : {2, 7, 8, 9, 12, 14, 15, 17, 19, 20})
        width(box, 80);
    for (int box : {3, 5, 6, 10, 11, 13, 18, 21})
        width(box, 56);
    width(0, 110);
    width(16, 150);
}

// Places the boxes row by row. Box numbers follow the record and the save code, not the position
// on the form, so moving a box here needs no new number.
void Product::LayOutFields(QGridLayout& fields, const Caption& caption) {
    int row = 0;
    fields.addWidget(caption("Code"), row, 0);
    fields.addWidget(Text1(0).widget(), row, 1);
    fields.addWidget(caption("Group"), row, 2, Qt::AlignRight);
    Combo1.SetStyle(ui::ComboBox::DropDownList);
    fields.addWidget(Combo1.widget(), row, 3, 1, 5);
    ++row;
    fields.addWidget(caption("Description"), row, 0);
    fields.addWidget(Text1(1).widget(), row, 1, 1, 7);
    ++row;
    fields.addWidget(caption("Product Type"), row, 0);
    Combo2.SetStyle(ui::ComboBox::DropDownList);
    fields.addWidget(Combo2.widget(), row, 1);
    fields.addWidget(caption("Job #"), row, 2, Qt::AlignRight);
    fields.addWidget(Text1(2).widget(), row, 3);
    fields.addWidget(caption("Task #"), row, 4, Qt::AlignRight);
    fields.addWidget(Text1(3).widget(), row, 5);
    ++row;
    fields.addWidget(caption("Product Info"), row, 0);
    fields.addWidget(Text1(4).widget(), row, 1, 1, 7);
    ++row;
    fields.addWidget(caption("Stock Unit"), row, 0);
    auto* unit = new QHBoxLayout;
    unit->addWidget(Text1(5).widget());
    unit->addWidget(caption("( ea, kg, mtr, doz, ...)"));
    fields.addLayout(unit, row, 1);
    fields.addWidget(caption("BRAND"), row, 2, Qt::AlignRight);
    fields.addWidget(Text1(6).widget(), row, 3);
    fields.addWidget(caption("Waste Factor %"), row, 4, Qt::AlignRight);
    fields.addWidget(Text1(10).widget(), row, 5);
    fields.addWidget(caption("Width (mm)"), row, 6, Qt::AlignRight);
    fields.addWidget(Text1(11).widget(), row, 7);
    ++row;
    fields.addWidget(caption("Unit Cost"), row, 0);
    fields.addWidget(Text1(7).widget(), row, 1);
    Combo3.SetStyle(ui::ComboBox::DropDownList);
    fields.addWidget(Combo3.widget(), row, 2, 1, 2);
    fields.addWidget(caption("'Real' Cost"), row, 4, Qt::AlignRight);
    fields.addWidget(Text1(12).widget(), row, 5);
    fields.addWidget(caption("Pickface Code"), row, 6, Qt::AlignRight);
    fields.addWidget(Text1(13).widget(), row, 7);
    ++row;
    fields.addWidget(caption("Price Points"), row, 0);
    auto* points = new QHBoxLayout;
    points->setSpacing(6);
    points->addWidget(caption("Wholesale"));
    points->addWidget(Text1(8).widget());
    points->addWidget(Label1(37).widget());
    points->addSpacing(12);
    points->addWidget(caption("Trade"));
    points->addWidget(Text1(9).widget());
    points->addWidget(Label1(34).widget());
    points->addStretch(1);
    fields.addLayout(points, row, 1, 1, 4);
    fields.addWidget(caption("These override prices derived from Product group markup."), row, 5, 1, 3);
    ++row;
    fields.addWidget(caption("Current Stock"), row, 0);
    fields.addWidget(Text1(14).widget(), row, 1);
    fields.addWidget(caption("Stock on Order"), row, 2, Qt::AlignRight);
    fields.addWidget(Label1(19).widget(), row, 3);
    fields.addWidget(caption("Pending Stock"), row, 4, Qt::AlignRight);
    fields.addWidget(Text1(17).widget(), row, 5);
    ++row;
    fields.addWidget(caption("$US Price"), row, 0);
    fields.addWidget(Text1(15).widget(), row, 1);
    fields.addWidget(caption("Barcode"), row, 2, Qt::AlignRight);
    fields.addWidget(Text1(16).widget(), row, 3, 1, 3);
    fields.addWidget(caption("Moulding  Depth (mm)"), row, 6, Qt::AlignRight);
    fields.addWidget(Text1(18).widget(), row, 7);
    ++row;
    fields.addWidget(caption("SALE  Price"), row, 0);
    auto* sale = new QHBoxLayout;
    sale->setSpacing(6);
    sale->addWidget(caption("Wholesale"));
    sale->addWidget(Text1(19).widget());
    sale->addSpacing(12);
    sale->addWidget(caption("Trade"));
    sale->addWidget(Text1(20).widget());
    sale->addStretch(1);
    fields.addLayout(sale, row, 1, 1, 4);
    fields.addWidget(caption("RRP Factor"), row, 4, Qt::AlignRight);
    fields.addWidget(Text1(21).widget(), row, 5);
    Text1(21).SetToolTipText("Factor applied to Wholesale Price Point to get RRP");
    fields.addWidget(caption("RRP"), row, 6, Qt::AlignRight);
    fields.addWidget(Label1(52).widget(), row, 7);
}

// The sell prices the product's price points and group give, each under its caption.
void Product::LayOutPrices(QVBoxLayout& left, const Caption& caption) {
    auto* prices = new QGridLayout;
    prices->setHorizontalSpacing(16);
    const char* priceCaptions[] = {"Wholesale  Ex GST", "Wholesale  GST", "Wholesale  Inc GST",
                                   "Trade   Ex GST",    "Trade GST",      "Trade  Inc GST"};
    for (int i = 0; i < 6; ++i) {
        // Captions and values alternate in rows of three: i = 4 puts its caption in row 2, column
        // 1 and its value in row 3 below it.
        prices->addWidget(caption(priceCaptions[i]), (i / 3) * 2, i % 3);
        auto& value = Label1(28 + i);
        value.SetFontName("Courier New");
        prices->addWidget(value.widget(), (i / 3) * 2 + 1, i % 3);
    }
    prices->setColumnStretch(3, 1);
    left.addLayout(prices);
}

void Product::LayOutChecksAndButtons(QVBoxLayout& left) {
    auto* checks = new QGridLayout;
    Check1(0).SetCaption("Inventory Product");
    Check1(1).SetCaption("Show on Price List");
    Check1(4).SetCaption("Exclusive");
    Check1(5).SetCaption("Exclude Commission");
    Check1(3).SetCaption("Update General Ledger when change in Cost or Stock");
    // The position in each of these two lists is the value exchanged with the record: 0 or 1 for
    // the product type, and 0 or 1 for the cost type. Their order must not change.
    Combo2.AddItem("Purchased");
    Combo2.AddItem("Manufactured");
    Combo3.AddItem("Standard Cost Price");
    Combo3.AddItem("Protected Cost Price");
    checks->addWidget(Check1(0).widget(), 0, 0);
    checks->addWidget(Check1(1).widget(), 0, 1);
    checks->addWidget(Check1(4).widget(), 0, 2);
    checks->addWidget(Check1(5).widget(), 0, 3);
    checks->addWidget(Check1(3).widget(), 1, 0, 1, 4);
    left.addLayout(checks);

    auto* actions = new QHBoxLayout;
    Command1.SetCaption("Sa&ve");
    Command2.SetCaption("&New");
    Command3.SetCaption("&Delete");
    Command4.SetCaption("E&xit");
    for (auto* b : {&Command1, &Command2, &Command3, &Command4})
        actions->addWidget(b->widget());
    actions->addSpacing(16);
    const char* moves[] = {"&First", "&Last", "N&ext", "&Prev"};
    // The button numbers select the step in Command5_Click, which holds its steps in this same
    // order.
    for (int i = 0; i < 4; ++i) {
        auto& b = Command5.Add(i);
        b.SetCaption(moves[i]);
        actions->addWidget(b.widget());
    }
    left.addLayout(actions);
    auto* satellites = new QHBoxLayout;
    const char* satelliteCaptions[] = {"Dimensions / Weight", "Stock Status", "&Adjust Current Stock"};
    // Command7_Click tells the three screens apart by these numbers.
    for (int i = 0; i < 3; ++i) {
        auto& b = Command7.Add(i);
        b.SetCaption(satelliteCaptions[i]);
        satellites->addWidget(b.widget());
    }
    left.addLayout(satellites);
    left.addStretch(1);
}

// The existing products' list beside the fields, and the pick list floating over them.
void Product::LayOutProductList(QHBoxLayout& form) {
    auto* right = new QVBoxLayout;
    form.addLayout(right, 1);
    Command6.SetCaption("Show Existing Products");
    right->addWidget(Command6.widget());
    Check1(2).SetCaption("Products for Selected Group Only");
    right->addWidget(Check1(2).widget());
    List1.SetFontName("Courier New");
    List1.SetFontSize(8.25);
    List1.widget()->setMinimumWidth(360);
    right->addWidget(List1.widget(), 1);
    // Hidden until the button above it is pressed, which also fills it.
    List1.SetVisible(false);

    // The pick list floats over the fields under the code box.
    List2.SetFontName("Courier New");
    List2.SetFontSize(8.25);
    // The list belongs to no layout; Text1_Change has it placed each time the code text changes.
    List2.SetVisible(false);
}

// Joins the controls to their handlers. Events of an array arrive with the control's number, so
// one handler serves all boxes.
void Product::ConnectEvents() {
    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { Command2_Click(); };
    Command3.On().Click = [this](int) { Command3_Click(); };
    Command4.On().Click = [this](int) { Unload(); };
    Command5.On().Click = [this](int Index) { Command5_Click(Index); };
    Command6.On().Click = [this](int) { Command6_Click(); };
    Command7.On().Click = [this](int Index) { Command7_Click(Index); };
    Combo1.On().KeyPress = [this](int, int& KeyAscii) { Combo1_KeyPress(KeyAscii); };
    List2.On().Click = [this](int) { List2_Click(); };
    Text1.On().Change = [this](int Index) { Text1_Change(Index); };
    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().KeyDown = [this](int Index, int& KeyCode, int Shift) { Text1_KeyDown(Index, KeyCode, Shift); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
}

void Product::Form_Load() {
    // A value other than 0 makes the product search use the tables opened here instead of opening
    // its own.
    core::ProdSrchCaller = 1;
    core::OpenTable("Product", kProductSlot, "CODE", kCodeTagSlot);
    if (core::DataHandles[kProductSlot])
        core::TagHandles[kGroupTagSlot] = table::d4tag(core::DataHandles[kProductSlot], "GROUP");
    core::OpenTable("Prodgrp", kProdGrpSlot, "GroupNum", kGroupNumTagSlot);
    core::OpenTable("Genled", kGenledSlot, "CODE", kGenledSlot);
    core::OpenTable("Prodmore", kProdmoreSlot, "CODE", kProdmoreTagSlot);
    core::OpenTable("StockChg", kStockChgSlot, "CODE", kStockChgSlot);
    core::OpenTable("SordProd", kSordProdSlot, "PROD", kSordProdSlot);
    core::OpenTable("Sorder", kSorderSlot, "ORDERNUM", kSorderSlot);
    // Without the supplier-order table the set-up ends here, leaving the group list unfilled.
    if (!core::DataHandles[kSorderSlot]) return;

    Label1(37).SetCaption(ConfigFlagSet(kWholesalePriceIncOffset) ? "Inc" : "Ex");
    Label1(34).SetCaption(ConfigFlagSet(kRetailPriceIncOffset) ? "Inc" : "Ex");
    Combo1.Clear();
    // Entry 0 stands for no group, so a position above 0 means a real one. The real entries start
    // with the group number, whose four characters are cut out wherever the group is needed.
    Combo1.AddItem("No Group Selected");
    table::Data4* groups = core::DataHandles[kProdGrpSlot];
    for (int rc = table::d4top(groups); rc == table::r4success; rc = table::d4skip(groups, 1)) {
        const std::string group = core::GetRecord(kProdGrpSlot);
        Combo1.AddItem(records::ProdGrp.get(group, "GROUPNUM") + " " + records::ProdGrp.get(group, "DESCRIPTN"));
    }
    Combo1.SetListIndex(0);
    // Where the table stands only places the display that follows, blank when nothing could be read.
    (void)table::d4top(core::DataHandles[kProductSlot]);
    Combo2.SetListIndex(0);
    Combo3.SetListIndex(0);
}

void Product::Form_Unload(int& Cancel) {
    (void)Cancel;
    // Put back to 0 so that a product search opened elsewhere afterwards opens its own tables.
    core::ProdSrchCaller = 0;
    core::CloseAllTables();
}

void Product::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    // Escape is dealt with first. A key that is neither Escape nor one of the function keys below
    // is offered to the pick list at the end.
    if (core::CloseOnEscape(KeyCode, *this)) return;
    switch (KeyCode) {
    case ui::vbKeyF2:
        Command1_Click();
        return;
    case ui::vbKeyF3:
        core::LookUpInPartySearch(core::kCustomerParty, core::SearchTable::Own);
        return;
    case ui::vbKeyF4:
        SearchProducts();
        return;
    case ui::vbKeyF5: {
        {
            // The inner block ends the stock screen before the stored stock is read again, so the
            // box shows what that screen left in the table.
            EdStock stock;
            ui::ShowModal(stock);
        }
        ShowStoredStock();
        return;
    }
    default:
        break;
    }
    const int place = core::PickListHotKey(KeyCode, List2);
    // A negative place means the key picks nothing.
    if (place >= 0) TakePick(place);
}

// Opens the product search on the group chosen here and shows the product picked. PickedText is
// emptied first, because closing the search without a pick leaves it untouched.
void Product::SearchProducts() {
    table::Data4* products = core::DataHandles[kProductSlot];
    table::d4tagSelect(products, core::TagHandles[kGroupTagSlot]);
    core::SearchGroupIndex = Combo1.ListIndex();
    core::PickedText.clear();
    {
        ProdSrch search;
        ui::ShowModal(search);
    }
    // Back to the code tag before anything else, as FindRecord below looks the product up by its
    // code.
    table::d4tagSelect(products, core::TagHandles[kCodeTagSlot]);
    if (core::PickedText.empty()) return;
    // A mark left in MasterRecord would make DisplayProd show empty boxes instead of the product
    // found.
    core::MasterRecord.clear();
    PickListState = 3;
    Text1(0).SetText(core::PickedText);
    core::FindRecord(core::PickedText, kProductSlot);
    DisplayProd();
    Text1(1).SetFocus();
    PickListState = 0;
}

// Fills the form from the current product record, or empties it when the blank mark is set. It
// does not position the table itself, and it leaves PickListState at 0, so a caller that needs 3
// afterwards must set it again.
void Product::DisplayProd() {
    PickListState = 3;
    const bool blank = core::MasterRecord == kBlankDisplayMark;
    const std::string record = blank ? records::Product.blankRecord() : core::GetRecord(kProductSlot);
    // Walks boxes 0 to 11 through the record. The code starts at 6 and takes 9, so the description
    // starts at 15; its 32 characters and one skipped position put box 2 at 48. The eight
    // positions skipped after boxes 5 and 6 hold data these boxes do not show.
    int position = 6;
    for (int i = 0; i < 12; ++i) {
        const int length = kMaxLengths[static_cast<size_t>(i)];
        if (i == 3) {
            // The task number takes two characters in the record but up to three in the box, so it
            // is converted, and the position moves on by two and not by the box's length.
            Text1(i).SetText(core::FromHex2(records::Mid(record, records::kProductTask)));
            position += 2;
        } else {
            Text1(i).SetText(core::TrimRight(records::Mid(record, {position, length})));
            position += length;
        }
        if (i == 1) ++position;
        if (i == 5 || i == 6) position += 8;
    }
    Combo2.SetListIndex(core::ParseInt(records::Product.get(record, "PRODTYPE")) == 1 ? 1 : 0);
    // Only "N" clears these two marks; a blank or any other character counts as ticked.
    Check1(0).SetValue(records::Product.get(record, "INVENTORY") == "N" ? ui::vbUnchecked : ui::vbChecked);
    Check1(1).SetValue(records::Product.get(record, "PRICELIST") == "N" ? ui::vbUnchecked : ui::vbChecked);
    // The box can hold three states, 0 to 2, and each is kept as it is. A value outside them is
    // shown as unticked.
    const int exclusive = core::ParseInt(records::Mid(record, records::kProductExclusive));
    Check1(4).SetValue(exclusive >= 0 && exclusive <= 2 ? exclusive : ui::vbUnchecked);
    Check1(5).SetValue(records::Mid(record, records::kProductExcludeCommission) == "1" ? ui::vbChecked
                                                                                       : ui::vbUnchecked);
    const int costType = core::ParseInt(records::Product.get(record, "COSTTYPE"));
    Combo3.SetListIndex(costType >= 0 && costType < 2 ? costType : 0);
    Text1(12).SetText(core::TrimRight(records::Product.get(record, "REALCOST")));
    Label1(19).SetCaption(core::Trim(records::Product.get(record, "ONORDER")));
    Text1(14).SetText(core::Trim(records::Product.get(record, "CURSTOCK")));
    Text1(13).SetText(core::Trim(records::Mid(record, records::kProductPickLocation)));
    // Remembered as shown, so that the entry built for a save carries both this figure and the one
    // now in the box.
    shownStock_ = Text1(14).Text();

    const std::string code = records::Product.get(record, "CODE");
    bool haveExtension = false;
    std::string extension;
    if (!blank) {
        // Has to run before ShowRrp below, which multiplies the price point this call sets.
        ShowSellPrices(code);
        int entry = 0;
        const std::string group = records::Product.get(record, "GROUP");
        // Entry 0 is passed over and the search ends at the first match. A group missing from the
        // list leaves the choice at "No Group Selected".
        for (int i = 1; i < Combo1.ListCount() && entry == 0; ++i)
            if (Combo1.List(i).substr(0, 4) == group) entry = i;
        Combo1.SetListIndex(entry);

        table::Data4* more = core::DataHandles[kProdmoreSlot];
        if (table::d4seek(more, code) == table::r4success) {
            haveExtension = true;
            extension = core::GetRecord(kProdmoreSlot);
            // Field i fills box 15 + i, so the barcode at index 1 goes to box 16.
            for (int i = 0; i < 7; ++i)
                Text1(15 + i).SetText(core::Trim(records::Prodmore.get(extension, kExtensionFields[static_cast<size_t>(i)])));
            ShowRrp(core::NumericValue(records::Prodmore.get(extension, "RRP_FACTOR")));
        }
    }
    // Without a prodmore record these boxes are emptied, or they would still show the figures of
    // the product before.
    if (!haveExtension) {
        for (int i = 15; i <= 21; ++i)
            Text1(i).SetText("");
        Label1(52).SetCaption("");
    }
    if (blank) {
        for (int i = 28; i <= 33; ++i)
            Label1(i).SetCaption("");
        // The mark is used up, so the next call shows a record again.
        core::MasterRecord.clear();
    }
    if (blank) {
        loadedProduct_.clear();
        loadedMore_.clear();
    } else {
        // Comes after all boxes are filled, since the images are built from what the boxes now
        // hold.
        KeepLoadedImages(record, extension);
    }
    PickListState = 0;
}

// Keeps both records as the save code would build them from the untouched boxes, not as they were
// read. Any change of form made by passing through the boxes is thus already in them. An empty
// record gives an empty image.
void Product::KeepLoadedImages(const std::string& product, const std::string& more) {
    const ProductEntry shown = Entry();
    loadedProduct_ = product.empty() ? std::string() : ProductRecordOf(product, shown);
    loadedMore_ = more.empty() ? std::string() : ProdmoreRecordOf(more, shown);
}

void Product::ShowSellPrices(const std::string& code) {
    // A product's prices carry GST, whatever document an earlier screen handled.
    core::GstFree = 0;
    const SellPrices prices = CalcSellPrices(code, core::Today);
    // Kept for the RRP, which is worked out again when the factor box is left.
    shownPricePoint_ = prices.WholesalePrices[4];
    // The price arrays hold the price without GST at 1, with GST at 2 and the GST itself at 3,
    // while the labels run Ex, GST, Inc; hence the order 1, 3, 2.
    const double shown[] = {prices.WholesalePrices[1], prices.WholesalePrices[3], prices.WholesalePrices[2],
                            prices.TradePrices[1],     prices.TradePrices[3],     prices.TradePrices[2]};
    for (int i = 0; i < 6; ++i)
        Label1(28 + i).SetCaption(core::FormatMoney(shown[i], 8));
}

// Moves the remembered figure along with the box, so the new stock counts as shown and not as
// typed by the user.
void Product::ShowStock(const std::string& stock) {
    PickListState = 3;
    Text1(14).SetText(stock);
    PickListState = 0;
    shownStock_ = Text1(14).Text();
}

void Product::ShowAdjustedStock(const std::string& stock, double valueChange) {
    ShowStock(stock);
    // Changes add up per product until they are posted: adjustments of 50 and then -20 leave 30.
    // The code is padded to its full length so that the key is the same wherever it is built.
    unposted_[core::PadRight(Text1(0).Text(), records::kProductCodeLength)] += valueChange;
}

// Looks the code up without creating an entry, and gives 0 when nothing is waiting.
double Product::UnpostedStockValue() const {
    const auto found = unposted_.find(core::PadRight(Text1(0).Text(), records::kProductCodeLength));
    return found == unposted_.end() ? 0.0 : found->second;
}

// Takes the stock from the table again. When the code in the box is not found, the box keeps what
// it shows.
void Product::ShowStoredStock() {
    const std::string code = core::PadRight(Text1(0).Text(), records::kProductCodeLength);
    if (core::FindRecord(code, kProductSlot) == 0)
        ShowStock(core::Trim(records::Product.get(core::RecordBuffer, "CURSTOCK")));
}

// With a price point of 20 and a factor of 1.5 this works on 30. The price point is that of the
// product last shown, not one typed since.
void Product::ShowRrp(double factor) {
    Label1(52).SetCaption(core::RnDn(shownPricePoint_ * factor));
}

// Gathers the screen into one value, so that the checks and the save work on the same state. It
// also carries the figures and images kept at display time, against which the present boxes can be
// compared.
ProductEntry Product::Entry() const {
    ProductEntry e;
    for (int i = 0; i < 22; ++i)
        e.text[static_cast<size_t>(i)] = Text1(i).Text();
    // A list without a selection gives -1, which is taken as entry 0. For that entry the group
    // text below is only the start of its wording, so groupItem is what tells whether a group was
    // chosen.
    e.groupItem = Combo1.ListIndex() < 0 ? 0 : Combo1.ListIndex();
    e.group = Combo1.List(e.groupItem).substr(0, 4);
    e.productType = std::max(Combo2.ListIndex(), 0);
    e.costType = std::max(Combo3.ListIndex(), 0);
    e.inventory = Check1(0).Value() == ui::vbChecked;
    e.priceList = Check1(1).Value() == ui::vbChecked;
    e.exclusive = Check1(4).Value();
    e.excludeCommission = Check1(5).Value() == ui::vbChecked;
    e.shownStock = shownStock_;
    e.loadedProduct = loadedProduct_;
    e.loadedMore = loadedMore_;
    return e;
}

// Checks the entry, saves it and shows the product as stored. When the check or the save fails,
// the boxes and the unposted stock value stay as they are, so the user can go on from there.
void Product::Command1_Click() {
    const ProductEntry entry = Entry();
    const std::string message = ProductSaveFault(entry);
    if (!message.empty()) {
        core::MsgBox(message);
        return;
    }
    ui::SetMousePointer(ui::vbHourglass);
    const std::string code = core::PadRight(entry.text[0], records::kProductCodeLength);
    const std::optional<double> saved =
        SaveProduct(entry, UnpostedStockValue(), Check1(3).Value() == ui::vbChecked);
    // No value back means the record was no longer there to save to. The waiting ledger amount is
    // kept, as nothing was posted.
    if (!saved) {
        ui::SetMousePointer(ui::vbArrow);
        core::MsgBox(core::kRecordGoneMessage);
        return;
    }
    // Posted now, or left out of the ledger by choice: either way no later save posts it.
    unposted_.erase(code);
    // The product as stored now: the boxes left as shown kept what another desk or an import
    // may have changed meanwhile (the stock, the unit cost), and the prices follow from it.
    if (core::FindRecord(code, kProductSlot) == 0) {
        core::MasterRecord.clear();
        DisplayProd();
    }
    ui::SetMousePointer(ui::vbArrow);
    core::MsgBox("Product " + code + " Saved!");
}

void Product::Command2_Click() {
    // Levels above 1 may not start a new product.
    if (core::UserLevel > 1) {
        core::MsgBox("No authority!");
        return;
    }
    core::MasterRecord = kBlankDisplayMark;
    DisplayProd();
}

// The question comes before any refusal is shown. Each check overwrites the message of the one
// before, so a product on invoices gives the invoice message even when the user also lacks the
// authority.
void Product::Command3_Click() {
    const std::string code = core::PadRight(Text1(0).Text(), records::kProductCodeLength);
    std::string message;
    if (core::FindRecord(code, kProductSlot) != 0) message = "Product does not exist!";
    if (core::MsgBox("Delete Product Code " + code + "?  Proceed?", ui::vbYesNo) != ui::vbYes) return;
    if (core::UserLevel > 1) message = "No Authority!";
    if (ProductOnInvoices(code)) message = "Invoices are present which contain this product!";
    if (!message.empty()) {
        core::MsgBox(message);
        return;
    }
    // The checks are made again under the update lock, with the deletion.
    message = DeleteProduct(code);
    if (!message.empty()) {
        core::MsgBox(message);
        return;
    }
    // Otherwise a product entered later under the same code would take over the ledger amount
    // still waiting for this one.
    unposted_.erase(code);
    core::MsgBox("Product has been deleted");
    // Where the table stands only places the display that follows, blank when nothing could be read.
    (void)table::d4top(core::DataHandles[kProductSlot]);
    DisplayProd();
}

void Product::Command5_Click(int Index) {
    using enum core::BrowseStep;
    constexpr core::BrowseStep kButtons[] = {First, Last, Next, Previous};
    // The number is held within 0 to 3, so it cannot reach past the four steps.
    core::BrowseTable(core::DataHandles[kProductSlot], kButtons[std::clamp(Index, 0, 3)]);
    DisplayProd();
}

void Product::Command6_Click() {
    List1.SetVisible(true);
    GetProducts();
    // Filling the list moves the product table, so it is brought back to the code in the box; Next
    // and Prev then go on from the product shown.
    core::FindRecord(Text1(0).Text(), kProductSlot);
}

void Product::GetProducts() {
    ui::SetMousePointer(ui::vbHourglass);
    List1.Clear();
    table::Data4* products = core::DataHandles[kProductSlot];
    auto add = [&](const std::string& record) {
        List1.AddItem(records::Product.get(record, "CODE") + " " + records::Product.get(record, "DESCRIPTIN"));
    };
    // The narrow list needs both the tick and a real group; with "No Group Selected" the whole
    // table is listed in code order.
    if (Check1(2).Value() == ui::vbChecked && Combo1.ListIndex() > 0) {
        const std::string group = Combo1.List(Combo1.ListIndex()).substr(0, 4);
        table::d4tagSelect(products, core::TagHandles[kGroupTagSlot]);
        // Landing after the key is accepted because a group may have no products; the test inside
        // then ends the loop on the first record of another group.
        for (int rc = table::d4seek(products, group); rc == table::r4success || rc == table::r4after;
             rc = table::d4skip(products, 1)) {
            const std::string record = core::GetRecord(kProductSlot);
            if (records::Product.get(record, "GROUP") != group) break;
            add(record);
        }
        // Seeks by code elsewhere in this form count on the code tag being selected.
        table::d4tagSelect(products, core::TagHandles[kCodeTagSlot]);
    } else {
        for (int rc = table::d4top(products); rc == table::r4success; rc = table::d4skip(products, 1))
            add(core::GetRecord(kProductSlot));
    }
    ui::SetMousePointer(ui::vbArrow);
}

// Opens one of the three screens for a product that exists under the code in the box. The lookup
// also puts the record into RecordBuffer, which the status screen reads as it loads.
void Product::Command7_Click(int Index) {
    const std::string code = core::PadRight(Text1(0).Text(), records::kProductCodeLength);
    if (core::FindRecord(code, kProductSlot) != 0) {
        core::MsgBox("Product must exist!");
        return;
    }
    core::WorkRecord = core::RecordBuffer;
    if (Index == 0) {
        ProdDim dimensions;
        ui::ShowModal(dimensions);
    } else if (Index == 1) {
        ProdStatus status;
        // Adjusting stock is open to level 1 only; for other levels the button does nothing.
        ui::ShowModal(status);
    } else if (core::UserLevel == 1) {
        AdjustStock adjust(*this);
        ui::ShowModal(adjust);
    }
}

void Product::Combo1_KeyPress(int& KeyAscii) {
    if (KeyAscii != kEnter) return;
    // Clearing the key stops the list from handling Enter as well.
    KeyAscii = 0;
    Text1(0).SetFocus();
}

void Product::Text1_Change(int Index) {
    // Only typing in the code box opens the pick list. State 3 means the program itself set the
    // text.
    if (Index != 0 || PickListState == 3) return;
    // Under the code box, wherever the layout has put it.
    core::PlaceTypeAheadList(List2, Text1(0), *this, 7200);
    core::ProductPickList(Text1(0).Text(), List2, kProductListCaller, &Text1(0));
}

void Product::List2_Click() {
    TakePick(List2.ListIndex());
}

// Puts the picked code into the code box and has it looked up. A place outside the list, such as
// -1 for no selection, is ignored.
void Product::TakePick(int place) {
    if (place < 0 || place >= List2.ListCount()) return;
    // Keeps the new text from building the list again. CodeLostFocus sets the state back to 0,
    // whichever way it is reached.
    PickListState = 3;
    Text1(0).SetText(List2.List(place).substr(0, records::kProductCodeLength));
    // Leaving the code box runs its action; from the list it runs here.
    if (!Text1(0).HasFocus()) CodeLostFocus();
    Text1(1).SetFocus();
}

// Brings the code into its stored form and shows the product if there is one. For an unknown code
// the other boxes keep their contents, so a new product can be entered starting from the one on
// display.
void Product::CodeLostFocus() {
    PickListState = 3;
    const std::string code = records::ProductCode(Text1(0).Text());
    Text1(0).SetText(code);
    List2.SetVisible(false);
    if (core::FindRecord(code, kProductSlot) == 0) {
        DisplayProd();
        // DisplayProd has set the state back to 0, and without this the next line would open the
        // pick list again.
        PickListState = 3;
        Text1(0).SetText(code);
    }
    PickListState = 0;
}

void Product::Text1_LostFocus(int Index) {
    if (Index == 0) {
        // A click on the pick list takes the entry itself.
        if (!List2.HasFocus()) CodeLostFocus();
    } else if (Index == 21) {
        // The RRP follows the factor as typed, before anything is saved.
        ShowRrp(core::NumericValue(Text1(21).Text()));
    }
}

void Product::Text1_GotFocus(int Index) {
    // The current and pending stock boxes are closed to levels above 1; the focus is sent on to
    // box 15.
    if ((Index == 14 || Index == 17) && core::UserLevel > 1) {
        core::MsgBox(kNoAccess);
        Text1(15).SetFocus();
        return;
    }
    const std::string trimmed = core::TrimRight(Text1(Index).Text());
    // Written back only when something was cut off, because setting the text of the code box
    // counts as a change and would bring up the pick list.
    if (trimmed != Text1(Index).Text()) Text1(Index).SetText(trimmed);
    // The code box is selected as a whole also when it was clicked into: a new code typed over a
    // product shown replaces its code instead of being put into it where the click fell. Another
    // box clicked into keeps the caret where the click fell, to mend a letter.
    if (Index == 0) {
        Text1(Index).SelectAll();
    } else {
        Text1(Index).SetSelStart(0);
        Text1(Index).SetSelLength(static_cast<int>(trimmed.size()));
    }
}

void Product::Text1_KeyDown(int Index, int& KeyCode, int Shift) {
    (void)Shift;
    // Down and Enter share one table: from box 1 both lead to box 4, past the job and task
    // numbers.
    NextBoxOnDown({Text1, Command1, kNextBox}, Index, KeyCode);
}

void Product::Text1_KeyPress(int Index, int& KeyAscii) {
    NextBoxOnEnter({Text1, Command1, kNextBox}, Index, KeyAscii);
}

} // namespace products
