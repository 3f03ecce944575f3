#pragma once
// The workshop's job desk: jobs waiting for a worksheet (List1) and unfinished jobs already on
// one (List3(0)). From here a worksheet is produced, released or recalled, labels and the group
// list are written, and stock jobs are finished into stock.
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace worksheets {

// Table slots and tag slots of the screen.
inline constexpr int kCustomerSlot = 1;
inline constexpr int kProductSlot = 2;
inline constexpr int kGenledSlot = 7;
inline constexpr int kJobSlot = 12;
inline constexpr int kTaskSlot = 13;
inline constexpr int kSpecInstSlot = 14;
inline constexpr int kProdGrpSlot = 15;
inline constexpr int kJobNumberTagSlot = 34;
inline constexpr int kJobDateTagSlot = 36;

class WorkSheet : public ui::Form {
  public:
    WorkSheet();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    ui::ListBox List1{*this};
    ui::ListBox List2{*this};
    ui::ControlArray<ui::ListBox> List3{*this};
    ui::ControlArray<ui::Label> Label1{*this};
    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::ControlArray<ui::CheckBox> Check1{*this};
    ui::CommandButton Command1{*this}; // "E&xit"
    ui::CommandButton Command2{*this}; // "&Create Worksheet"
    ui::CommandButton Command3{*this}; // "Jobs on Worksheets from"
    ui::CommandButton Command4{*this}; // "&Release from Worksheet"
    ui::CommandButton Command5{*this}; // "&Get Jobs"
    ui::CommandButton Command6{*this}; // "Mark selected Stock Jobs as finished"
    ui::CommandButton Command7{*this}; // "Create &Label File"
    ui::CommandButton Command8{*this}; // "Print List"

    // Refills List1 with the jobs not on a worksheet, the totals and the next worksheet number.
    void GetJobs();
    // Shows the tasks of the job in List2 and recounts the selection.
    void ShowTasks(const std::string& jobNumber);

  private:
    void BuildLayout();
    void Command1_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void List1_KeyPress(int& KeyAscii);
    void List1_MouseDown(int Button, int Y);
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);

    // The job numbers of the selected List1 lines, in list order.
    std::vector<std::string> SelectedJobs() const;
    // Shows the tasks of the focus line once the list has taken the key or click that asked.
    void ShowFocusLineTasks();

};

} // namespace worksheets
