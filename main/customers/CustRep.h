#pragma once
// The customer report screen: the user picks customer fields as columns, narrows the customers by
// ranges, ticks and pick lists, picks the order, and produces report 3 (shown or printed with
// "&Display Report") or a TAB-separated file in the data folder. It opens its own tables and
// closes every table when it closes; it keeps no settings.
#include "main/customers/customer_report.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace customers {

class CustRep : public ui::Form {
  public:
    CustRep();
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

    ui::ControlArray<ui::Label> Label1{*this};
    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::ControlArray<ui::CheckBox> Check1{*this};
    ui::ControlArray<ui::ListBox> List1{*this}; // 2 types, 3 reps, 4 information, 5 address types
    ui::Frame Frame1{*this};                    // " Order "
    ui::Frame Frame2{*this};                    // "Type"
    ui::Frame Frame3{*this};                    // "Output"
    ui::ControlArray<ui::OptionButton> Option3{*this}; // order
    ui::ControlArray<ui::OptionButton> Option2{*this}; // standard report or TAB file
    ui::ControlArray<ui::OptionButton> Option1{*this}; // screen or printer
    ui::CommandButton Command1{*this};                 // "&Produce Report"
    ui::CommandButton Command2{*this};                 // "&Display Report"
    ui::CommandButton Command3{*this};                 // "E&xit"

  private:
    void Check1_Click(int Index);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);

    void StdReport();
    // The screen's choices as they stand.
    CustomerReportChoice Choice() const;
    PickList ListState(int index) const;
    void FillList(int index, const PickList& list);
};

} // namespace customers
