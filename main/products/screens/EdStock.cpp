/*
 * Lets the user type new stock figures down a list of products and hands the result to
 * SaveEditedStock. Command3 fills List1 with fixed-layout entries, a click brings an entry's
 * figure into Text1, and Enter writes the figure back into the entry and steps to the next one.
 * The entry text is thus where the edits live until the save reads them. Row numbers tie List1,
 * selected_ and listedFigures_ together, so rows must not be sorted or removed on one side alone.
 * The form opens no tables, so they must be open before it loads.
 */
#include "EdStock.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "core/screens/editor_rows.h"
#include "core/formats.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/screens/line_editing.h"
#include "core/screen_seams.h"
#include "main/products/product_slots.h"
#include "main/products/stock_editing.h"
#include "platform/table/table.h"
#include "platform/ui/app.h"
#include "platform/ui/vb.h"
#include "records/prodgrp.h"
#include "records/product.h"

namespace products {
namespace {

constexpr int kEnter = 13;
// The group number's place in a Combo1 item (description, a blank, number).
constexpr size_t kItemGroupOffset = 31;
// Length of the front part of an entry, which Label1(0) shows to tell which product is being
// edited.
constexpr int kEntryHeadLength = 42;

} // namespace

EdStock::EdStock() : ui::Form("EdStock") {
    SetCaption("Edit Current Stock");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);

    auto caption = [&](int index, const char* text) { return core::AddCaption(Label1, index, text); };
    Combo1.SetStyle(ui::ComboBox::DropDownList);
    Combo1.widget()->setMinimumWidth(300);
    Command3.SetCaption("Gat Products");
    grid->addWidget(caption(1, "Group"), 0, 0);
    grid->addWidget(Combo1.widget(), 0, 1);
    grid->addWidget(Command3.widget(), 0, 2);

    List1.SetFontName("Courier New");
    List1.SetFontSize(8.25);
    List1.widget()->setMinimumSize(480, 320);
    grid->addWidget(List1.widget(), 1, 0, 1, 3);

    auto& entry = Label1.Add(0);
    entry.SetFontName("Courier New");
    entry.SetFontSize(8.25);
    grid->addWidget(caption(2, "Product"), 2, 0);
    grid->addWidget(entry.widget(), 2, 1, 1, 2);
    grid->addWidget(caption(3, "Stock"), 3, 0);
    Text1.widget()->setFixedWidth(90);
    grid->addWidget(Text1.widget(), 3, 1, Qt::AlignLeft);
    grid->addWidget(caption(4, "Original Stock Value"), 4, 0);
    grid->addWidget(Label1.Add(5).widget(), 4, 1);

    Check1.SetCaption("Update General Ledger");
    grid->addWidget(Check1.widget(), 5, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    Command1.SetCaption("Sa&ve");
    Command2.SetCaption("E&xit");
    buttons->addStretch(1);
    buttons->addWidget(Command1.widget());
    buttons->addWidget(Command2.widget());
    grid->addLayout(buttons, 6, 0, 1, 3);

    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { Unload(); };
    Command3.On().Click = [this](int) { Command3_Click(); };
    core::LoadOnEveryClick(List1);
    List1.On().Click = [this](int) { List1_Click(); };
    Text1.On().GotFocus = [this](int) { Text1_GotFocus(); };
    Text1.On().KeyPress = [this](int, int& KeyAscii) { Text1_KeyPress(KeyAscii); };
}

// Item 0 stands for all groups. The other items end in the group number, which Command3_Click cuts
// out again by position, so the description must keep its full width.
void EdStock::Form_Load() {
    Combo1.Clear();
    Combo1.AddItem("All Groups");
    table::Data4* groups = core::DataHandles[kProdGrpSlot];
    for (int rc = table::d4top(groups); rc == table::r4success; rc = table::d4skip(groups, 1)) {
        const std::string group = core::GetRecord(kProdGrpSlot);
        Combo1.AddItem(records::ProdGrp.get(group, "DESCRIPTN") + " " + records::ProdGrp.get(group, "GROUPNUM"));
    }
    Combo1.SetListIndex(0);
}

// Reads the whole table or one group's stretch of it, in group order. An empty group string means
// all and switches off the group check in the loop.
void EdStock::Command3_Click() {
    ui::SetMousePointer(ui::vbHourglass);
    table::Data4* products = core::DataHandles[kProductSlot];
    table::d4tagSelect(products, core::TagHandles[kGroupTagSlot]);
    std::string group;
    int rc;
    if (Combo1.ListIndex() <= 0) {
        rc = table::d4top(products);
    } else {
        // Item 0 must not come this way: its text is shorter than the offset, and substr throws
        // when it starts past the end.
        group = Combo1.List(Combo1.ListIndex()).substr(kItemGroupOffset, 4);
        rc = table::d4seek(products, group);
    }
    // A seek for a group without products can stop on the next group with r4after. The loop is
    // then entered, and the group check ends it at the first record.
    for (; rc == table::r4success || rc == table::r4after; rc = table::d4skip(products, 1)) {
        const std::string product = core::GetRecord(kProductSlot);
        if (!group.empty() && records::Product.get(product, "GROUP") != group) break;
        const std::string entry = StockListEntry(product);
        List1.AddItem(entry);
        // Pushed together with its entry, so that figure i belongs to row i when both go to the
        // save.
        listedFigures_.push_back(entry.substr(kEntryStockPosition - 1, kEntryStockLength));
    }
    // Back to code order, so that later seeks on this shared table look up codes and not groups.
    table::d4tagSelect(products, core::TagHandles[kCodeTagSlot]);
    if (List1.ListCount() > 0) List1.SetListIndex(0);
    ui::SetMousePointer(ui::vbArrow);
}

// selected_ takes the index even when it is -1, which makes Enter in Text1 do nothing. The
// position constant counts from 1, hence the minus one for substr.
void EdStock::List1_Click() {
    selected_ = List1.ListIndex();
    if (selected_ < 0) return;
    const std::string entry = List1.List(selected_);
    Text1.SetText(core::Trim(entry.substr(kEntryStockPosition - 1, kEntryStockLength)));
    Label1(0).SetCaption(entry.substr(0, kEntryHeadLength));
    Text1.SetFocus();
    // Called directly because the box may already have the focus, and then no focus event comes to
    // select the text.
    Text1_GotFocus();
}

void EdStock::Text1_GotFocus() {
    Text1.SelectAll();
}

// Only Enter moves the typed figure into the list; text left in the box without it is no part of
// the save.
void EdStock::Text1_KeyPress(int& KeyAscii) {
    if (KeyAscii != kEnter) return;
    KeyAscii = 0;
    if (selected_ < 0 || selected_ >= List1.ListCount()) return;
    std::string entry = List1.List(selected_);
    // The figure is overwritten in place. It has to come out kEntryStockLength characters long, or
    // whatever follows it in the entry shifts.
    entry.replace(kEntryStockPosition - 1, kEntryStockLength, core::FormatMoney(core::NumericValue(Text1.Text()), 8));
    List1.SetList(selected_, entry);
    if (selected_ + 1 < List1.ListCount()) List1.SetListIndex(selected_ + 1);
}

void EdStock::Command1_Click() {
    // Stock and its ledger value are level 1's to change, as in the product editor.
    if (core::UserLevel > 1) {
        core::MsgBox("You have No Access to this function!");
        return;
    }
    std::vector<std::string> entries;
    for (int i = 0; i < List1.ListCount(); ++i)
        entries.push_back(List1.List(i));
    ui::SetMousePointer(ui::vbHourglass);
    // The listed figures go along so that changed entries can be told from untouched ones.
    SaveEditedStock(entries, listedFigures_, Check1.Value() == ui::vbChecked);
    ui::SetMousePointer(ui::vbArrow);
    core::MsgBox("Operation completed.");
}

} // namespace products
