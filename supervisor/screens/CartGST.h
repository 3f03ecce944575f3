#pragma once
// The GST rate periods editor: lists the periods of gst.dat and adds or replaces one at a time.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace supervisor {

class CartGST : public ui::Form {
  public:
    CartGST();
    void Form_Load() override;

    ui::ControlArray<ui::Label> Label1{*this};
    ui::TextBox Text2{*this};
    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::ListBox List1{*this};
    ui::CommandButton Command1{*this};
    ui::CommandButton Command3{*this};

  private:
    void ListPeriods();
    void List1_Click();
    void Text1_LostFocus(int Index);
    void Command1_Click();
};

} // namespace supervisor
