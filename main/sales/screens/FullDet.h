#pragma once
// The totals of the invoice or quote being edited broken into products, services, discount, the
// attached job and the document total, each ex GST, as GST and inc GST, from the totals the editor
// that opens it has just made (DocumentTotals into DocumentTotalArray); nothing is written.
#include <array>

#include "core/edited_document_totals.h"

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace sales {

// The 24 figures of the breakdown, row by row (ex GST, GST, inc GST), from the document's totals
// `t` (with the rate they were taken at) and its job's task totals `j`; nothing rounded.
std::array<double, 24> TotalsBreakdown(const core::EditedDocumentTotals& t, const std::array<double, 7>& j);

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
