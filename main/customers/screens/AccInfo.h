#pragma once
// Accounts information of the customer shown in the editor: contact, telephone, e-mail address
// and the e-mail-statement choice, kept in CustAddFields until the editor saves.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace customers {

class AccInfo : public ui::Form {
  public:
    AccInfo();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::ControlArray<ui::Label> Label1{*this};
    ui::CheckBox Check1{*this};        // "Email Statement"
    ui::CommandButton Command1{*this}; // "Back"

  private:
    void Text1_GotFocus(int Index);
};

} // namespace customers
