#pragma once
// The supplier screen: suppliers browsed, found by code, search key or post code, created and
// changed; the supplier search, notes, delivery instructions and towns by function key. It opens
// the supplier tables itself and closes every table when it closes.
#include <array>
#include <string>

#include "core/screens/picklists/party_editor.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "main/purchasing/supplier_save.h"

namespace purchasing {

class Supplier : public ui::Form {
  public:
    Supplier();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::ControlArray<ui::Label> Label1{*this};
    ui::CheckBox Check1{*this};                          // "Inactive"
    ui::ListBox List2{*this};                            // the search-key type-ahead list
    ui::CommandButton Command1{*this};                   // "Sa&ve"
    ui::CommandButton Command2{*this};                   // "&Delete"
    ui::CommandButton Command3{*this};                   // "&New"
    ui::CommandButton Command4{*this};                   // "E&xit"
    ui::ControlArray<ui::CommandButton> Command5{*this}; // "N&ext", "&Prev", "&First", "&Last"
    ui::CommandButton Command6{*this};                   // "              F&ind"

    // The tag slot Find and the browse buttons use: 1 code, 21 search key, 22 post code.
    int SupplierFindTag = 1;

    // Shows the current record of slot 1, or an empty new supplier when `blank`.
    void DisplaySupp(bool blank = false);

  private:
    void Command1_Click();
    void Command5_Click(int Index);
    void Command6_Click();
    void Text1_Change(int Index);
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);

    std::string CodeShown() const;
    SupplierEntry Entry() const;
    // What the boxes hold now becomes what a later save compares with.
    void KeepShown();

    std::string shownCode_;
    std::array<std::string, kSupplierBoxes> shownText_{};
    bool shownInactive_ = false;
    // The search key, Find, browsing and F3/F9 as on the customer screen; a search key shows the
    // first supplier whose key begins with it.
    core::PartyEditor party_;
};

} // namespace purchasing
