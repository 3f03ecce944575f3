#pragma once
// The totals of the invoice or quote being edited broken into products, services, discount, the
// attached job and the document total, each ex GST, as GST and inc GST, from the totals the editor
// that opens it has just made (DocumentTotals into DocumentTotalArray); nothing is written.
#include <array>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace sales {

// The 24 figures of the breakdown, row by row (ex GST, GST, inc GST), from DocumentTotalArray,
// GstRate and JobTaskTotals as DocumentTotals and the editor left them; nothing rounded.
std::array<double, 24> TotalsBreakdown();

class FullDet : public ui::Form {
  public:
    FullDet();
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    ui::ControlArray<ui::Label> Label1{*this};
    ui::ControlArray<ui::Line> Line1{*this};
    ui::CommandButton Command1{*this}; // "E&xit"
};

} // namespace sales
