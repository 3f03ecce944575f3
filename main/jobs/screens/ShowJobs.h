#pragma once
// Every job of a customer not invoiced yet, each followed by its tasks; for the customer screen.
// With PickedText "open" it opens Job and Task into slots 12 and 13 for its run (the caller's
// tables there come back when it closes); otherwise it reads Job on its CUST tag in slot 12 and
// Task on its JOBNUM tag in slot 13 as the caller left them.
#include <optional>

#include "core/slot_guard.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace jobs {

class ShowJobs : public ui::Form {
  public:
    ShowJobs();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    ui::Label Label1{*this};
    ui::ListBox List1{*this};
    ui::CommandButton Command1{*this}; // "E&xit"

  private:
    std::optional<core::SlotGuard> ownTables_;
};

} // namespace jobs
