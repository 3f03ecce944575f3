#pragma once
// The ORDER document drawn on a printer: the page top (heading items, the supplier and delivery
// blocks, the column heads), the product and service rows and the totals block. One drawer
// serves the printed order, which breaks its pages itself, and the on-screen preview, which draws
// one page through a window of the page that its scroll bar moves.
//
// Both read the order print set (order_figures.h) and the document layout.
#include <string>
#include <string_view>

#include "core/report/document_layout.h"
#include "main/purchasing/order_figures.h"

namespace print {
class Printer;
}

namespace purchasing {

class OrderDrawer {
  public:
    // The printed order: every element drawn where it stands on the page.
    explicit OrderDrawer(print::Printer& pen);
    // The preview of page `shownPage`, through the window of page positions from `viewTop` to
    // `viewBottom`; what is drawn is moved up by viewTop.
    OrderDrawer(print::Printer& pen, int shownPage, double viewTop, double viewBottom);

    // The page top, numbered `page` of PageCount; MasterRecord becomes the order's supplier.
    void Top(std::string_view order, int page);
    // The rows. Printed: with a new page, CurrentPage counted on and the page top again when a
    // page is full. Preview: the shown page's rows within the window.
    void Body(std::string_view order);
    // The totals block of the order's OrderTotals.
    void Totals(const OrderTotal& totals);

  private:
    enum class Rule { Top, Totals };
    // Puts the pen at the page position; false when the preview's window leaves it out.
    bool Place(double x, double pageY, Rule rule);
    double RowY(int row) const;
    void SupplierBlock(std::string_view order);
    void ColumnHeads();
    void ProductRow(const std::string& line);
    void ServiceRow(const std::string& line);
    void Cell(double x, const std::string& text);

    print::Printer& pen_;
    core::DocumentLayoutSettings layout_;
    bool preview_;
    int shownPage_ = 1;
    double viewTop_ = 0;
    double viewBottom_ = 0;
};

} // namespace purchasing
