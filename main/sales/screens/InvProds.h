#pragma once
// The product lines of the invoice or quote being edited: entered by code (type-ahead, F4
// search), replaced by code, removed, with the stock position, carton and outstanding supplier
// orders of the product in hand. Works on ProductLines and the caller's open tables (Product in
// slot 2, ProdGrp 3, prodmore 16, SordProd 17, Sorder 18); every close hands the list back.
#include <functional>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class QHBoxLayout;
class QVBoxLayout;

namespace sales {

class InvProds : public ui::Form {
  public:
    InvProds();
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;
    void Form_Resize() override;

    ui::ControlArray<ui::Label> Label1{*this};
    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::ListBox List2{*this};
    ui::ControlArray<ui::ListBox> List1{*this};
    ui::ControlArray<ui::CommandButton> Command2{*this};
    ui::CommandButton Command3{*this};
    ui::ControlArray<ui::CheckBox> Check1{*this};
    ui::CommandButton Command4{*this};
    ui::CommandButton Command1{*this};

    // The stock position of the product in slot 2's RecordBuffer copy `product`.
    void GetProdStats(const std::string& product);
    // Adds the entered line or replaces the line of its code.
    void AddItemm();
    // Removes the line in focus and renumbers the list.
    void RemoveItemm();

    // Run by "Convert Selected Products to Unfinished Inv" (set by the quote conversion).
    inline static std::function<void(InvProds&)> ConvertSelected;

    // The line of the list that the next entry replaces; -1 to add one.
    int EditLineIndex = 0;

  private:
    // The constructor's steps after the controls: the lines beside the stock position, the
    // buttons under them, the handlers.
    void LayOutLines(QHBoxLayout& columns, int charWidth);
    void LayOutStockPosition(QHBoxLayout& columns);
    void LayOutButtons(QVBoxLayout& page);
    void ConnectEvents();
    void Text1_Change(int Index);
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);
    void List2_ItemCheck(int Item);
    void List1_Click(int Index);
    void Command2_Click(int Index);
    void Command3_Click();
    void LookUpCode();
    void ClearStock();
    void ProductSearch();
    void FillLists(const std::vector<std::string>& lines);
    int LineCountShown() const;
};

} // namespace sales
