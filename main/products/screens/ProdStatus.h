#pragma once
// The stock position of the product the editor found: current stock, the commitments, nett and
// pending stock, carton data and up to four outstanding purchase-order lines.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace products {

class ProdStatus : public ui::Form {
  public:
    ProdStatus();
    void Form_Load() override;

    ui::ControlArray<ui::Label> Label1{*this};
    ui::ControlArray<ui::ListBox> List1{*this}; // List1(2): the order lines, sorted, never shown
    ui::CommandButton Command4{*this};          // "E&xit"

  private:
    void ShowOrders(const std::string& code);
};

} // namespace products
