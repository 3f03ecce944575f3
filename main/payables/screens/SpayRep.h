#pragma once
// "Supplier Payments Report": report 26, the supplier payments of a range of dates or cheque
// numbers, by payment type and reference. Keeps its criteria in config2.dat record 9.
#include "core/report/screens/report_screen.h"
#include "platform/ui/controls.h"

namespace payables {

class SpayRep : public core::ReportScreen {
  public:
    SpayRep();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    // Text1: 0, 1 the dates, 2, 3 the cheque numbers, 4 "With Reference", 5 "Not with Reference".
    // Label1: 20 the cheque number being read; captions from 100.
    // 0 "Use Cheque # range", 1-6 the payment types.
    ui::ControlArray<ui::CheckBox> Check1{*this};

  private:
    void Command1_Click();
    void Text1_KeyPress(int Index, int& KeyAscii);
    void RestoreSettings();
    void SaveSettings();
};

} // namespace payables
