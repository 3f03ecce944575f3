#pragma once
// Stock adjustment: sets the current stock of the product on display in the product editor and
// records the change in StockChg. Takes the product from WorkRecord.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace products {

class Product;

class AdjustStock : public ui::Form {
  public:
    explicit AdjustStock(Product& editor);
    void Form_Load() override;

    ui::ControlArray<ui::Label> Label1{*this};
    ui::TextBox Text1{*this};
    ui::CommandButton Command1{*this}; // "Sa&ve and Exit"
    ui::CommandButton Command4{*this}; // "E&xit"

  private:
    void Command1_Click();

    Product& editor_;
};

} // namespace products
