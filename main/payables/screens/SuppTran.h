#pragma once
// "Supplier Transactions ": report 22, the statements of one supplier or all suppliers over a
// date range, optionally only those owing in the older age buckets. Keeps its boxes and the
// balance option in config2.dat record 11.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "supplier_date_boxes.h"

namespace payables {

class SuppTran : public ui::Form {
  public:
    SuppTran();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    // 0 supplier, 1 "Date From", 2 "to", 3 "Only those with Balance greater than" (kept only).
    ui::ControlArray<ui::TextBox> Text1{*this};
    // 38 the supplier found, 20 the supplier being written; captions from 100.
    ui::ControlArray<ui::Label> Label1{*this};
    ui::Frame Frame1{*this}; // "Output"
    ui::Frame Frame2{*this}; // the balance options
    ui::ControlArray<ui::OptionButton> Option1{*this}; // 2 "Screen", 1 "P&rinter"
    ui::ControlArray<ui::OptionButton> Option2{*this}; // 0 "Don't check" .. 4 "90 days or older"
    ui::ListBox List2{*this};                          // type-ahead under the supplier box
    ui::CommandButton Command1{*this};                 // "&Produce Report"
    ui::CommandButton Command2{*this};                 // "&Display Report"
    ui::CommandButton Command3{*this};                 // "E&xit"

  private:
    // Label1(38) the supplier found; pick list caller 10.
    SupplierDateBoxes boxes_{*this, Text1, List2, Label1, 38, Command1, 10};
    void Command1_Click();
    void RestoreSettings();
    void SaveSettings();
};

} // namespace payables
