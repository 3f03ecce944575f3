#pragma once
// The import codes editor: codes 1 to 9 of Exchange.dat, each a description and an exchange rate.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace supervisor {

class ExchangeR : public ui::Form {
  public:
    ExchangeR();
    void Form_Load() override;

    ui::ControlArray<ui::Label> Label1{*this};
    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::ListBox List1{*this};
    ui::CommandButton Command1{*this};
    ui::CommandButton Command2{*this};

  private:
    void ListCodes();
    void Command1_Click();
};

} // namespace supervisor
