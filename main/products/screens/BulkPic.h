#pragma once
// The bulk pick location report: the invoices of a date range, narrowed by kind, unfinished
// state, customer type and postcode, and for the chosen ones one line per product with its
// pick-face location and the quantity to pick, as report 72. Keeps its dates and invoice kinds
// in record 16 of config2.dat.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace products {

class BulkPic : public ui::Form {
  public:
    BulkPic();
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

    ui::ControlArray<ui::Label> Label1{*this};
    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::ControlArray<ui::CheckBox> Check1{*this};
    ui::ListBox List3{*this};                            // customer types
    ui::ControlArray<ui::CommandButton> Command4{*this}; // "Get Invoices"
    ui::ListBox List1{*this};                            // the fetched invoices
    ui::Frame Frame1{*this};                             // "Output"
    ui::ControlArray<ui::OptionButton> Option1{*this};
    ui::CommandButton Command1{*this};          // "&Produce Report"
    ui::CommandButton Command2{*this};          // "&Display Report"
    ui::CommandButton Command3{*this};          // "E&xit"
    ui::ControlArray<ui::ListBox> List2{*this}; // 0 the invoice lines read, 1 the report lines

  private:
    void Check1_Click(int Index);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click(int Index);
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);
};

} // namespace products
