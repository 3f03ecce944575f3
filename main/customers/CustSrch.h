#pragma once
// The customer search: lists every customer whose whole record holds one or two texts, prints the
// list, and hands the code of a clicked customer back in NotesKey (empty when none was picked).
// With CustSrchCaller 0 it opens the customer table into slot 1 itself, setting the caller's table
// of slot 1 aside for its run; otherwise it works on the caller's table in slot 1 and leaves its
// code tag selected.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/slot_guard.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace customers {

class CustSrch : public ui::Form {
  public:
    CustSrch();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

    ui::ControlArray<ui::Label> Label1{*this};
    ui::ControlArray<ui::TextBox> Text1{*this};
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

    std::optional<core::SlotGuard> ownTable_;
};

// The found line of a customer record; its first 6 characters are the code.
std::string FoundLine(std::string_view record);

// Walks the customer table of slot 1 along its selected code tag from code 000001 to the end and
// hands the found line of every record whose text, in upper case, contains `first` and, when
// `second` is not empty, `second` (both upper-cased, not trimmed).
void SearchCustomers(std::string_view first, std::string_view second,
                     const std::function<void(const std::string& line)>& found);

} // namespace customers
