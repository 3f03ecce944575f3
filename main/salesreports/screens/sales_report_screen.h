#pragma once
// The invoice and quote report screens: one implementation, the two screens' differences held
// as data (their tables, controls, saved criteria and keys). Each opens the tables its report
// reads, offers the criteria, keeps most of them in its record of config2.dat, looks customers
// and products up as they are typed, and produces, shows or prints its report.
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace salesreports {

struct SalesReportKind;

class SalesReportScreen : public ui::Form {
  public:
    ~SalesReportScreen() override;
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::ControlArray<ui::CheckBox> Check1{*this};
    ui::ControlArray<ui::Label> Label1{*this}; // 11 progress, 12 product, 16 customer; captions
    ui::ControlArray<ui::ListBox> List2{*this}; // 0 customer, 1 product type-ahead lists
    ui::ControlArray<ui::OptionButton> Option1{*this}; // 0 "&Screen", 1 "P&rinter"; 2..4 layouts
    ui::ComboBox Combo1{*this};                        // rep
    ui::ComboBox Combo2{*this};                        // product group
    ui::ListBox List1{*this};                          // customer types
    ui::Frame Frame1{*this};                           // "Output"
    ui::Frame Frame2{*this};                           // the layouts (invoices)
    ui::CommandButton Command1{*this};                 // "&Produce Report"
    ui::CommandButton Command2{*this};                 // "&Display Report"
    ui::CommandButton Command3{*this};                 // "E&xit"
    ui::CommandButton Command4{*this};                 // "AutoReport"
    ui::ControlArray<ui::CommandButton> Command5{*this}; // "Activate n"

    // Produces the report; also run by the automatic passes.
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click(int Index);

    const SalesReportKind& Kind() const { return kind_; }
    bool IsQuoteScreen() const;

  protected:
    SalesReportScreen(const char* name, const SalesReportKind& kind);

  private:
    void Text1_Change(int Index);
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);
    void List2_Click(int Index);
    void List2_ItemCheck(int Index, int Item);

    void OpenReportTables();
    void FillLists();
    void RestoreSettings();
    void SaveSettings();
    void CustomerKeyLostFocus();
    void ProductCodeLostFocus();
    void ForgetDelayBox();

    const SalesReportKind& kind_;
};

// "Invoice Reports": report 1 and the automatic passes 1 to 3.
class InvoiceRep : public SalesReportScreen {
  public:
    InvoiceRep();
};

// "Quote Reports": report 2 and the automatic pass 4.
class QuoteRep : public SalesReportScreen {
  public:
    QuoteRep();
};

} // namespace salesreports
