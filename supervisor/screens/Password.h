#pragma once
// The new supervisor password of this computer, written to code.txt in the program folder.
// The old password is not asked for; the next login uses the new one.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace supervisor {

class Password : public ui::Form {
  public:
    Password();

    ui::Label Label1{*this};
    ui::TextBox Text1{*this};
    ui::CommandButton Command1{*this};
    ui::CommandButton Command2{*this};

  private:
    void Command1_Click();
    void Command2_Click();
};

} // namespace supervisor
