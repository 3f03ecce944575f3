#pragma once
// "Profit & Loss / Balance Sheet": report 34 for a month or the year to date, of the current or
// the previous financial year, on the screen or the printer. genled sits in table slot 1 while
// the screen is open.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace ledger {

class ProfitL : public ui::Form {
  public:
    ProfitL();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

    ui::CheckBox Check1{*this}; // "Year to Date"
    ui::ComboBox Combo1{*this}; // month
    ui::ComboBox Combo2{*this}; // financial year
    ui::Frame Frame1{*this};    // "Which?"
    ui::OptionButton Option1{*this, Frame1.widget()};
    ui::OptionButton Option2{*this, Frame1.widget()};
    ui::OptionButton Option5{*this, Frame1.widget()};
    ui::ListBox List1{*this};
    ui::Frame Frame2{*this}; // "Output"
    ui::OptionButton Option3{*this, Frame2.widget()};
    ui::OptionButton Option4{*this, Frame2.widget()};
    ui::ControlArray<ui::Label> Label1{*this};
    ui::CommandButton Command1{*this}; // "&Produce Report"
    ui::CommandButton Command2{*this}; // "&Display"
    ui::CommandButton Command3{*this}; // "E&xit"

  private:
    void Command1_Click();
};

} // namespace ledger
