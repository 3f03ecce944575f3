#pragma once
// The job report screen: chooses the range, customer and filters of report 7, produces it, and
// shows it on the screen or prints it. Its options are kept in record 1 of config2.dat.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace worksheets {

class JobReport : public ui::Form {
  public:
    JobReport();
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    ui::ControlArray<ui::TextBox> Text1{*this};   // 0, 1 dates; 2, 3 job numbers; 4 customer key
    ui::ControlArray<ui::CheckBox> Check1{*this}; // 0 hex task numbers; 2..5 excludes; 6 tasks; 7 job range
    ui::ControlArray<ui::OptionButton> Option2{*this}; // kind of job
    ui::ControlArray<ui::OptionButton> Option1{*this}; // 2 "Screen", 1 "P&rinter"
    ui::ControlArray<ui::Label> Label1{*this};         // 5 customer name, 20 job being read
    ui::ListBox List1{*this};                          // the customer pick list
    ui::Frame Frame1{*this};                           // "Output"
    ui::Frame Frame2{*this};                           // holds the Option2 group
    ui::CommandButton Command1{*this};                 // "&Produce Report"
    ui::CommandButton Command2{*this};                 // "&Display Report"
    ui::CommandButton Command3{*this};                 // "E&xit"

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
