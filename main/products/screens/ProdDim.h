#pragma once
// Carton dimensions, weights, the supplier's code and the classification of the product in
// WorkRecord, kept in its prodmore record.
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace products {

class ProdDim : public ui::Form {
  public:
    ProdDim();
    void Form_Load() override;

    ui::ControlArray<ui::Label> Label1{*this};
    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::CommandButton Command2{*this}; // "Calculate Volume"
    ui::CommandButton Command1{*this}; // "Sa&ve and Exit"
    ui::CommandButton Command4{*this}; // "E&xit"

  private:
    void Command1_Click();
    void Command2_Click();
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    // `record` with the boxes put in as the save writes them.
    std::string WithBoxes(std::string record) const;
    // The prodmore record as a save would have written it when shown; empty when none was stored.
    std::string loaded_;
};

} // namespace products
