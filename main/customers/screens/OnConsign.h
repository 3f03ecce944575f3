#pragma once
// The consignment amount of the customer shown in the editor, written at once by "Save && Exit"
// (level 1 only opens it). Hands the record written back in ConsignmentRecord and RecordBuffer,
// ConsignmentRecord empty when nothing was written.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace customers {

class OnConsign : public ui::Form {
  public:
    OnConsign();
    void Form_Load() override;

    ui::Label Label1{*this};
    ui::TextBox Text1{*this};
    ui::CommandButton Command1{*this}; // "Save && Exit"
    ui::CommandButton Command2{*this}; // "Exit"

  private:
    void Command1_Click();
    void Command2_Click();
};

} // namespace customers
