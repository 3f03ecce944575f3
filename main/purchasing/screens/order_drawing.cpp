/*
 * Draws a purchase order at positions from the layout settings, either on paper or as one page
 * seen through a preview window. Place moves the pen for both and tells whether the spot is to be
 * drawn. On paper Top, Body and Totals follow one another, and Body calls Top again after each
 * page break; in the preview Body only counts the pages and draws the rows of the shown one.
 * Supplier and product fields are read from the shared RecordBuffer, so they must be taken before
 * another look-up replaces them.
 */
#include "order_drawing.h"

#include "core/dates.h"
#include "core/formats.h"
#include "core/report/report_state.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "platform/print/printer.h"
#include "platform/table/table.h"
#include "records/config1.h"
#include "records/product.h"
#include "records/sorder.h"
#include "records/sordprod.h"
#include "records/sordserv.h"
#include "records/supplier.h"

namespace purchasing {
namespace {

const std::string kRule(250, '_');
constexpr const char* kContinued = "Continued Next Page ..";

// True for empty text too; only spaces count as blank.
bool IsBlank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

std::string TrimLeft(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string OrderField(std::string_view order, const char* name) {
    return records::Sorder.get(order, name);
}

std::string OrderNumber(std::string_view order) {
    return OrderField(order, "ORDERNUM");
}

} // namespace

// Place subtracts viewTop_ on paper as well, so it has to be 0 for this drawer.
OrderDrawer::OrderDrawer(print::Printer& pen)
    : pen_(pen), layout_(core::ReadDocumentLayout()), preview_(false) {}

OrderDrawer::OrderDrawer(print::Printer& pen, int shownPage, double viewTop, double viewBottom)
    : pen_(pen), layout_(core::ReadDocumentLayout()), preview_(true), shownPage_(shownPage),
      viewTop_(viewTop), viewBottom_(viewBottom) {}

// The pen moves even when the answer is false, and some callers use it for the move alone. With
// viewTop_ 3000, a pageY of 4500 becomes CurrentY 1500. Rule::Top tests only the window's upper
// edge, the other rule only its lower edge.
bool OrderDrawer::Place(double x, double pageY, Rule rule) {
    pen_.CurrentX = x;
    pen_.CurrentY = pageY - viewTop_;
    if (!preview_) return true;
    return rule == Rule::Top ? pageY > viewTop_ : pageY < viewBottom_;
}

// Row 1 stands two line heights below the column heads, leaving room for the heads and their rule:
// with productLinesY 4000 and twipsPerLine 240 it is at 4480.
double OrderDrawer::RowY(int row) const {
    return static_cast<double>(layout_.productLinesY) + (row + 1) * static_cast<double>(layout_.twipsPerLine);
}

void OrderDrawer::Top(std::string_view order, int page) {
    const core::DocumentLayoutSettings& s = layout_;
    pen_.FontName = s.HeaderFont();
    pen_.FontUnderline = false;
    for (int k = 1; k <= records::kHeadingItems; ++k) {
        if (!s.Shown(k)) continue;
        if (!Place(s.HeadingX(k), static_cast<double>(s.HeadingY(k)), Rule::Top)) continue;
        // The order's own items replace only the text; size and bold stay as the heading item
        // gives them. Numbers without a case keep the business heading's text.
        core::HeadingItem item = core::BusinessHeadingItem(k);
        switch (k) {
        case 1:
            item.text = "ORDER";
            break;
        case 10:
            item.text = "Order No.: " + OrderNumber(order);
            break;
        case 11:
            item.text = "Date: " + core::DateToDisplay(OrderField(order, "DATE"));
            break;
        case 12:
            item.text = "Due Date: " + core::DateToDisplay(OrderField(order, "DUEDATE"));
            break;
        case 16:
            // PageCount must be set before drawing, as nothing here works it out: page 2 of 3
            // gives "Page 2/3".
            item.text = "Page " + std::to_string(page) + "/" + std::to_string(core::PageCount);
            break;
        default:
            break;
        }
        pen_.FontSize = item.size;
        pen_.FontBold = item.bold;
        pen_.Print(item.text);
    }
    SupplierBlock(order);
    ColumnHeads();
}

void OrderDrawer::SupplierBlock(std::string_view order) {
    const double y0 = static_cast<double>(layout_.invoiceToY);
    const double tpl = layout_.twipsPerLine;
    // Paper has the block further in than the preview.
    const double x = preview_ ? 60 : 1860;
    pen_.FontSize = 10;
    pen_.FontBold = false;
    if (Place(x, y0, Rule::Top)) {
        pen_.FontUnderline = true;
        pen_.Print("ORDER TO");
        pen_.FontUnderline = false;
    }
    core::FindRecord(OrderField(order, "SUPPCODE"), kOrderSupplierSlot);
    // MasterRecord is left holding the supplier after the heading is drawn.
    core::MasterRecord = core::RecordBuffer;
    const std::string& supplier = core::MasterRecord;
    if (Place(x, y0 + tpl, Rule::Top)) pen_.Print(records::Supplier.get(supplier, "NAME"));
    const char* fields[] = {"ADDR1", "ADDR2", "ADDR3"};
    const std::string postcode = "  " + records::Supplier.get(supplier, "POSTCODE");
    bool lastLineDrawn = false;
    // Address line k keeps its own row, k + 1 line heights below "ORDER TO", so a blank line
    // leaves a gap: without ADDR2 the others stand at 2 and 4. The text is printed without a line
    // end so that the postcode can follow ADDR3.
    for (int k = 1; k <= 3; ++k) {
        const std::string line = core::Trim(records::Supplier.get(supplier, fields[k - 1]));
        if (line.empty()) continue;
        lastLineDrawn = Place(x, y0 + tpl * (k + 1), Rule::Top);
        if (lastLineDrawn) pen_.PrintNoLineEnd(line);
    }
    // The postcode follows the third address line, or stands at the start of its row. The
    // preview shows it only behind an address line it drew.
    const bool thirdBlank = IsBlank(records::Supplier.get(supplier, "ADDR3"));
    if (!preview_ || lastLineDrawn) {
        if (thirdBlank) Place(x, y0 + tpl * 4, Rule::Top);
        pen_.PrintNoLineEnd(postcode);
    }

    const std::string delivery = OrderField(order, "DELIVINFO");
    if (IsBlank(delivery)) return;
    if (Place(6200, y0, Rule::Top)) {
        pen_.FontUnderline = true;
        pen_.Print("DELIVERY INFORMATION");
        pen_.FontUnderline = false;
    }
    // Two rows of 55 characters; whatever lies beyond 110 is not drawn.
    if (Place(6200, y0 + tpl, Rule::Top)) pen_.Print(delivery.substr(0, 55));
    if (Place(6200, y0 + 2 * tpl, Rule::Top)) pen_.Print(delivery.substr(55, 55));
}

void OrderDrawer::ColumnHeads() {
    pen_.FontSize = 9;
    pen_.FontBold = false;
    pen_.FontUnderline = false;
    const double y = static_cast<double>(layout_.productLinesY);
    if (Place(100, y, Rule::Top)) {
        pen_.PrintNoLineEnd("Qty");
        const std::pair<double, const char*> heads[] = {{1000, "Prod Code"}, {3000, "Description"},
                                                        {6200, "Unit Price"}, {7200, "GST ea"},
                                                        {8500, "Ext Price"}};
        for (const auto& [x, head] : heads) {
            pen_.CurrentX = x;
            pen_.PrintNoLineEnd(head);
        }
        pen_.CurrentX = 10000;
        pen_.Print("Total Inc");
    }
    // The rule stands on the next text line of the heads.
    if (Place(10, y + pen_.TextHeight("_"), Rule::Top)) pen_.Print(kRule);
}

void OrderDrawer::Cell(double x, const std::string& text) {
    pen_.CurrentX = x;
    pen_.PrintNoLineEnd(text);
}

// The look-up leaves the product in RecordBuffer, where Body reads PRODINFO afterwards. Cells set
// only the horizontal position, so the pen must already stand on the row.
void OrderDrawer::ProductRow(const std::string& line) {
    const double q = core::FieldVal8(line, records::SordProd.field("QTY").position);
    const double p = core::FieldVal8(line, records::SordProd.field("PRICE").position);
    const double g = core::FieldVal8(line, records::SordProd.field("GSTEACH").position);
    core::FindRecord(records::SordProd.get(line, "PRODCODE"), kOrderProductSlot);
    Cell(100, core::FormatMoney(q, 8));
    Cell(1000, records::SordProd.get(line, "PRODCODE"));
    Cell(2400, records::Product.get(core::RecordBuffer, "DESCRIPTIN"));
    Cell(6200, core::FormatMoney(p, 8));
    Cell(7200, core::FormatMoney(g, 8));
    Cell(8500, core::FormatMoney(q * p, 10));
    // GSTEACH is per unit, so it is multiplied by the quantity too: 3 at 20.00 with 2.00 GST gives
    // 60.00 ex and 66.00 inc.
    Cell(10000, core::FormatMoney(q * p + q * g, 10));
}

void OrderDrawer::ServiceRow(const std::string& line) {
    // The quantity shown is the whole number, and the amounts are valued at it.
    const std::string quantity = core::RightAlignNum(records::SordServ.get(line, "QTY"), 6);
    const double q = core::NumericValue(quantity);
    const double p = core::FieldVal8(line, records::SordServ.field("PRICE").position);
    const double g = core::FieldVal8(line, records::SordServ.field("GSTEACH").position);
    if (q != 0) Cell(100, quantity);
    Cell(1000, records::SordServ.get(line, "DESCRIPTN"));
    // A line with quantity 0 serves as plain text: its description alone, without prices.
    if (q == 0) return;
    Cell(6200, core::FormatMoney(p, 8));
    Cell(7200, core::FormatMoney(g, 8));
    Cell(8500, core::FormatMoney(q * p, 10));
    Cell(10000, core::FormatMoney(q * p + q * g, 10));
}

// Rows are counted the same way for paper and preview, so both break pages at the same lines. A
// product line takes two rows and a service line one.
void OrderDrawer::Body(std::string_view order) {
    const int perPage = layout_.productsPerPage;
    const std::string number = OrderNumber(order);
    const std::string record(order);
    pen_.FontName = layout_.LineFont();
    pen_.FontSize = 9;
    pen_.FontBold = pen_.FontUnderline = false;
    int row = 0;
    int page = 1; // the preview's count of the pages passed
    // Moves to the next row, to row 1 of the next page when this one is full.
    auto nextRow = [&] {
        // Only the first row of a line is tested against the limit. With perPage 5, products start
        // on rows 1, 3 and 5, the last one's information takes row 6, and the next line puts the
        // continuation text on row 7 and starts at row 1 of a new page.
        if (++row <= perPage) return;
        if (!preview_ || page == shownPage_) {
            Place(2400, RowY(row), Rule::Top);
            pen_.Print(kContinued);
        }
        if (!preview_) {
            pen_.NewPage();
            // Raised before Top, which prints it in the new page's heading.
            ++core::CurrentPage;
            Top(record, core::CurrentPage);
            // Top leaves the header font set; its column heads already restored size 9 without
            // bold or underline, so only the name is put back.
            pen_.FontName = layout_.LineFont();
        }
        ++page;
        row = 1;
    };
    // Whether the row is drawn; `done` once the preview is past its page or its window.
    bool done = false;
    // The Place call is for the move alone; the window is tested below. With shownPage_ 2, rows of
    // page 1 are counted but not drawn, and the first row of page 3 sets `done`.
    auto rowDrawn = [&] {
        Place(0, RowY(row), Rule::Top);
        if (!preview_) return true;
        if (page < shownPage_) return false;
        if (page > shownPage_ || RowY(row) > viewBottom_) {
            done = true;
            return false;
        }
        return RowY(row) >= viewTop_;
    };
    ForEachOrderLine(kOrderProductLineSlot, number, [&](const std::string& line) {
        nextRow();
        const bool drawn = rowDrawn();
        if (done) return false;
        if (drawn) ProductRow(line);
        // The product information takes the next row, whatever the page holds.
        ++row;
        // The line's first row decides for both, since RecordBuffer holds this product only if
        // ProductRow ran.
        if (drawn) {
            Place(1000, RowY(row), Rule::Top);
            pen_.Print(records::Product.get(core::RecordBuffer, "PRODINFO"));
        }
        return true;
    });
    // Service lines come after all the products, so none can fall on a page or window already
    // passed.
    if (done) return;
    // Row and page run on from the products, so services fill the rest of the same page.
    ForEachOrderLine(kOrderServiceLineSlot, number, [&](const std::string& line) {
        nextRow();
        const bool drawn = rowDrawn();
        if (done) return false;
        if (drawn) {
            ServiceRow(line);
            // Ends the text line that the cells left open.
            pen_.Print();
        }
        return true;
    });
}

// The position is fixed by the layout, however many rows were printed; on paper this is the page
// Body ended on. shownPage_ is not tested, so the preview's caller chooses the page that gets
// totals.
void OrderDrawer::Totals(const OrderTotal& totals) {
    const double totalsY = static_cast<double>(layout_.totalsY);
    const double tpl = layout_.twipsPerLine;
    pen_.FontName = layout_.TotalsFont();
    pen_.FontSize = 9;
    pen_.FontBold = pen_.FontUnderline = false;
    if (Place(10, totalsY, Rule::Totals)) pen_.Print(kRule);
    pen_.FontSize = 10;
    if (Place(10, totalsY + 2 * tpl, Rule::Totals)) {
        pen_.PrintNoLineEnd(std::string(preview_ ? "Note: Order Total includes GST  of  $"
                                                 : "Note:   Order Total includes GST  of  $") +
                            TrimLeft(core::FormatMoney(totals.gst, 10)));
        pen_.CurrentX = 8500;
        pen_.PrintNoLineEnd("TOTAL  $");
        pen_.CurrentX = 9900;
        pen_.Print(core::FormatMoney(totals.total, 11));
        // Paper: the closing rule on the next text line, from the margin.
        if (!preview_) pen_.Print(kRule);
    }
    // The preview places the closing rule by itself, so the window's lower edge can cut it off
    // while the totals line above still shows.
    if (preview_ && Place(10, totalsY + 3 * tpl, Rule::Totals)) pen_.Print(kRule);
}

} // namespace purchasing
