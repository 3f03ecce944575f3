#pragma once
// The open quotes, or the unfinished invoices, of the customer chosen in the calling editor (or
// of every customer), for picking one: its number goes back in PickedText. Works on the caller's
// document table in slot 4 and customer table in slot 1.
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace sales {

// The list lines: the open documents of the customer code at positions 2-7 of `customer` (its
// date order, with references), or of all customers when it is blank (by UNFINISHED and date,
// with customer names). Leaves slot 4 on its INVNUM tag.
std::vector<std::string> OpenDocumentLines(bool quotes, const std::string& customer);

class QuoteLst : public ui::Form {
  public:
    QuoteLst();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

    ui::Label Label2{*this};
    ui::Label Label1{*this};
    ui::ListBox List1{*this};
    ui::CommandButton Command1{*this}; // "E&xit"

  private:
    void List1_Click();
    void Command1_Click();
};

} // namespace sales
