/*
 * Shows the stock position of one product, read once when the form loads. The constructor builds
 * the value labels from two tables of label numbers, and Form_Load fills them by those same
 * numbers from the product record and its prodmore record. ShowOrders then walks the product's
 * supplier-order lines, sorts the open ones through a hidden list and shows the first few. The
 * product record must be in core::RecordBuffer, and the prodmore, order and order-line tables open
 * in their slots, before the form is loaded.
 */
#include "ProdStatus.h"

#include <QGridLayout>

#include "core/dates.h"
#include "core/formats.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "main/products/product_slots.h"
#include "main/products/stock_figures.h"
#include "platform/table/table.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/sorder.h"
#include "records/sordprod.h"

namespace products {
namespace {

constexpr int kOrderLines = 4;
// Captions are numbered from here up, above the highest value label (45), so the two sets cannot
// meet.
constexpr int kCaptionBase = 60;

struct Shown {
    int label;
    const char* caption;
};
// Labels 41 to 45 are filled by a loop as 40 + k, so their captions have to follow the order of
// the counters in the prodmore record.
constexpr std::array<Shown, 8> kStockLabels = {{
    {16, "Current Stock"},
    {41, "Stock on Back Order"},
    {42, "Stock on UnPaid Proforma"},
    {43, "Stock on Awaiting Order Number"},
    {44, "Stock on Unfinished Invoices"},
    {45, "Stock on Proforma Invoices"},
    {20, "Nett Stock"},
    {1, "Stock  'Pending'"},
}};
constexpr std::array<Shown, 5> kCartonLabels = {{
    {27, "Length (cm)"},
    {28, "Width (cm)"},
    {29, "Depth (cm)"},
    {30, "Volume (m3)"},
    {31, "Weight (kg)"},
}};
// Runs in step with kCartonLabels: the field at an index fills the label at the same index.
constexpr std::array<const char*, 5> kCartonFields = {"CARTONLEN", "CARTONWID", "CARTONDEP", "CARTONVOL",
                                                      "CARTONWT"};

} // namespace

ProdStatus::ProdStatus() : ui::Form("ProdStatus") {
    SetCaption("Product Status");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(6);
    int caption = kCaptionBase;
    // Each call adds two labels, the caption under the next running number and the value under its
    // fixed one, side by side in the grid.
    auto add = [&](const Shown& s, int row, int column) {
        auto& label = Label1.Add(caption++);
        label.SetCaption(s.caption);
        auto& value = Label1.Add(s.label);
        value.SetFontName("Courier New");
        value.SetAlignment(1);
        grid->addWidget(label.widget(), row, column);
        grid->addWidget(value.widget(), row, column + 1);
    };
    for (size_t i = 0; i < kStockLabels.size(); ++i)
        add(kStockLabels[i], static_cast<int>(i), 0);
    for (size_t i = 0; i < kCartonLabels.size(); ++i)
        add(kCartonLabels[i], static_cast<int>(i), 2);

    auto& orders = Label1.Add(caption++);
    orders.SetCaption("Outstanding Orders");
    grid->addWidget(orders.widget(), 9, 0);
    auto& heading = Label1.Add(caption++);
    heading.SetCaption("Supp   Order No Quantity Due Date");
    heading.SetFontName("Courier New");
    grid->addWidget(heading.widget(), 9, 1, 1, 3);
    for (int i = 0; i < kOrderLines; ++i) {
        auto& line = Label1.Add(22 + i);
        line.SetFontName("Courier New");
        grid->addWidget(line.widget(), 10 + i, 1, 1, 3);
    }
    auto& lines = List1.Add(2);
    // The sorting puts the orders in date sequence, as each entry starts with its due date in
    // eight characters.
    lines.SetSorted(true);
    lines.SetVisible(false);
    Command4.SetCaption("E&xit");
    grid->addWidget(Command4.widget(), 14, 3, Qt::AlignRight);
    grid->setColumnMinimumWidth(1, 90);
    grid->setColumnMinimumWidth(3, 90);

    Command4.On().Click = [this](int) { Unload(); };
}

void ProdStatus::Form_Load() {
    // The product editor has just found the product: it is in the record buffer.
    const std::string product = core::RecordBuffer;
    const std::string code = records::Product.get(product, "CODE");
    Label1(16).SetCaption(records::Product.get(product, "CURSTOCK"));
    table::Data4* more = core::DataHandles[kProdmoreSlot];
    // Without a prodmore record only the current stock and the orders are shown; the other values
    // stay empty.
    if (table::d4seek(more, code) == table::r4success) {
        const std::string extension = core::GetRecord(kProdmoreSlot);
        // The counters stand eight characters apart: k = 1 is read at position 35 and k = 2 at 43.
        for (int k = 1; k <= records::kCommitmentCounters; ++k)
            Label1(40 + k).SetCaption(core::FormatMoney(core::FieldVal8(extension, 27 + 8 * k), 8));
        Label1(20).SetCaption(core::FormatMoney(NettStock(product, extension), 8));
        Label1(1).SetCaption(core::FormatMoney(core::NumericValue(records::Prodmore.get(extension, "PENDING")), 8));
        for (size_t i = 0; i < kCartonFields.size(); ++i) {
            const std::string value = records::Prodmore.get(extension, kCartonFields[i]);
            // Index 3, the volume, is put into four decimals; the other measures are shown as
            // stored, without their blanks.
            Label1(kCartonLabels[i].label)
                .SetCaption(i == 3 ? core::Trim(core::Format4Dec(core::NumericValue(value), 8)) : core::Trim(value));
        }
    }
    ShowOrders(code);
}

// Lists lines that have no delivery date and whose order has no finish date. A line whose order
// cannot be found is left out.
void ProdStatus::ShowOrders(const std::string& code) {
    List1(2).Clear();
    for (int i = 0; i < kOrderLines; ++i)
        Label1(22 + i).SetCaption("");
    table::Data4* lines = core::DataHandles[kSordProdSlot];
    table::Data4* orders = core::DataHandles[kSorderSlot];
    // Blanks after the code sort low, so the seek lands before or at the product's first line.
    // Landing on the next higher key (r4after) therefore counts as a start, and the first record
    // may already belong to another product.
    for (int rc = table::d4seek(lines, code + std::string(8, ' ')); rc == table::r4success || rc == table::r4after;
         rc = table::d4skip(lines, 1)) {
        const std::string line = core::GetRecord(kSordProdSlot);
        // The lines of a product stand together in this order, so the first other code ends the
        // walk.
        if (records::SordProd.get(line, "PRODCODE") != code) break;
        if (core::Trim(records::SordProd.get(line, "DELIVDATE")).empty()) {
            const std::string number = records::SordProd.get(line, "ORDNUM");
            if (table::d4seek(orders, number) != table::r4success) continue;
            const std::string order = core::GetRecord(kSorderSlot);
            if (!core::Trim(records::Sorder.get(order, "FINDATE")).empty()) continue;
            // The due date goes in front for the sort and is cut off again below.
            List1(2).AddItem(records::Sorder.get(order, "DUEDATE") + records::Sorder.get(order, "SUPPCODE") + " " +
                             number + " " + records::SordProd.get(line, "QTY"));
        }
    }
    // At most four orders fit, those with the earliest dates; with fewer, the remaining lines keep
    // the blanks set above.
    for (int i = 0; i < std::min(kOrderLines, List1(2).ListCount()); ++i) {
        const std::string text = List1(2).List(i);
        const std::string due = text.substr(0, 8);
        // Drops the eight sorting characters and puts the date at the end in display form, or the
        // words BACK ORDER when it is the date that marks a back order.
        Label1(22 + i).SetCaption(text.substr(8) + " " +
                                  (due == records::kBackOrderDueDate ? std::string("BACK ORDER") : core::DateToDisplay(due)));
    }
}

} // namespace products
