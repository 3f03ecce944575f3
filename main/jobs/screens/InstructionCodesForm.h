#pragma once
// The special instructions screen: codes with their texts and prices, kept in the SpecInst table.
#include <optional>

#include "main/jobs/instruction_codes.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace jobs {

class SpecInst : public ui::Form {
  public:
    SpecInst();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

    ui::ControlArray<ui::Label> Label1{*this};
    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::ListBox List1{*this};
    ui::CommandButton Command1{*this};
    ui::CommandButton Command3{*this};
    ui::CommandButton Command2{*this};

  private:
    // The instruction as shown from the table: a save writes only what changed since.
    std::optional<ShownSpecInst> shown_;
    void KeepShown();
    void FillList();
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);
    void List1_Click();
    void Command1_Click();
    void Command3_Click();
};

} // namespace jobs
