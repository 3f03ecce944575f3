#pragma once
// The purchase order screen: an order loaded by number or from the outstanding list, or a new
// one; its supplier, dates and delivery instructions; its lines through the product and service
// line editors; saved or deleted under the update lock with the values on order.
#include "document_screen.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace purchasing {

class PurchaseOrd : public ui::Form {
  public:
    PurchaseOrd();
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    ui::ControlArray<ui::TextBox> Text1{*this}; // order number, supplier, date, due date
    ui::ControlArray<ui::Label> Label1{*this};
    ui::ControlArray<ui::ComboBox> Combo1{*this}; // 2: delivery instructions
    ui::ControlArray<ui::ListBox> List1{*this};   // 0 product lines, 1 service lines, 2 outstanding
    ui::ListBox List2{*this};                     // the supplier type-ahead list
    ui::CommandButton Command1{*this};            // "&Products"
    ui::CommandButton Command2{*this};            // "&Services"
    ui::CommandButton Command4{*this};            // "Sa&ve"
    ui::CommandButton Command3{*this};            // "&Delete"
    ui::CommandButton Command5{*this};            // "E&xit"

    // The outstanding orders of one supplier, or of all for an empty code.
    void IncompleteOrd(const std::string& code);
    // Loads the order of the number box; false (after its message) when it cannot be.
    bool OrderThere();
    void ShwProdsPO();
    void ShwServsPO();
    void GetOtotals();
    // Empties the screen; keep 1 keeps the order number box.
    void ClearInfo(int keep);

  private:
    void Command3_Click();
    void Command4_Click();
    void Text1_GotFocus(int Index);
    void Text1_LostFocus(int Index);
    void OrderNumberLeft();
    void SupplierLeft();
    void AfterWrite();
    // "Next Order Number": the number a new order would get now, read without taking it.
    void ShowNextOrderNumber();

    DocumentEntry entry_;
    // The supplier's standard delivery text as it was last put into the box: while the box still
    // holds it unchanged, nothing typed or stored is in the box.
    std::string standardDelivery_;
};

} // namespace purchasing
