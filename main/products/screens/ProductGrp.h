#pragma once
// The product group screen: keeps the groups with their markups and commissions, lists a group's
// products and runs the batch operations on them.
#include <optional>

#include "main/products/product_groups.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace products {

class ProductGrp : public ui::Form {
  public:
    ProductGrp();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    ui::ControlArray<ui::Label> Label1{*this};
    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::ComboBox Combo1{*this};
    ui::ListBox List1{*this};
    ui::CommandButton Command1{*this}; // "Sa&ve"
    ui::CommandButton Command2{*this}; // "&New"
    ui::CommandButton Command3{*this}; // "&Delete"
    ui::CommandButton Command4{*this}; // "E&xit"
    ui::ControlArray<ui::CommandButton> Command5{*this};
    ui::ControlArray<ui::CommandButton> Command6{*this};
    ui::CommandButton Command7{*this};

  private:
    void Combo1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command5_Click(int Index);
    void Command6_Click(int Index);
    void Command7_Click();
    void Text1_GotFocus(int Index);
    void Text1_KeyDown(int Index, int& KeyCode, int Shift);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);

    void DisplayGrp();
    // "New Group", then every group in group-number order.
    void FillGroupList();
    // Marks the empty group and shows it.
    void ShowEmptyGroup();

    bool fillingList_ = false;
    // The group as shown, when it is a stored one: a save writes only what changed since.
    std::optional<ShownGroup> shown_;
};

} // namespace products
