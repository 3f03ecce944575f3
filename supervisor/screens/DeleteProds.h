#pragma once
// Deletes every product of group 6666 with its extension records.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace supervisor {

class DeleteProds : public ui::Form {
  public:
    DeleteProds();
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

    // 0 what the screen does, 1 the product being deleted.
    ui::ControlArray<ui::Label> Label1{*this};
    ui::CommandButton Command1{*this};
    ui::CommandButton Command2{*this};

  private:
    void Command1_Click();
};

} // namespace supervisor
