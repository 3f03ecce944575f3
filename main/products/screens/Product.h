#pragma once
// The product editor: one product at a time with its derived sell prices, its extension record
// and its stock; a level-1 user saves or creates it, a stock value change posts to the ledger on
// request. Opens the tables of the product screens for itself and its satellite screens.
#include <functional>
#include <map>
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;
class QWidget;

namespace products {

struct ProductEntry;

class Product : public ui::Form {
  public:
    Product();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    ui::ControlArray<ui::Label> Label1{*this};
    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::ComboBox Combo1{*this}; // group
    ui::ComboBox Combo2{*this}; // product type
    ui::ComboBox Combo3{*this}; // cost type
    ui::ControlArray<ui::CheckBox> Check1{*this};
    ui::ListBox List1{*this}; // existing products
    ui::ListBox List2{*this}; // the type-ahead pick list under the code
    ui::CommandButton Command1{*this}; // "Sa&ve"
    ui::CommandButton Command2{*this}; // "&New"
    ui::CommandButton Command3{*this}; // "&Delete"
    ui::CommandButton Command4{*this}; // "E&xit"
    ui::ControlArray<ui::CommandButton> Command5{*this};
    ui::CommandButton Command6{*this}; // "Show Existing Products"
    ui::ControlArray<ui::CommandButton> Command7{*this};

    // Shows `stock` in the stock box as the figure shown: a save keeps the stock stored then
    // unless a new figure is typed after this. The stock screens call it after they moved the
    // stock; ShowStoredStock shows what is stored now for the product of the code box.
    void ShowStock(const std::string& stock);
    void ShowStoredStock();
    // After an adjustment of the product on display, which posts nothing: `stock` shown, and the
    // stock value change `valueChange` kept for the next save of the product, which posts it with
    // its own when the ledger option is ticked.
    void ShowAdjustedStock(const std::string& stock, double valueChange);
    // The stock value change the adjustments of the product on display made since it was last
    // saved here, not yet posted.
    double UnpostedStockValue() const;

  private:
    // The constructor's steps: the controls, the rows of fields, the prices, the check boxes and
    // buttons under them, the list of existing products beside them, the handlers.
    using Caption = std::function<QWidget*(const char*)>;
    void AddControls();
    void LayOutFields(QGridLayout& fields, const Caption& caption);
    void LayOutPrices(QVBoxLayout& left, const Caption& caption);
    void LayOutChecksAndButtons(QVBoxLayout& left);
    void LayOutProductList(QHBoxLayout& form);
    void ConnectEvents();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command5_Click(int Index);
    void Command6_Click();
    void Command7_Click(int Index);
    void Combo1_KeyPress(int& KeyAscii);
    void List2_Click();
    void Text1_Change(int Index);
    void Text1_GotFocus(int Index);
    void Text1_KeyDown(int Index, int& KeyCode, int Shift);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);

    void DisplayProd();
    void GetProducts();
    void SearchProducts();
    // Takes entry `place` of the pick list as a click does.
    void TakePick(int place);
    // Leaving the code box: the typed code as a product code, shown when it exists.
    void CodeLostFocus();
    void ShowRrp(double factor);
    // The sell prices of the product with code `code`, computed for today.
    void ShowSellPrices(const std::string& code);
    ProductEntry Entry() const;

    // By product code: the stock value changes adjustments made that no save has taken yet. Kept
    // while other products are shown, so that coming back to one and saving still posts them.
    std::map<std::string, double> unposted_;
    // The price point (or the derived price) of the product whose sell prices are shown: the RRP
    // is worked from it.
    double shownPricePoint_ = 0.0;
    std::string shownStock_;
    // The product and prodmore records as a save would have written them when shown: a save writes
    // only what changed since (empty for a new product, or no prodmore record).
    std::string loadedProduct_;
    std::string loadedMore_;
    void KeepLoadedImages(const std::string& product, const std::string& more);
};

} // namespace products
