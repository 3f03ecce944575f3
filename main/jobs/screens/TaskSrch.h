#pragma once
// The task search of the job screen: finds tasks of earlier jobs by text, group, job number and
// customer, prints the found list, and hands the picked tasks back in PickedTasks (job and task
// number) when it closes. Works on the job screen's tables.
#include <string>
#include <utility>
#include <vector>

#include "core/report/screens/found_list.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace jobs {

class TaskSrch : public ui::Form {
  public:
    TaskSrch();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Resize() override;

    ui::ControlArray<ui::Label> Label1{*this};
    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::ComboBox Combo1{*this};
    ui::ControlArray<ui::CheckBox> Check1{*this};
    ui::CommandButton Command2{*this}; // "&Search"
    ui::CommandButton Command3{*this}; // "&Print Found List"
    ui::CommandButton Command1{*this}; // "Bac&k"
    ui::ListBox List1{*this};          // the customer type-ahead list
    ui::ListBox List2{*this};          // the found tasks

  private:
    void Command2_Click();
    void Command3_Click();
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_Change(int Index);
    void Text1_LostFocus(int Index);
    void List1_ItemCheck(int Item);
    void LeaveCustomer();

    // The code of the customer whose tasks the search lists; empty for every customer's.
    std::string customerCode_;
};

// Shared by the two task searches: the found list's lines; and PickedTasks from the picked lines,
// top to bottom, each the characters `position`..+`length` of its line (at most 250).
using core::ListLines;
void TakePickedLines(const ui::ListBox& list, const std::vector<std::pair<int, int>>& parts);

} // namespace jobs
