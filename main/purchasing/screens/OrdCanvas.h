#pragma once
// The order preview: one purchase order (the Sorder record in PickedText) drawn page by page as
// the printed ORDER document, through a window 8000 twips of the page high that the scroll bar
// moves down the page. "N&ext Order" lets the orders report go on, "E&xit" ends its run.
#include "core/report/screens/document_preview.h"
#include "main/purchasing/order_figures.h"

namespace purchasing {

class OrdCanvas : public core::DocumentPreview {
  public:
    OrdCanvas();

    void Form_Load() override;

    // The totals block of the order shown, worked out as the preview opens.
    const OrderTotal& Totals() const { return totals_; }

  protected:
    void DrawTop() override;
    void DrawBody() override;
    void DrawBottom() override;

  private:
    OrderTotal totals_;
};

} // namespace purchasing
