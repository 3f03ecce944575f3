/*
 * Dialog that replaces the stock figure of the product open in the editor. Form_Load shows the old
 * figure from the editor's Text1(14); Command1_Click passes the typed one to AdjustProductStock,
 * gives the editor the new figure and the value change to show, and closes. The product code comes
 * from core::WorkRecord, so that record and the editor must stand on the same product.
 */
#include "AdjustStock.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "core/formats.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "main/products/screens/Product.h"
#include "main/products/stock_editing.h"
#include "records/product.h"

namespace products {

AdjustStock::AdjustStock(Product& editor) : ui::Form("AdjustStock"), editor_(editor) {
    SetCaption("Adjust Stock");
    setMinimumWidth(380);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(10);
    Label1.Add(0).SetCaption("Original  Current  Stock");
    Label1.Add(1).SetCaption("Newl  Current  Stock");
    grid->addWidget(Label1(0).widget(), 0, 0);
    grid->addWidget(Label1(1).widget(), 0, 1);
    // This label gets no caption here; Form_Load fills it with the editor's stock figure.
    grid->addWidget(Label1.Add(2).widget(), 1, 0);
    Text1.SetMaxLength(8);
    Text1.widget()->setFixedWidth(90);
    grid->addWidget(Text1.widget(), 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    Command1.SetCaption("Sa&ve and Exit");
    Command4.SetCaption("E&xit");
    buttons->addWidget(Command1.widget());
    buttons->addWidget(Command4.widget());
    grid->addLayout(buttons, 2, 0, 1, 2);

    Command1.On().Click = [this](int) { Command1_Click(); };
    Command4.On().Click = [this](int) { Unload(); };
}

void AdjustStock::Form_Load() {
    Label1(2).SetCaption(core::Trim(editor_.Text1(14).Text()));
}

void AdjustStock::Command1_Click() {
    const double newStock = core::NumericValue(Text1.Text());
    // The typed number is the new stock itself, not a difference: to go from 10 to 12, 12 is
    // entered.
    const StockAdjustment done = AdjustProductStock(records::Product.get(core::WorkRecord, "CODE"), newStock);
    editor_.ShowAdjustedStock(core::Trim(Text1.Text()), done.valueChange);
    core::MsgBox("Stock Updated!");
    Unload();
}

} // namespace products
