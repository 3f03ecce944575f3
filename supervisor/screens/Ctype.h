#pragma once
// The type-list editor: the customer types of ctype.dat or the address types of AddressT.dat, as
// the menu chose (TypeFileName, TypeRecordLength). A type's number is its record number; saving
// over a number renames the type, and nothing is ever deleted.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace supervisor {

// Writes `name`, padded or cut to the record length, as type `number` of the list chosen by
// TypeFileName and TypeRecordLength; records skipped over on the way get blank names. False
// (nothing written) for a number of 0 or less, or an address type above 26.
bool SaveTypeName(int number, std::string_view name);

class Ctype : public ui::Form {
  public:
    Ctype();
    void Form_Load() override;

    ui::Label Label1{*this};
    // Text1(0) the type number, Text1(1) its name.
    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::ListBox List1{*this};
    ui::CommandButton Command1{*this};
    ui::CommandButton Command2{*this};

  private:
    void ListTypes();
    void Command1_Click();
    void List1_Click();
};

} // namespace supervisor
