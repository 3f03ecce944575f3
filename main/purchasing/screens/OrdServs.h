#pragma once
// The service lines of the purchase order being entered (freight, labour, any charge booked to a
// ledger account), with the standard service descriptions to pick from. It works on the order
// screen's ServDes (slot 5) and genled (slot 15) and hands the lines back in ServiceLines whenever
// it closes.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace purchasing {

class OrdServs : public ui::Form {
  public:
    OrdServs();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    ui::ControlArray<ui::TextBox> Text1{*this};   // service, quantity, unit price, GST each
    ui::ControlArray<ui::Label> Label1{*this};
    ui::ComboBox Combo1{*this};                   // "Assign to  General Ledger "
    ui::ControlArray<ui::ListBox> List1{*this};   // 0 saved services, 1 this order's services
    ui::ControlArray<ui::CommandButton> Command3{*this}; // "&Add", "&Delete"
    ui::CommandButton Command1{*this};                   // "Sa&ve Service "
    ui::CommandButton Command2{*this};                   // "&Back"

    void AddServ();

    // The line of the list that the next entry replaces; -1 to add one.
    int EditLineIndex = 0;

  protected:
    // A service line editor of another document, over the same tables.
    OrdServs(const char* name, const char* caption);
    // F3 and F4: the look-ups; nothing picked is taken.
    virtual void F3Search();
    virtual void F4Search();
    // After the lines went back into ServiceLines on closing.
    virtual void AfterHandBack() {}
    virtual void Text1_LostFocus(int Index);

  private:
    void Command1_Click();
    void List1_Click(int Index);
    void FillSavedServices();
    void FillAccounts();
};

} // namespace purchasing
