/*
 * Previews the order that core::PickedText names: DrawTop and DrawBody hand that text to the Print
 * methods, DrawBottom needs no order, and each Print call builds its own OrderDrawer from the
 * current pen, page and view bounds.
 */
#include "OrdCanvas.h"

#include "core/run_state.h"
#include "order_drawing.h"

namespace purchasing {

OrdCanvas::OrdCanvas() : core::DocumentPreview("OrdCanvas", "Order", "N&ext Order") {
    KeyPreview = true;
}

void OrdCanvas::PrintInvTop(std::string_view order) {
    OrderDrawer(Pen(), ShownPage, ViewTop, ViewBottom).Top(order, ShownPage);
}

void OrdCanvas::PrintInvBodyS(std::string_view order) {
    OrderDrawer(Pen(), ShownPage, ViewTop, ViewBottom).Body(order);
}

void OrdCanvas::PrintInvBotS() {
    OrderDrawer(Pen(), ShownPage, ViewTop, ViewBottom).Totals();
}

void OrdCanvas::DisplayInv() {
    DisplayAll();
}

void OrdCanvas::DrawTop() {
    PrintInvTop(core::PickedText);
}

void OrdCanvas::DrawBody() {
    PrintInvBodyS(core::PickedText);
}

void OrdCanvas::DrawBottom() {
    PrintInvBotS();
}

} // namespace purchasing
