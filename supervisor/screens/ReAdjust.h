#pragma once
// The Readjust / Age screen: recomputes the customer or supplier balances, the ledger month cells
// or the product status quantities from the stored transactions, as the option chosen says. The
// screen holds the customer table in slot 1 and the supplier table in slot 2 while it is open.
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace supervisor {

class ReAdjust : public ui::Form {
  public:
    ReAdjust();
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    void AdjustCust();
    void AdjustSupp();
    void AdjustProdStat();
    void AdjustGL();

    // 0 progress, 1 and 2 the list headings, 3 the chosen customer, 8 the chosen product's
    // description; the others are captions.
    ui::ControlArray<ui::Label> Label1{*this};
    // 0 product code, 1 customer code, 2 days to go back.
    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::ComboBox Combo1{*this};
    ui::Frame Frame1{*this};
    ui::ControlArray<ui::OptionButton> Option1{*this};
    // 0 adjust stock on order, 1 only that, 2 last-month balances too.
    ui::ControlArray<ui::CheckBox> Check2{*this};
    ui::CheckBox Check1{*this};
    ui::ControlArray<ui::ListBox> List1{*this};
    ui::CommandButton Command4{*this};
    ui::CommandButton Command3{*this};

  private:
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);
    void Command4_Click();
    void ShowProgress(const std::string& text);
    void LoadCheckList(int list, std::string_view name);

    // The customer record chosen in Text1(1); empty for all customers.
    std::string chosenCustomer_;
};

} // namespace supervisor
