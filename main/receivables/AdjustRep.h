#pragma once
// The customer adjustments report screen: the adjustments of a date or number range as report 16,
// or their adjustment notes on the screen or the printer.
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace receivables {

class AdjustRep : public ui::Form {
  public:
    AdjustRep();
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    // 0, 1 dates; 2, 3 adjustment numbers; 4 customer search key.
    ui::ControlArray<ui::TextBox> Text1{*this};
    // 0 "Use Adjust # range", 1 "Standard Adjustments", 2 "Opening Balances",
    // 3 "Show Assigned Period", 7 "Print Adjustment(s)".
    ui::ControlArray<ui::CheckBox> Check1{*this};
    ui::Frame Frame1{*this};
    ui::ControlArray<ui::OptionButton> Option1{*this}; // 0 "&Screen", 1 "P&rinter"
    // 11 progress, 16 the customer chosen; captions from 100.
    ui::ControlArray<ui::Label> Label1{*this};
    ui::ListBox List2{*this};
    ui::CommandButton Command1{*this}; // "&Produce Report"
    ui::CommandButton Command2{*this}; // "&Display Report"
    ui::CommandButton Command3{*this}; // "E&xit"

    // The notes of a run: on the screen, or on the printer (the dialog for the first only).
    void PrintAdjustS(const std::string& record);
    bool PrintAdjust(const std::string& record, int& askPrinter);

  private:
    void Command1_Click();
    void Text1_Change(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);
    void CustomerLookup();
    void TakeListEntry(int place);
    void RestoreSettings();
    void SaveSettings();
};

} // namespace receivables
