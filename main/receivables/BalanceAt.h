#pragma once
// Customer balances at a past date: the screen that chooses the date and the customers, writes
// report 8 and shows or prints it. It keeps no settings.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace receivables {

class BalanceAt : public ui::Form {
  public:
    BalanceAt();
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

    ui::ControlArray<ui::TextBox> Text1{*this};  // 0 the date
    ui::ControlArray<ui::CheckBox> Check1{*this}; // 0 "Wholesale", 1 "Retail", 5 "Active", 6 "InActive "
    ui::ControlArray<ui::ListBox> List1{*this};   // 2 customer types, 3 reps
    ui::Frame Frame1{*this};
    ui::ControlArray<ui::OptionButton> Option1{*this}; // 0 "&Screen", 1 "P&rinter"
    ui::ControlArray<ui::Label> Label1{*this};         // 20 progress; captions from 100
    ui::CommandButton Command1{*this};                 // "&Produce Report"
    ui::CommandButton Command2{*this};                 // "&Display Report"
    ui::CommandButton Command3{*this};                 // "E&xit"

    void BAreport();
};

} // namespace receivables
