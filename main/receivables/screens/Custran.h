#pragma once
// Customer transactions and statements: the screen that chooses the customers, the period and the
// statement options, runs report 9 and shows or prints it.
#include <string>

#include "core/report/screens/report_screen.h"
#include "platform/ui/controls.h"
#include "main/receivables/statements_run.h"

namespace receivables {

class Custran : public core::ReportScreen {
  public:
    Custran();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    // Text1: 0 first customer, 1 and 2 the period, 3 minimum balance, 4 last customer, 5 PDF
    // delay. Label1: 5 and 38 the customers found, 20 progress; captions from 100.
    ui::ControlArray<ui::ListBox> List1{*this}; // 2 customer types, 3 reps
    ui::ControlArray<ui::ListBox> List2{*this}; // type-ahead under Text1(0) and Text1(4)
    ui::ControlArray<ui::CheckBox> Check1{*this};
    ui::Frame Frame2{*this}, Frame3{*this};
    ui::ControlArray<ui::OptionButton> Option2{*this}; // the age check
    ui::ControlArray<ui::OptionButton> Option3{*this}; // 0 "Code", 1 "Name"

  private:
    void Command1_Click();
    void Text1_Change(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);
    void List2_ItemCheck(int list, int Item);
    void LookUp(int box);
    void RestoreSettings();
    void SaveSettings();
};

} // namespace receivables
