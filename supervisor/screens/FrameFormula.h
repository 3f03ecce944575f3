#pragma once
// The task formula editor: the 51 factors of formula.cfg that task costing works with. Saving
// writes every box back without a check; the form stays open until "E&xit".
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace supervisor {

class FrameFormula : public ui::Form {
  public:
    FrameFormula();
    void Form_Load() override;

    // Text1(k) edits field k + 1 of the record.
    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::ControlArray<ui::Label> Label1{*this};
    ui::CommandButton Command1{*this};
    ui::CommandButton Command2{*this};

  private:
    // The record as the boxes make it: each box's text in its field, the spare bytes as read.
    std::string BoxesRecord() const;
    void Command1_Click();
    void Text1_KeyDown(int Index, int& KeyCode, int Shift);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);
    // Where the focus goes from box k on the key, or -1 when it stays.
    static int NextBox(int k, int KeyCode);

    // The record as read, then as the boxes show it after a save: a save writes only what differs.
    std::string loaded_;
};

} // namespace supervisor
