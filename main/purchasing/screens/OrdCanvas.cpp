/*
 * Previews one purchase order from core::PickedText, building a fresh OrderDrawer for each part
 * drawn, with the current page and view window.
 */
#include "OrdCanvas.h"

#include "core/run_state.h"
#include "order_drawing.h"

namespace purchasing {

OrdCanvas::OrdCanvas() : core::DocumentPreview("OrdCanvas", "Order", "N&ext Order") {
    KeyPreview = true;
}

void OrdCanvas::Form_Load() {
    // Set before the base class loads, so that drawing finds the totals ready.
    totals_ = OrderTotals(core::PickedText);
    core::DocumentPreview::Form_Load();
}

void OrdCanvas::DrawTop() {
    OrderDrawer(Pen(), ShownPage, ViewTop, ViewBottom).Top(core::PickedText, ShownPage);
}

void OrdCanvas::DrawBody() {
    OrderDrawer(Pen(), ShownPage, ViewTop, ViewBottom).Body(core::PickedText);
}

void OrdCanvas::DrawBottom() {
    OrderDrawer(Pen(), ShownPage, ViewTop, ViewBottom).Totals(totals_);
}

} // namespace purchasing
