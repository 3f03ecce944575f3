#pragma once
// The current-stock editor: lists the products of a group (or all) with their stock, takes new
// figures down the list and saves the changed ones. Works on the product editor's tables.
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace products {

class EdStock : public ui::Form {
  public:
    EdStock();
    void Form_Load() override;

    ui::ComboBox Combo1{*this};
    ui::CommandButton Command3{*this}; // "Gat Products"
    ui::ListBox List1{*this};
    ui::TextBox Text1{*this};
    ui::ControlArray<ui::Label> Label1{*this};
    ui::CheckBox Check1{*this};        // "Update General Ledger"
    ui::CommandButton Command1{*this}; // "Sa&ve"
    ui::CommandButton Command2{*this}; // "E&xit"

  private:
    void Command1_Click();
    void Command3_Click();
    void List1_Click();
    void Text1_GotFocus();
    void Text1_KeyPress(int& KeyAscii);

    int selected_ = -1;
    // Each entry's stock figure as it was listed or last saved.
    std::vector<std::string> listedFigures_;
};

} // namespace products
