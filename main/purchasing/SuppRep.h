#pragma once
// The supplier list screen: the user picks supplier fields as columns, narrows the suppliers by
// ranges, the active ticks and a text they must contain, picks the order, and produces report 30
// (shown or printed with "&Display Report") or a TAB-separated file in the data folder. It opens
// the supplier table itself and closes every table when it closes; it keeps no settings.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "supplier_report.h"

namespace purchasing {

class SuppRep : public ui::Form {
  public:
    SuppRep();
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

    ui::ControlArray<ui::Label> Label1{*this};
    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::ControlArray<ui::CheckBox> Check1{*this};      // "Active Only", "Inactive Only"
    ui::ControlArray<ui::ListBox> List1{*this};        // 4: "Select  Information"
    ui::Frame Frame1{*this};                           // " Order "
    ui::Frame Frame2{*this};                           // "Type"
    ui::Frame Frame3{*this};                           // "Output"
    ui::ControlArray<ui::OptionButton> Option3{*this}; // order
    ui::ControlArray<ui::OptionButton> Option2{*this}; // standard report or TAB file
    ui::ControlArray<ui::OptionButton> Option1{*this}; // screen or printer
    ui::CommandButton Command1{*this};                 // "&Produce Report"
    ui::CommandButton Command2{*this};                 // "&Display Report"
    ui::CommandButton Command3{*this};                 // "E&xit"

  private:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);

    void StdReport1();
    SupplierReportChoice Choice() const;
};

} // namespace purchasing
