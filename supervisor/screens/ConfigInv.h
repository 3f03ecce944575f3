#pragma once
// The invoice layout editor: where the sixteen heading items of the business documents print,
// the positions of the addressee block, the lines and the totals, the lines per page and the two
// fonts, kept in config1.dat record 2. Saving keeps the form open.
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace supervisor {

class ConfigInv : public ui::Form {
  public:
    ConfigInv();
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    // Row k of the grid is heading item k: Show, Left, Centre, Right and its line Text1(k).
    ui::ControlArray<ui::CheckBox> Check1{*this};
    ui::ControlArray<ui::CheckBox> Check2{*this};
    ui::ControlArray<ui::CheckBox> Check3{*this};
    ui::ControlArray<ui::CheckBox> Check4{*this};
    // Text1(16..21): twips per line, addressee, heading offset, lines start, lines per page, totals.
    ui::ControlArray<ui::TextBox> Text1{*this};
    // Combo1(0) the heading font, Combo1(1) the lines' font.
    ui::ControlArray<ui::ComboBox> Combo1{*this};
    ui::ControlArray<ui::Label> Label1{*this};
    ui::CommandButton Command1{*this};
    ui::CommandButton Command2{*this};

  private:
    // Record 2 as the boxes make it.
    std::string BoxesRecord() const;
    void Command1_Click();

    // Record 2 as read, then as last saved from the boxes: a save writes only what differs from it.
    std::string loaded_;
};

} // namespace supervisor
