#pragma once
// "Sales Analysis": the screen that holds the selection of report 11 (period or invoice numbers,
// customer, product, group, rep, customer types, kinds of invoice), keeps most of it in
// config2.dat record 15, looks customers and products up as they are typed (F3, F4), and runs
// the analysis, its automatic period reports and their activation.
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "main/ledger/sales_analysis.h"

namespace ledger {

class SalesAnal : public ui::Form, public SalesAnalysisSelection {
  public:
    SalesAnal();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::ControlArray<ui::CheckBox> Check1{*this};
    ui::ControlArray<ui::Label> Label1{*this};    // 2 product, 16 customer, 11 progress; captions
    ui::ControlArray<ui::ListBox> List2{*this};   // 0 customer, 1 product type-ahead lists
    ui::ControlArray<ui::ComboBox> Combo1{*this}; // 0 product group, 1 rep
    ui::ListBox List1{*this};                     // customer types
    ui::Frame Frame3{*this};                      // " Report Type "
    ui::ControlArray<ui::OptionButton> Option3{*this};
    ui::Frame Frame2{*this}; // " Order "
    ui::ControlArray<ui::OptionButton> Option2{*this};
    ui::Frame Frame1{*this}; // "Output"
    ui::ControlArray<ui::OptionButton> Option1{*this};
    ui::CommandButton Command1{*this};                   // "&Produce Report"
    ui::CommandButton Command2{*this};                   // "&Display Report"
    ui::CommandButton Command3{*this};                   // "E&xit"
    ui::CommandButton Command4{*this};                   // "AutoReport"
    ui::ControlArray<ui::CommandButton> Command5{*this}; // "Activate 1", "Activate 2"

    // The selection the runs read.
    std::string Box(int index) const override;
    void SetBox(int index, const std::string& text) override;
    int Check(int index) const override;
    void SetCheck(int index, int value) override;
    std::string CustomerLabel() const override;
    std::string ProductLabel() const override;
    void SetLabels(const std::string& customer, const std::string& product) override;
    int GroupIndex() const override;
    std::string GroupEntry() const override;
    int RepIndex() const override;
    std::string RepEntry() const override;
    void SetGroupAndRepIndex(int group, int rep) override;
    int TypeCount() const override;
    bool TypeSelected(int entry) const override;
    void SelectAllTypes() override;
    bool InvoiceList() const override;
    bool ProductCodeOrder() const override;
    void SetStandardInCodeOrder() override;
    void Progress(const std::string& text) override;
    void FocusDisplay() override;

  private:
    void Command2_Click();
    void Command3_Click();
    void Text1_Change(int Index);
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);
    void List2_Click(int Index);
    void List2_ItemCheck(int Index, int Item);
    void FillLists();
    void RestoreSettings();
    void SaveSettings();
    void CustomerLostFocus();
    void ProductLostFocus();
};

} // namespace ledger
