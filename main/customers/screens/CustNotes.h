#pragma once
// The notes screen: shows the notes file of NotesKey (a supplier's while SupplierNotes is set)
// and, when it closes, writes the box back: the text and CR LF, or no file for an empty box.
// A note only looked at is not written, so a note saved meanwhile at another desk stays.
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace customers {

class CustNotes : public ui::Form {
  public:
    CustNotes();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

    ui::TextBox Text1{*this, nullptr, -1, {}, true};
    ui::CommandButton Command1{*this}; // "E&xit"

  private:
    void Command1_Click();

    std::string key_;
    // The box's text as loaded, to tell whether the user changed it.
    std::string shown_;
};

} // namespace customers
