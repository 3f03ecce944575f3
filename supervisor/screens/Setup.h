#pragma once
// The starting document numbers: the first seven counters of number.dat, each shown as the next
// number to be issued.
#include <array>
#include <cstdint>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace supervisor {

class Setup : public ui::Form {
  public:
    Setup();
    void Form_Load() override;

    ui::ControlArray<ui::Label> Label1{*this};
    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::CommandButton Command1{*this};
    ui::CommandButton Command2{*this};

  private:
    void Command1_Click();
};

} // namespace supervisor
