#pragma once
// "Supplier Expenses ": report 27, the direct supplier expenses of a date range by supplier and
// ledger account. Keeps its supplier and dates in config2.dat record 12.
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "supplier_date_boxes.h"

namespace payables {

class ExpenseRep : public ui::Form {
  public:
    ExpenseRep();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    // 0 supplier, 1 "Date From", 2 "to".
    ui::ControlArray<ui::TextBox> Text1{*this};
    // 38 the supplier found, 20 the supplier being listed; captions from 100.
    ui::ControlArray<ui::Label> Label1{*this};
    ui::ComboBox Combo1{*this}; // "Ledger"
    ui::Frame Frame1{*this};    // "Output"
    ui::ControlArray<ui::OptionButton> Option1{*this};
    ui::ListBox List2{*this};          // type-ahead under the supplier box
    ui::CommandButton Command1{*this}; // "&Produce Report"
    ui::CommandButton Command2{*this}; // "&Display Report"
    ui::CommandButton Command3{*this}; // "E&xit"

  private:
    // Label1(38) the supplier found; pick list caller 11.
    SupplierDateBoxes boxes_{*this, Text1, List2, Label1, 38, Command1, 11};
    void Command1_Click();
};

} // namespace payables
