#pragma once
// Customer balances at a past date: the screen that chooses the date and the customers, writes
// report 8 and shows or prints it. It keeps no settings.
#include "core/report/screens/report_screen.h"
#include "platform/ui/controls.h"

namespace receivables {

class BalanceAt : public core::ReportScreen {
  public:
    BalanceAt();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

    // Text1(0) the date; Label1: 20 progress, captions from 100.
    ui::ControlArray<ui::CheckBox> Check1{*this}; // 0 "Wholesale", 1 "Retail", 5 "Active", 6 "InActive "
    ui::ControlArray<ui::ListBox> List1{*this};   // 2 customer types, 3 reps

    void BAreport();
};

} // namespace receivables
