#pragma once
// The dispatch details of a stored invoice: dispatched or not, the dispatch date and the
// consignment note with the configured prefix. The invoice editor puts the invoice record in
// RecordBuffer and its record number in DispatchRecordNo, with the invoice table open in slot 4.
#include "main/sales/dispatch_details.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace sales {

// The record number of the invoice whose dispatch details the dialog edits.
inline long DispatchRecordNo = 0;

class Dispatch : public ui::Form {
  public:
    Dispatch();

    void Form_Load() override;

    ui::ControlArray<ui::Label> Label1{*this};
    ui::ControlArray<ui::TextBox> Text1{*this}; // 0 the date, 1 the consignment note
    ui::CheckBox Check1{*this};                 // "Dispatched"
    ui::CommandButton Command1{*this};          // "Sa&ve Exit"
    ui::CommandButton Command2{*this};          // "E&xit"

  private:
    void Command1_Click();
    void Command2_Click();
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);
};

} // namespace sales
