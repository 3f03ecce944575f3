/*
 * Produces a product list from the fields, ranges and groups chosen on screen, as a printed report
 * or a tab separated file, and starts three predefined reports. ProduceList opens the output,
 * takes the screen's conditions through Selection, and lets ReadProducts walk the table and call
 * back for each product that passes. StartReading and EndReading bracket that walk by choosing the
 * index and putting the code index back. core::Busy is shared by the run and the event handlers:
 * nonzero blocks a second start, and -1 stops the walk. Form_Load must have opened the tables
 * first.
 */
#include "ProdList.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/dates.h"
#include "core/formats.h"
#include "core/report/column_report.h"
#include "core/report/report_files.h"
#include "core/report/screens/report_screen.h"
#include "core/report/report_state.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "core/screen_seams.h"
#include "main/products/product_fields.h"
#include "main/products/product_groups.h"
#include "main/products/product_selection.h"
#include "main/products/product_slots.h"
#include "main/products/sell_prices.h"
#include "platform/table/table.h"
#include "platform/ui/app.h"
#include "platform/ui/vb.h"
#include "records/product.h"

namespace products {
namespace {

constexpr int kTab = 9;

// The tables of this screen beyond the product screens' usual slots.
constexpr int kCustomerSlot = 1;
constexpr int kProduct3Slot = 21;
constexpr int kStockChgListSlot = 20;
// Table slots index DataHandles and tag slots index TagHandles, so 21 can stand for the Product3
// table and for this tag without a clash.
constexpr int kSearchKeyTagSlot = 21;
constexpr int kDescriptionTagSlot = 31;
constexpr int kPickFaceTagSlot = 33;
constexpr int kDateTagSlot = 34;
constexpr int kProduct3TagSlot = 35;

constexpr int kProgressLabel = 12;
// Length of the blank record that stands in when a product has no prodmore or Product3 record;
// fields read by position, such as those at 196 and 204, must lie inside it.
constexpr int kRecordBlanks = 256;

// One row of the range grid: label is an index in Label1, from and to are indexes in Text1.
// Text1_KeyPress, Text1_LostFocus and Selection use the same box numbers as literals, so
// renumbering a row means changing them as well.
struct RangeRow {
    int label;
    const char* caption;
    int from;
    int to; // -1: one box only
};
constexpr RangeRow kRangeRows[] = {
    {0, "Grp Code", 0, 1},
    {1, "Prod Code", 2, 3},
    {2, "Description", 4, 5},
    {3, "Job #", 6, 7},
    {4, "Task #", 8, 9},
    {5, "WS Price Pt", 10, 11},
    {6, "Curr Stock", 12, 13},
    {7, "Trade Price Pt", 14, 15},
    {8, "PickFace Loc", 17, 19},
    {9, "Containing text", 16, -1},
    {10, "Report Heading / File Name", 18, -1},
};

std::string Underscores() {
    return std::string(180, '_');
}

using ui::Ticked;

} // namespace

ProdList::ProdList() : ui::Form("ProdList") {
    // Lets the form see keys before the control with the focus does, which Form_KeyDown needs for
    // its look-up keys.
    KeyPreview = true;
    SetCaption("Product List");

    auto* top = new QGridLayout(this);
    top->setContentsMargins(12, 12, 12, 12);
    top->setHorizontalSpacing(8);
    top->setVerticalSpacing(8);

    // Ranges and boxes.
    auto* ranges = new QGridLayout;
    ranges->setHorizontalSpacing(8);
    ranges->setVerticalSpacing(4);
    Label1.Add(14).SetCaption("From");
    Label1.Add(15).SetCaption("To");
    ranges->addWidget(Label1(14).widget(), 0, 1);
    ranges->addWidget(Label1(15).widget(), 0, 2);
    // All twenty boxes are made before the rows are laid out, because the rows fetch them by
    // number and not in sequence: the pick-face row takes 17 and 19, the two single boxes 16 and
    // 18.
    for (int box = 0; box <= 19; ++box)
        Text1.Add(box);
    const int widths[20] = {60, 60, 100, 100, 240, 240, 90,  90, 40,  40,
                            80, 80, 80,  80,  80,  80,  240, 50, 240, 50};
    for (int box = 0; box <= 19; ++box)
        Text1(box).widget()->setFixedWidth(widths[box]);
    int row = 1;
    for (const RangeRow& r : kRangeRows) {
        auto& label = Label1.Add(r.label);
        label.SetCaption(r.caption);
        ranges->addWidget(label.widget(), row, 0);
        if (r.to < 0) {
            ranges->addWidget(Text1(r.from).widget(), row, 1, 1, 2, Qt::AlignLeft);
        } else {
            ranges->addWidget(Text1(r.from).widget(), row, 1, Qt::AlignLeft);
            ranges->addWidget(Text1(r.to).widget(), row, 2, Qt::AlignLeft);
        }
        ++row;
    }
    ranges->setRowStretch(row, 1);
    ranges->setColumnStretch(3, 1);
    top->addLayout(ranges, 0, 0);

    // The two lists, each under its caption.
    auto list = [&](int index, int label, const char* caption, int width) {
        auto* column = new QVBoxLayout;
        Label1.Add(label).SetCaption(caption);
        column->addWidget(Label1(label).widget());
        auto& box = List1.Add(index);
        box.SetMultiSelect(ui::ListBox::Simple);
        box.SetFontName("Courier New");
        box.SetFontSize(8.25);
        box.widget()->setMinimumSize(width, 320);
        column->addWidget(box.widget(), 1);
        top->addLayout(column, 0, 1 + index);
        return column;
    };
    Command4.SetCaption("Select  &All  Fields");
    list(0, 11, "Fields for Selection", 300)->addWidget(Command4.widget());
    list(1, 13, "Product Groups", 260);
    auto& orders = List1.Add(2);
    orders.SetSorted(true);
    orders.SetVisible(false);

    // The option groups.
    auto* choices = new QHBoxLayout;
    choices->addWidget(core::OptionFrame(Frame1, "", Option3, {{0, "Inventory"}, {1, "Non Inventory"}, {2, "All"}}));
    choices->addWidget(core::OptionFrame(Frame2, "", Option4, {{0, "Exclusive"}, {1, "General"}, {2, "All"}}));
    // Option1 is spread over two frames: 0, 1, 2 and 5 choose the order here, 3 and 4 the output
    // below. Each frame is a choice of its own, which is why Form_Load sets both 0 and 3.
    choices->addWidget(core::OptionFrame(Frame3, "Order", Option1,
                                         {{0, "Code"}, {1, "Group"}, {2, "Description"}, {5, "PickFace Loc"}}));
    choices->addWidget(
        core::OptionFrame(Frame4, "Type", Option2, {{0, "Standard report"}, {1, "TAB separated file"}}));
    choices->addWidget(core::OptionFrame(Frame5, "Output", Option1, {{3, "&Screen"}, {4, "P&rinter"}}));

    auto* checks = new QVBoxLayout;
    Check1.Add(2).SetCaption("Only Products on Sale");
    Check1.Add(0).SetCaption("Pre Defined Product Status report");
    Check1(0).SetToolTipText("This option will produce a pre defined report including outstanding orders");
    Check1.Add(3).SetCaption("Pre Defined Product Info Report");
    // Layout order, not index order. Check1(1) is missing because it sits in the history frame.
    for (int i : {2, 0, 3})
        checks->addWidget(Check1(i).widget());
    Frame6.SetCaption(" Inventory Adjustment History ");
    Frame6.SetToolTipText("Predefined report for date range");
    auto* history = new QGridLayout(Frame6.widget());
    Check1.Add(1, Frame6.widget()).SetCaption("Do this report");
    Check1(1).SetToolTipText("Predefined report for date range");
    history->addWidget(Check1(1).widget(), 0, 0, 1, 6);
    const std::pair<int, const char*> dateBoxes[] = {{20, "From"}, {21, "to"}, {22, "User ID"}};
    int column = 0;
    for (const auto& [box, caption] : dateBoxes) {
        // Boxes 20, 21 and 22 get labels 16, 17 and 18, the first numbers free after the labels
        // made above.
        auto& label = Label1.Add(box - 4, Frame6.widget());
        label.SetCaption(caption);
        auto& text = Text1.Add(box, Frame6.widget());
        text.widget()->setFixedWidth(box == 22 ? 40 : 90);
        history->addWidget(label.widget(), 1, column++);
        history->addWidget(text.widget(), 1, column++);
    }
    Text1(22).SetMaxLength(2);
    checks->addWidget(Frame6.widget());
    checks->addStretch(1);
    choices->addLayout(checks);
    choices->addStretch(1);
    top->addLayout(choices, 1, 0, 1, 3);

    auto* buttons = new QHBoxLayout;
    auto& progress = Label1.Add(kProgressLabel);
    progress.SetVisible(false);
    buttons->addWidget(progress.widget(), 1);
    buttons->addStretch(1);
    core::AddReportButtons(buttons, Command1, Command2, Command3);
    top->addLayout(buttons, 2, 0, 1, 3);
    top->setRowStretch(0, 1);

    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { Command2_Click(); };
    Command3.On().Click = [this](int) { Command3_Click(); };
    Command4.On().Click = [this](int) { Command4_Click(); };
    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
}

void ProdList::Form_Load() {
    core::CustSrchCaller = 1;
    core::ProdSrchCaller = 1;
    core::Busy = 0;
    core::ReportNumber = 20;
    Text1(18).SetText("ProdLst");
    Option3(2).SetValue(true);
    Option4(2).SetValue(true);
    Option1(0).SetValue(true);
    Option1(3).SetValue(true);
    Option2(0).SetValue(true);

    using core::DataHandles;
    using core::TagHandles;
    core::OpenTable("customer", kCustomerSlot, "CODE", kCustomerSlot);
    // A tag can only be looked up in an open table, so a failed open leaves the tag slot as it
    // was.
    if (DataHandles[kCustomerSlot])
        TagHandles[kSearchKeyTagSlot] = table::d4tag(DataHandles[kCustomerSlot], "SEARCHKEY");
    core::OpenTable("Product", kProductSlot, "CODE", kCodeTagSlot);
    // StartReading chooses among these tags by the order option, so each must be looked up before
    // a run.
    if (table::Data4* products = DataHandles[kProductSlot]) {
        TagHandles[kGroupTagSlot] = table::d4tag(products, "GROUP");
        TagHandles[kDescriptionTagSlot] = table::d4tag(products, "DESCRIPTN");
        TagHandles[kPickFaceTagSlot] = table::d4tag(products, "PICKFACE");
    }
    core::OpenTable("ProdGrp", kProdGrpSlot, "GROUPNUM", kGroupNumTagSlot);
    core::OpenTable("prodmore", kProdmoreSlot, "CODE", kProdmoreTagSlot);
    core::OpenTable("Product3", kProduct3Slot, "CODE", kProduct3TagSlot);
    core::OpenTable("SordProd", kSordProdSlot, "PROD", kSordProdSlot);
    core::OpenTable("Sorder", kSorderSlot, "ORDERNUM", kSorderSlot);
    core::OpenTable("StockChg", kStockChgListSlot, "CODE", kStockChgListSlot);
    if (DataHandles[kStockChgListSlot])
        TagHandles[kDateTagSlot] = table::d4tag(DataHandles[kStockChgListSlot], "DATE");

    List1(0).Clear();
    for (std::string_view descriptor : kProductFields)
        List1(0).AddItem(descriptor);
    List1(1).Clear();
    // Row 0 is not a group, so loops over the groups start at 1. The other rows begin with the
    // four-character group number, which Selection, StartReading and GroupName cut out by
    // position.
    List1(1).AddItem("Any Group");
    for (const std::string& line : GroupLines())
        List1(1).AddItem(line);
    List1(1).SetSelected(0, true);
}

void ProdList::Form_QueryUnload(int& Cancel, int UnloadMode) {
    (void)UnloadMode;
    // A run handles events while it reads, so a close can arrive in the middle of it. Form_Unload
    // closes all tables, which must not happen under the reading loop.
    core::RefuseCloseWhileBusy(Cancel);
}

void ProdList::Form_Unload(int& Cancel) {
    (void)Cancel;
    core::CloseAllTables();
    core::CustSrchCaller = 0;
    core::ProdSrchCaller = 0;
}

void ProdList::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    core::ReportScreenLookUpKeys(KeyCode, *this);
}

// Clicks can arrive during a run too, and a nonzero Busy makes this one do nothing. When several
// boxes are ticked the first match wins: status, then adjustment history, then product info, and
// the free list only when none of them is ticked.
void ProdList::Command1_Click() {
    if (core::Busy != 0) return;
    if (Ticked(Check1(0))) {
        ProdStatusRep();
    } else if (Ticked(Check1(1))) {
        InventoryAdjustReport();
    } else if (Ticked(Check1(3))) {
        PreDefined2();
    } else {
        ProduceList();
    }
}

void ProdList::Command2_Click() {
    core::DisplayReport(Option1(3).Value());
}

void ProdList::Command3_Click() {
    Unload();
}

void ProdList::Command4_Click() {
    for (int i = 0; i < List1(0).ListCount(); ++i)
        List1(0).SetSelected(i, true);
}

void ProdList::Text1_GotFocus(int Index) {
    Text1(Index).SelectAll();
}

// Enter goes through boxes 0 to 16 in order, then from 17 to 19 and on to the produce button.
// Boxes 16, 18 and 20 to 22 have no next control.
void ProdList::Text1_KeyPress(int Index, int& KeyAscii) {
    ui::Control* next = nullptr;
    if (Index >= 0 && Index <= 15)
        next = &Text1(Index + 1);
    else if (Index == 17)
        next = &Text1(19);
    else if (Index == 19)
        next = &Command1;
    ui::MoveOnEnter(KeyAscii, next);
}

// Brings a typed value into the form the stored fields have, so that ranges compare like with
// like: job 123 becomes 00000123. A blank box is left alone, since padding it with zeros would
// turn an open bound into a real one.
void ProdList::Text1_LostFocus(int Index) {
    const std::string text = Text1(Index).Text();
    if (core::Trim(text).empty()) return;
    switch (Index) {
    case 0:
    case 1:
        Text1(Index).SetText(core::RightAlignNum(text, 4));
        break;
    case 2:
    case 3:
        Text1(Index).SetText(core::UpperCase(core::PadRight(text, 9)));
        break;
    case 4:
    case 5:
        Text1(Index).SetText(core::UpperCase(core::PadRight(text, 32)));
        break;
    case 6:
    case 7:
        Text1(Index).SetText(core::ZeroPad(text, 8));
        break;
    case 8:
    case 9:
        Text1(Index).SetText(core::ZeroPad(text, 2));
        break;
    case 16:
        Text1(Index).SetText(core::UpperCase(text));
        break;
    case 20:
    case 21:
        Text1(Index).SetText(core::ValidateDate(text));
        break;
    default:
        break;
    }
}

// Finds the group's name in the list already on screen instead of reading the group table for each
// product. The number must be passed at its full four characters to match. The result is 30
// characters wide in every case, blanks for an unknown group, so the columns stay aligned.
std::string ProdList::GroupName(const std::string& group) const {
    for (int i = 1; i < List1(1).ListCount(); ++i) {
        const std::string entry = List1(1).List(i);
        if (entry.compare(0, 4, group) == 0)
            return core::PadRight(entry.size() > 5 ? entry.substr(5, 30) : "", 30);
    }
    return std::string(30, ' ');
}

// Copies the screen's conditions into a plain value before the run, so that changes made on screen
// while it reads do not alter what is selected. The two parameters say whether the pick-face range
// and the exclusive option count; when they are false those parts of the selection are left as
// constructed.
ProductSelection ProdList::Selection(bool pickFace, bool exclusive) const {
    ProductSelection s;
    s.inventory = Option3(0).Value()   ? ProductSelection::Flag::Only
                  : Option3(1).Value() ? ProductSelection::Flag::Not
                                       : ProductSelection::Flag::All;
    if (exclusive) {
        s.exclusive = Option4(0).Value()   ? ProductSelection::Flag::Only
                      : Option4(1).Value() ? ProductSelection::Flag::Not
                                           : ProductSelection::Flag::All;
    }
    auto text = [this](int box) { return Text1(box).Text(); };
    // Tasks are stored as two hexadecimal digits; the boxes take them in decimal.
    auto task = [this](int box) {
        const std::string typed = Text1(box).Text();
        // A typed 26 is compared as 1A. A blank box is passed on as it is, so that it is not
        // converted into a task number.
        return core::Trim(typed).empty() ? typed : core::ToHex2(typed);
    };
    // Each entry is a place in the product record, position and length, with its two bounds. The
    // first three follow one another: 4 characters at 2, 9 at 6 and 32 at 15. Those lengths match
    // the padding in Text1_LostFocus and have to change together with it.
    s.texts = {
        {{2, 4}, text(0), text(1)},
        {{6, 9}, text(2), text(3)},
        {{15, 32}, text(4), text(5)},
        {records::kProductJob, text(6), text(7)},
        {records::kProductTask, task(8), task(9)},
    };
    if (pickFace) s.texts.push_back({records::kProductPickLocation, text(17), text(19)});
    auto value = [this](int box) { return core::NumericValue(Text1(box).Text()); };
    s.numbers = {
        {116, value(12), value(13)},
        {145, value(10), value(11)},
        {153, value(14), value(15)},
    };
    // Upper case like the box after it loses the focus, and without trailing blanks, which would
    // otherwise be part of the text to find. Leading blanks stay.
    s.containing = core::UpperCase(core::TrimRight(Text1(16).Text()));
    s.anyGroup = List1(1).Selected(0);
    for (int i = 1; i < List1(1).ListCount(); ++i)
        if (List1(1).Selected(i)) s.groups.push_back(List1(1).List(i).substr(0, 4));
    return s;
}

// Positions the products table for ReadProducts and returns the result of that move. With exactly
// one group chosen it seeks that group and hands its number back, so that only its stretch of the
// table is read. With several groups or any group, singleGroup comes back empty, the whole table
// is read in the order chosen on screen, and the selection does the sorting out.
int ProdList::StartReading(std::string& singleGroup) {
    table::Data4* products = core::DataHandles[kProductSlot];
    singleGroup.clear();
    // Reported as end of file, so the caller's loop simply does not run when the table is not
    // open.
    if (!products) return table::r4eof;
    if (!List1(1).Selected(0)) {
        int chosen = 0;
        for (int i = 1; i < List1(1).ListCount(); ++i) {
            if (!List1(1).Selected(i)) continue;
            ++chosen;
            singleGroup = List1(1).List(i).substr(0, 4);
        }
        // Two or more groups need not lie next to each other in the index, so one seek cannot
        // cover them.
        if (chosen != 1) singleGroup.clear();
    }
    if (!singleGroup.empty()) {
        table::d4tagSelect(products, core::TagHandles[kGroupTagSlot]);
        const int rc = table::d4seek(products, singleGroup);
        // The caller's loop goes on only with r4success. After a near miss the table stands on the
        // next group, and the caller's group check then ends the read at once.
        return rc == table::r4after ? table::r4success : rc;
    }
    const int tagSlot = Option1(1).Value()   ? kGroupTagSlot
                        : Option1(2).Value() ? kDescriptionTagSlot
                        : Option1(5).Value() ? kPickFaceTagSlot
                                             : kCodeTagSlot;
    table::d4tagSelect(products, core::TagHandles[tagSlot]);
    return table::d4top(products);
}

// Leaves the table in code order, which code using this slot after the run needs for its seeks by
// code.
void ProdList::EndReading() {
    if (table::Data4* products = core::DataHandles[kProductSlot])
        table::d4tagSelect(products, core::TagHandles[kCodeTagSlot]);
}

// The common reading loop: it positions the table, shows progress, watches for a stop and calls
// report for each product that passes. The callback must leave the position and index of the
// products table alone, because the next skip starts from there. With codeInProgress the progress
// label shows the code before the description.
void ProdList::ReadProducts(const ProductSelection& selection, bool codeInProgress, core::ReportWriter& out,
                            const std::function<void(const std::string& product)>& report) {
    table::Data4* products = core::DataHandles[kProductSlot];
    std::string singleGroup;
    const core::RunReadHold hold;
    for (int rc = StartReading(singleGroup); rc == table::r4success; rc = table::d4skip(products, 1)) {
        const std::string product = core::GetRecord(kProductSlot);
        // In group order the first record of another group means that the chosen one is finished.
        if (!singleGroup.empty() && records::Product.get(product, "GROUP") != singleGroup) break;
        const std::string description = records::Product.get(product, "DESCRIPTIN");
        Label1(kProgressLabel)
            .SetCaption(codeInProgress ? records::Product.get(product, "CODE") + " " + description
                                       : description);
        // Checked before the product is reported. A stop that comes in during DoRunEvents
        // therefore takes effect at the next product, and the current one is still reported.
        if (core::Busy == -1) {
            out.PrintLine("# 2User terminated!");
            break;
        }
        ui::DoRunEvents();
        if (SelectionPasses(selection, product)) report(product);
    }
    EndReading();
}

void ProdList::ProduceList() {
    const bool tabFile = Option2(1).Value();
    const std::string separator = tabFile ? std::string(1, static_cast<char>(kTab)) : " ";
    core::ReportNumber = 20;
    core::ReportWriter& out = core::ReportOutput();
    // The product list names the whole path of the file it could not create.
    auto failure = [](const std::string& fileName) { return "Cannot create file " + core::DataFolder + fileName; };
    // Opened before Busy is set or the progress label is shown, so a failure can return with
    // nothing to undo.
    if (!core::OpenReportOutput(out, tabFile, core::TrimRight(Text1(18).Text()), failure)) return;

    core::Busy = 1;
    const ProductSelection selection = Selection(true, true);
    Label1(kProgressLabel).SetCaption("");
    Label1(kProgressLabel).SetVisible(true);

    std::vector<core::FieldDescriptor> chosen;
    // Columns come in the order of the field list, not in the order in which they were clicked.
    for (int i = 0; i < List1(0).ListCount(); ++i)
        if (List1(0).Selected(i)) chosen.push_back(ProductField(List1(0).List(i)));
    // This way out has to undo what was begun. If Busy stayed at 1, later presses of the produce
    // button would be ignored.
    if (chosen.empty()) {
        core::MsgBox("No fields  selected!");
        out.Close();
        Label1(kProgressLabel).SetVisible(false);
        core::Busy = 0;
        return;
    }
    // The chosen fields are moved into the layout, so only columns may be used from here on.
    const core::ReportColumns columns = core::LayOutColumns(std::move(chosen));
    core::ReportFontSize = columns.fontSize;
    // The first chosen field marked '#' carries the stock value. Its width is used for the total
    // below; -1 means it was not chosen and no total is printed.
    const int stockValueColumn = [&] {
        for (size_t i = 0; i < columns.fields.size(); ++i)
            if (columns.fields[i].marker == '#') return static_cast<int>(i);
        return -1;
    }();

    // A tab separated file gets one line of labels and no report heading.
    if (tabFile)
        out.PrintLine(core::ColumnLabels(columns, true));
    else
        core::WriteColumnReportHead(out, columns, "Product List Report", Text1(18).Text());

    const bool onSaleOnly = Ticked(Check1(2));
    long listed = 0;
    double stockValueTotal = 0;
    // Prices with GST, whatever document an earlier screen handled.
    core::GstFree = 0;
    ReadProducts(selection, false, out, [&](const std::string& product) {
        ListedProduct p;
        p.product = product;
        const std::string code = records::Product.get(product, "CODE");
        // Blanks in place of a missing record let the columns be cut out by position as usual and
        // come out empty.
        p.more =
            core::FindRecord(code, kProdmoreSlot) == 0 ? core::RecordBuffer : std::string(kRecordBlanks, ' ');
        p.product3 =
            core::FindRecord(code, kProduct3Slot) == 0 ? core::RecordBuffer : std::string(kRecordBlanks, ' ');
        // With this box ticked, a product is left out when the prodmore values at 196 and 204 add
        // up to zero; 0 and 1.5 would keep it. The return comes before the count and the total, so
        // both cover only printed products.
        if (onSaleOnly && core::FieldVal8(p.more, 196) + core::FieldVal8(p.more, 204) == 0) return;

        ++listed;
        const SellPrices prices = CalcSellPrices(product, core::Today);
        p.wholesaleEx = prices.WholesalePrices[1];
        p.wholesaleInc = prices.WholesalePrices[2];
        p.pricePoint = prices.WholesalePrices[4];
        p.tradeEx = prices.TradePrices[1];
        p.tradeInc = prices.TradePrices[2];
        p.groupName = GroupName(records::Product.get(product, "GROUP"));

        std::string line = tabFile ? "" : " ";
        for (const auto& f : columns.fields) {
            // Starts at zero for each column, so a column for which ColumnValue sets no stock
            // value adds nothing to the total.
            double stockValue = 0;
            line += ColumnValue(f, p, tabFile, &stockValue) + separator;
            stockValueTotal += stockValue;
        }
        out.PrintLine(line);
    });

    // Formatted to the width of the column it sums up.
    const std::string total =
        stockValueColumn < 0
            ? ""
            : core::FormatMoney(stockValueTotal, columns.fields[static_cast<size_t>(stockValueColumn)].width);
    if (tabFile) {
        out.PrintLine(Underscores());
        out.PrintLine(stockValueColumn < 0 ? "" : "Stock Value Total " + total);
        out.PrintLine("  Number = " + std::to_string(listed));
    } else {
        // The report form carries a "# " and digit prefix on its closing lines; the tab separated
        // form above prints the same figures as plain text.
        out.PrintLine("# 1" + Underscores());
        out.PrintLine(stockValueColumn < 0 ? "" : "# 5Stock Value Total " + total + " ");
        out.PrintLine("# 5Number = " + std::to_string(listed));
    }
    core::EndReportRun(out, tabFile, Command2, &Label1(kProgressLabel));
}

} // namespace products
