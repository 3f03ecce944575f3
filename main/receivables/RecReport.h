#pragma once
// The receipts report screen: chooses the receipts by date or number range, customer, payment
// type and reference, and the layout; writes report 6 and shows or prints it.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace receivables {

class RecReport : public ui::Form {
  public:
    RecReport();
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    // 0, 1 dates; 2, 3 receipt numbers; 4 "With Reference", 5 "Not with Reference"; 6 customer code.
    ui::ControlArray<ui::TextBox> Text1{*this};
    // 0 "Use Receipt # range"; 1-6 the payment types.
    ui::ControlArray<ui::CheckBox> Check1{*this};
    ui::Frame Frame1{*this}, Frame2{*this};
    // 2 "Screen", 1 "P&rinter"; 3-6 the layouts.
    ui::ControlArray<ui::OptionButton> Option1{*this};
    ui::ControlArray<ui::Label> Label1{*this}; // 20 progress; captions from 100
    ui::CommandButton Command1{*this};         // "&Produce Report"
    ui::CommandButton Command2{*this};         // "&Display Report"
    ui::CommandButton Command3{*this};         // "E&xit"

  private:
    void Command1_Click();
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);
    void RestoreSettings();
    void SaveSettings();
};

} // namespace receivables
