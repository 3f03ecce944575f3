#pragma once
// The job report screen: chooses the range, customer and filters of report 7, produces it, and
// shows it on the screen or prints it. Its options are kept in record 1 of config2.dat.
#include "core/report/screens/report_screen.h"
#include "platform/ui/controls.h"

namespace worksheets {

class JobReport : public core::ReportScreen {
  public:
    JobReport();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    // Text1: 0, 1 dates; 2, 3 job numbers; 4 customer key. Label1: 5 customer name, 20 job being
    // read.
    ui::ControlArray<ui::CheckBox> Check1{*this}; // 0 hex task numbers; 2..5 excludes; 6 tasks; 7 job range
    ui::ControlArray<ui::OptionButton> Option2{*this}; // kind of job
    ui::ListBox List1{*this};                          // the customer pick list
    ui::Frame Frame2{*this};                           // holds the Option2 group

  private:
    void Command1_Click();
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);
    void Text1_Change(int Index);
    void TakeListEntry(int place);
    void CustomerKeyLostFocus();
    void RestoreSettings();
    void SaveSettings();
};

} // namespace worksheets
