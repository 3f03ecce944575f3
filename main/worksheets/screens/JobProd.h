#pragma once
// The products-invoiced-from-jobs screen: totals per product the tasks of the jobs invoiced in a
// date range into report 19 (and JobProd.tab on request), shows the tally, and shows or prints
// the report. Its options are kept in record 17 of config2.dat.
#include "main/worksheets/products_invoiced.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace worksheets {

class JobProd : public ui::Form {
  public:
    JobProd();
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

    ui::ControlArray<ui::TextBox> Text1{*this};        // 0, 1 the dates
    ui::ControlArray<ui::CheckBox> Check1{*this};      // 0, 1 invoices; 2 TAB file; 3..5 codes
    ui::ControlArray<ui::OptionButton> Option1{*this}; // 0 "&Screen", 1 "P&rinter"
    ui::ControlArray<ui::Label> Label1{*this};
    ui::ListBox List1{*this};          // the tally of the last run
    ui::Frame Frame1{*this};           // "Output"
    ui::CommandButton Command1{*this}; // "&Produce Report"
    ui::CommandButton Command2{*this}; // "&Display Report"
    ui::CommandButton Command3{*this}; // "E&xit"

    const ProductTally& Tally() const { return tally_; }

  private:
    void Command1_Click();
    void Command2_Click();
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);
    void RestoreSettings();
    void SaveSettings();

    ProductTally tally_;
};

} // namespace worksheets
