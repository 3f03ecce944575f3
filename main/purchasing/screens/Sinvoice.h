#pragma once
// The supplier invoice screen: an invoice received against one of the supplier's outstanding
// orders (its open lines taken) or entered directly, an unfinished invoice (goods without the
// supplier's number) picked to be completed, or a stored invoice loaded by its number; the lines
// through the supplier invoice line editors.
#include <string>

#include "document_screen.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace purchasing {

class Sinvoice : public ui::Form {
  public:
    Sinvoice();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    ui::ControlArray<ui::TextBox> Text1{*this};    // invoice number, supplier, date, detail
    ui::ControlArray<ui::CheckBox> Check1{*this};  // unfinished, order complete, invoice completed, pending
    ui::ControlArray<ui::Label> Label1{*this};
    ui::ControlArray<ui::ListBox> List1{*this};    // 0 products, 1 services, 2 outstanding orders, 3 unfinished
    ui::ListBox List2{*this};                      // the supplier type-ahead list
    ui::CommandButton Command1{*this};             // "&Products"
    ui::CommandButton Command2{*this};             // "&Services"
    ui::CommandButton Command3{*this};             // "Put Pending Products into Current Stock"
    ui::CommandButton Command4{*this};             // "Sa&ve"
    ui::CommandButton Command5{*this};             // "E&xit"

    // The outstanding orders of supplier `code`, or of all for an empty code.
    void IncompleteOrders(const std::string& code);
    // The unfinished invoices of the supplier in MasterRecord, in date order.
    void UnfinishedInv();
    // Shows the supplier in MasterRecord.
    void ShwCustSI();
    // Loads the stored invoice of the number box, or (`fromUnfinished`) of the unfinished invoice
    // picked; nothing happens when that number is not stored.
    void SinvThere(bool fromUnfinished);
    void ShwProdsSI();
    void ShwServsSI();
    void GetSinvTots();

    // The 1-based row of the loaded invoice's order in the outstanding list, -1 when not listed,
    // 0 when no stored invoice is loaded.
    int LoadedOrderRow = 0;
    // The numbers of open product and service lines taken from the order last picked.
    int TakenProductCount = 0;
    int TakenServiceCount = 0;

  private:
    void Command3_Click();
    void Command4_Click();
    // After a save: an empty invoice with every outstanding order listed.
    void ResetScreen();
    void Text1_GotFocus(int Index);
    void Text1_LostFocus(int Index);
    void InvoiceNumberLeft();
    void SupplierLeft();
    void TakeOrder(int row);
    void PickUnfinished(int row);

    bool selectingRow_ = false;
    // 1 while F3 or F4 runs: a supplier taken from the search does not move the focus on.
    int pickListOff_ = 0;
    DocumentEntry entry_;
};

} // namespace purchasing
