#pragma once
// "Supplier Payments Report": report 26, the supplier payments of a range of dates or cheque
// numbers, by payment type and reference. Keeps its criteria in config2.dat record 9.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace payables {

class SpayRep : public ui::Form {
  public:
    SpayRep();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    // 0, 1 the dates, 2, 3 the cheque numbers, 4 "With Reference", 5 "Not with Reference".
    ui::ControlArray<ui::TextBox> Text1{*this};
    // 0 "Use Cheque # range", 1-6 the payment types.
    ui::ControlArray<ui::CheckBox> Check1{*this};
    ui::Frame Frame1{*this}; // "Output"
    ui::ControlArray<ui::OptionButton> Option1{*this};
    // 20 the cheque number being read; captions from 100.
    ui::ControlArray<ui::Label> Label1{*this};
    ui::CommandButton Command1{*this}; // "&Produce Report"
    ui::CommandButton Command2{*this}; // "&Display Report"
    ui::CommandButton Command3{*this}; // "E&xit"

  private:
    void Command1_Click();
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);
    void RestoreSettings();
    void SaveSettings();
};

} // namespace payables
