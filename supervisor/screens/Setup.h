#pragma once
// The starting document numbers: the first seven counters of number.dat, each shown as the next
// number to be issued.
#include <array>
#include <cstdint>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "supervisor/configuration_saves.h"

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

    // The counters as the boxes show them: a save changes only those typed over.
    std::array<std::int32_t, kStartingNumbers> shown_{};
};

} // namespace supervisor
