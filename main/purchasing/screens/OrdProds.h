#pragma once
// The product lines of the purchase order being entered: added, replaced by code and removed,
// with each product's carton figures and the total carton volume and weight of the list. It works
// on the order screen's Product (slot 2) and prodmore (slot 16) and hands the lines back in
// ProductLines whenever it closes.
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace purchasing {

class OrdProds : public ui::Form {
  public:
    OrdProds();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    ui::ControlArray<ui::TextBox> Text1{*this}; // code, quantity, unit price, GST per unit
    ui::ControlArray<ui::Label> Label1{*this};
    ui::ListBox List1{*this};                   // the lines
    ui::ListBox List2{*this};                   // the product type-ahead list
    ui::ControlArray<ui::CommandButton> Command2{*this}; // "&Add", "&Delete"
    ui::CommandButton Command3{*this};                   // "Total Volume / Weight"
    ui::CommandButton Command1{*this};                   // "&Back"

    void AddItem();
    // The carton figures of the product in RecordBuffer.
    void GetProdStats2();

  protected:
    // The product line editor of a supplier invoice (`orderLines` false): no carton figures, and
    // every add appends.
    OrdProds(const char* name, const char* caption, const char* heading, int pickListCaller, bool orderLines);
    // F3: the people look-up, nothing taken; F4: the product search, its pick or "".
    virtual void F3Search();
    virtual std::string F4Search();

  private:
    int pickListCaller_;
    bool orderLines_;
    void Command3_Click();
    void List1_Click();
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_KeyDown(int Index, int& KeyCode);
    void Text1_LostFocus(int Index);
    void CodeLookup();
    // Ready for the next line: quantity 1, the other boxes and the description empty.
    void EmptyBoxes();
    void TakePick(int place);
    void ClearCarton();
};

} // namespace purchasing
