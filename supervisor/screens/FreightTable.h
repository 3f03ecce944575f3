#pragma once
// The postcode freight table: lists Freight in postcode order and adds or replaces one postcode's
// charges at a time.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace supervisor {

class FreightTable : public ui::Form {
  public:
    FreightTable();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

    ui::ControlArray<ui::Label> Label1{*this};
    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::ListBox List1{*this};
    ui::CommandButton Command1{*this};
    ui::CommandButton Command2{*this};

  private:
    void ListFreight();
    void List1_Click();
    void Command1_Click();
};

} // namespace supervisor
