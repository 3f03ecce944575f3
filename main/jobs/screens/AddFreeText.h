#pragma once
// The free text of a task's "Z" special instruction, typed in a box of its own.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace jobs {

class AddFreeText : public ui::Form {
  public:
    // `opener` is the task screen, whose PickListState becomes 4 as the text is taken.
    explicit AddFreeText(ui::Form& opener);
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

    ui::TextBox Text1{*this};

  private:
    ui::Form& opener_;
};

} // namespace jobs
