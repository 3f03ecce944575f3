#pragma once
// The job screen: a framing job's header, its list of tasks with their costs and prices, and the
// job totals. From the main menu (job mode) it opens its own tables and temp task file and saves
// jobs; from the quote screen (quote mode, DocumentKind not 0) it works on the quote screen's
// tables and temp task file and hands the job header and task list back to it.
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class QVBoxLayout;

namespace jobs {

class Job : public ui::Form {
  public:
    Job();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Resize() override;

    ui::ControlArray<ui::Label> Label1{*this};
    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::ControlArray<ui::ComboBox> Combo1{*this};
    ui::ListBox List2{*this}; // the customer type-ahead list
    ui::ListBox List1{*this}; // the tasks
    ui::Image Image1{*this};
    ui::CommandButton Command1{*this}; // "&Task Entry"
    ui::ControlArray<ui::CommandButton> Command2{*this};
    ui::CommandButton Command3{*this}; // "E&xit"
    ui::CommandButton Command4{*this}; // "Sa&ve"
    ui::CheckBox Check1{*this};
    ui::CheckBox Check2{*this};

    // 1 once the job number or customer box had the focus, until a date, due date or discount
    // box gets it: "&Task Entry" does nothing meanwhile.
    int TaskEntryBlocked = 0;
    // 1 while a date, due date or discount box had the focus last: F6 copies tasks.
    int TaskSearchAllowed = 0;

    bool QuoteMode() const { return quoteMode_; }

    // Loads the job JobNumber; false (after its message) when it is refused.
    bool GetExistJob();
    // The task list (mode 0: this screen's; mode 1: the quote screen's) and JobTaskTotals from the
    // temp task file: tasks of quantity below 1 are removed, task numbers put right.
    void FillTaskList(int mode);
    // The GST rate of the job date and the totals labels.
    void GetJobInfo();

  private:
    // The constructor's steps: the controls, their captions and tips, their fonts and styles,
    // the rows of the form from the top, and the handlers.
    void AddControls();
    void SetCaptions();
    void SetLooks();
    void LayOutHeader(QVBoxLayout& page);
    void LayOutTaskList(QVBoxLayout& page, double charWidth);
    void LayOutTotals(QVBoxLayout& page);
    void LayOutButtons(QVBoxLayout& page);
    void ConnectEvents();
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_Change(int Index);
    void Text1_LostFocus(int Index);
    void List2_ItemCheck(int Item);
    void List1_Click();
    void Command1_Click();
    void Command2_Click(int Index);
    void Command3_Click();
    void Command4_Click();

    void LeaveJobNumber();
    void LeaveCustomer();
    void ShowDates(const std::string& date, const std::string& dueDate);
    void CustomerSearch();
    void CustomerEditor();
    void TaskSearch();
    void OldTaskSearch();
    // Empties the screen for the next job after a save.
    void ClearForNextJob();

    bool quoteMode_ = false;
    // 1 while a key took the customer from the customer search or the customer editor: the
    // customer box then shows no type-ahead list and keeps the focus.
    int pickListOff_ = 0;
};

// The task list line of record k of the temp task file (TaskBuffer) in mode 0 or 1.
std::string TaskListLine(long k, int mode);

} // namespace jobs
