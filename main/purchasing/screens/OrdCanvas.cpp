#include "OrdCanvas.h"

#include "core/run_state.h"
#include "order_drawing.h"

namespace purchasing {

OrdCanvas::OrdCanvas() : core::DocumentPreview("OrdCanvas", "Order", "N&ext Order") {
    KeyPreview = true;
}

void OrdCanvas::DrawTop() {
    OrderDrawer(Pen(), ShownPage, ViewTop, ViewBottom).Top(core::PickedText, ShownPage);
}

void OrdCanvas::DrawBody() {
    OrderDrawer(Pen(), ShownPage, ViewTop, ViewBottom).Body(core::PickedText);
}

void OrdCanvas::DrawBottom() {
    OrderDrawer(Pen(), ShownPage, ViewTop, ViewBottom).Totals();
}

} // namespace purchasing
