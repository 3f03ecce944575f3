#pragma once
// The payment screens of both sides (customer receipts, supplier payments): a date box, the
// party's box with its type-ahead list, the payment's boxes and lists, the party's latest payments
// under them, and "Sa&ve", "&Delete" and "E&xit". This base holds the controls they share, the
// list of latest payments with its count box and the keys that walk the boxes; each screen lays
// out its own boxes and does its own look-up, save and delete.
#include <string_view>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class QBoxLayout;
class QWidget;

namespace core {

class PaymentScreen : public ui::Form {
  public:
    // 0 date, 1 the party, 7 how many payments the list shows; the others as the screen lays them out.
    ui::ControlArray<ui::TextBox> Text1{*this};
    // Captions from 100.
    ui::ControlArray<ui::Label> Label1{*this};
    ui::ControlArray<ui::ComboBox> Combo1{*this};
    ui::ListBox List1{*this};          // the party's latest payments
    ui::ListBox List2{*this};          // type-ahead under the party's box
    ui::CommandButton Command1{*this}; // "Sa&ve"
    ui::CommandButton Command2{*this}; // "&Delete"
    ui::CommandButton Command3{*this}; // "E&xit"

  protected:
    // Hooks the buttons and the boxes' focus and keys to the handlers below; the screen hooks
    // Text1's Change itself.
    explicit PaymentScreen(std::string_view name);

    virtual void Command1_Click() = 0;
    virtual void Command2_Click() = 0;
    virtual void Text1_LostFocus(int Index) = 0;
    // The control Enter moves on to from box `Index`; null: none.
    virtual ui::Control* NextControl(int Index) = 0;
    // The control Down moves on to from box `Index`: the one Enter moves on to, unless the screen
    // says otherwise.
    virtual ui::Control* DownControl(int Index);

    // Adds to `page` "Existing Payments.  Show Last  " (Label1(firstCaption)), the count box
    // `countBox` and "payments" (the next label) in a row; the list's `heading` (Label1(headingLabel))
    // and List1, both in the entry list font, the list at least `listHeight` pixels high; then the
    // buttons.
    void AddLatestPayments(QBoxLayout* page, int firstCaption, QWidget* countBox, int headingLabel,
                           const char* heading, int listHeight);

  private:
    void Text1_GotFocus(int Index);
    void Text1_KeyDown(int Index, int& KeyCode, int Shift);
    void Text1_KeyPress(int Index, int& KeyAscii);
};

} // namespace core
