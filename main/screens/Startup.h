#pragma once
// The splash shown while the login form sets up the accounting periods.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace main_program {

class Startup : public ui::Form {
  public:
    Startup();

    ui::Image Image1{*this};
    ui::Label Label1{*this};
};

} // namespace main_program
