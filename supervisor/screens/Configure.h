#pragma once
// The business configuration editor: the business details and options of config1.dat record 1
// and the two credit-limit tolerances of record 2. A save writes both and closes the form; the
// main program sees the change at its next start.
#include <string>
#include <string_view>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace supervisor {

class Configure : public ui::Form {
  public:
    Configure();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::ControlArray<ui::ComboBox> Combo1{*this};
    ui::ControlArray<ui::CheckBox> Check1{*this};
    ui::ControlArray<ui::Label> Label1{*this};
    ui::Frame Frame1{*this};
    ui::CommandButton Command1{*this};
    ui::CommandButton Command2{*this};

  private:
    // Record 1 as the boxes make it.
    std::string BoxesRecord() const;
    void Command1_Click();
    void CompleteClosingDate();
    void ListGroups();

    // Record 1 and the tolerances as read: a save writes only what differs from them.
    std::string loaded_, shownSmall_, shownLarge_;
};

} // namespace supervisor
