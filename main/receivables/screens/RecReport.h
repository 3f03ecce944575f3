#pragma once
// The receipts report screen: chooses the receipts by date or number range, customer, payment
// type and reference, and the layout; writes report 6 and shows or prints it.
#include "core/report/screens/report_screen.h"
#include "platform/ui/controls.h"

namespace receivables {

class RecReport : public core::ReportScreen {
  public:
    RecReport();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    // Text1: 0, 1 dates; 2, 3 receipt numbers; 4 "With Reference", 5 "Not with Reference";
    // 6 customer code. Label1: 20 progress; captions from 100.
    // 0 "Use Receipt # range"; 1-6 the payment types.
    ui::ControlArray<ui::CheckBox> Check1{*this};
    // "Output", with Option1(2) "Screen" and Option1(1) "P&rinter"; Frame1 is "Show", the layouts
    // Option1(3) to Option1(6).
    ui::Frame Frame2{*this};

  private:
    void Command1_Click();
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);
    void RestoreSettings();
    void SaveSettings();
};

} // namespace receivables
