#pragma once
// The product search: finds products by code prefix, or by one or two texts anywhere in the
// record within one group or all, and hands the code of a clicked product back in PickedText.
// With ProdSrchCaller 0 it opens Product, ProdGrp and prodmore into slots 2, 3 and 16 itself,
// keeping whatever the opener holds there aside until it closes; otherwise it searches the
// caller's tables and gives the caller's product table back on the tag it had selected.
#include <optional>

#include "core/slot_guard.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace table {
struct Data4;
struct Index4;
struct Tag4;
} // namespace table

namespace products {

class ProdSrch : public ui::Form {
  public:
    ProdSrch();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

    ui::ControlArray<ui::Label> Label1{*this};
    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::ComboBox Combo1{*this};
    ui::ControlArray<ui::CheckBox> Check1{*this};
    ui::CommandButton Command2{*this}; // "&Search"
    ui::CommandButton Command3{*this}; // "&Print Found List"
    ui::CommandButton Command1{*this}; // "Bac&k"
    ui::ListBox List2{*this};

  private:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void List2_Click();
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);

    class ExtensionLookup;
    // Adds the entry of the current product of slot 2 with its prodmore record's figures.
    void AddEntry(const std::string& product, ExtensionLookup& extensions);

    // The opener's tables of the slots this screen opens its own into, while it is open; with a
    // caller's tables, the caller's product table lent with its tag selection.
    std::optional<core::SlotGuard> ownTables_;
    table::Tag4* codeTag_ = nullptr;
    table::Tag4* groupTag_ = nullptr;
};

} // namespace products
