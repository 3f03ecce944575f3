#pragma once
// The customer editor: one customer at a time with its accounts record; browse, find, create,
// save and delete, and the side screens by function key. From the menu it opens the customer
// tables itself and closes every table when it closes; from a document or job editor it works on
// the caller's customer table (slot 1) and delivery instructions (slot 11), hands back the search
// key shown in CustomerEditorKey, and closes only what it opened.
#include <array>
#include <optional>
#include <string>

#include "core/screens/picklists/party_editor.h"
#include "core/slot_guard.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace customers {

struct CustomerEntry;

class Customer : public ui::Form {
  public:
    Customer();
    ~Customer() override;
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::ControlArray<ui::Label> Label1{*this};
    ui::ControlArray<ui::ComboBox> Combo1{*this};        // rep, customer type, address type
    ui::CheckBox Check1{*this};                          // "Trade"
    ui::CheckBox Check2{*this};                          // "Inactive "
    ui::CheckBox Check3{*this};                          // "Must Check Notes"
    ui::ListBox List1{*this};                            // the search-key type-ahead list
    ui::CommandButton Command1{*this};                   // "Sa&ve"
    ui::CommandButton Command2{*this};                   // "&Delete"
    ui::CommandButton Command3{*this};                   // "&New"
    ui::CommandButton Command4{*this};                   // "E&xit"
    ui::ControlArray<ui::CommandButton> Command5{*this}; // "N&ext", "&Prev", "&First", "&Last"
    ui::CommandButton Command6{*this};                   // "              F&ind"
    ui::CommandButton Command7{*this};                   // "Show &Jobs/Tasks"
    ui::CommandButton Command8{*this};                   // "&Accounts  Info"

    // The tag slot Find and the browse buttons use: 1, 21, 22, 23 or 24.
    int CustomerFindTag = 1;
    // The four buckets added as last shown.
    double ShownTotal = 0;

    // Shows the current record of slot 1, or an empty new customer while MasterRecord is "new".
    void DisplayCust();

    // The editor while it is loaded (its side screens read its search key and consignment
    // display), else nullptr.
    static Customer* Loaded();

  private:
    void Command1_Click();
    void Command2_Click();
    void Command5_Click(int Index);
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Combo1_Click(int Index);
    void Combo1_GotFocus(int Index);
    void Combo1_KeyPress(int Index, int& KeyAscii);
    void Text1_Change(int Index);
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);
    void MarkChanged();

    void ShowNew();
    void FillLists();
    CustomerEntry Entry() const;
    std::string CodeShown() const;

    // The tables this screen opened itself while a caller's stay in their slots.
    std::optional<core::SlotGuard> ownTables_;
    std::array<double, 4> shownBuckets_{};
    // The customer and its CustAdd record as a save would have written them when shown: a save
    // writes only what changed since (empty for a new customer, or no CustAdd record).
    std::string loaded_;
    std::string loadedAdd_;
    // The search key, Find, browsing and F3/F9 as on the supplier screen; a search key shows only
    // the customer of exactly that key.
    core::PartyEditor party_;
};

} // namespace customers
