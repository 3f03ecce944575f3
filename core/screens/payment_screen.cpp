/*
 * Wires a payment screen's shared controls to their handlers and lays out its block of latest
 * payments. Focus, Enter and Down are handled here, while saving, deleting and leaving a box go to
 * the derived screen's overrides. Both walking keys ask that screen which control comes next.
 */
#include "payment_screen.h"

#include <QHBoxLayout>

#include "core/screens/editor_rows.h"
#include "platform/ui/vb.h"

namespace core {

// Each lambda reaches its virtual only when an event fires; called straight from this constructor,
// a pure virtual would have no override to run.
PaymentScreen::PaymentScreen(std::string_view name) : ui::Form(name) {
    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { Command2_Click(); };
    Command3.On().Click = [this](int) { Unload(); };
    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().KeyDown = [this](int Index, int& KeyCode, int Shift) { Text1_KeyDown(Index, KeyCode, Shift); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
}

ui::Control* PaymentScreen::DownControl(int Index) {
    return NextControl(Index);
}

// The count row takes two labels: with firstCaption 102 it uses Label1(102) and Label1(103), so
// headingLabel has to be another index.
void PaymentScreen::AddLatestPayments(QBoxLayout* page, int firstCaption, QWidget* countBox, int headingLabel,
                                      const char* heading, int listHeight) {
    const QFont fixed = EntryListFont();
    auto* count = new QHBoxLayout;
    count->addWidget(AddCaption(Label1, firstCaption, "Existing Payments.  Show Last  "));
    count->addWidget(countBox);
    count->addWidget(AddCaption(Label1, firstCaption + 1, "payments"));
    count->addStretch(1);
    page->addLayout(count);
    QWidget* headingCaption = AddCaption(Label1, headingLabel, heading);
    headingCaption->setFont(fixed);
    page->addWidget(headingCaption);
    List1.widget()->setFont(fixed);
    List1.widget()->setMinimumHeight(listHeight);
    page->addWidget(List1.widget(), 1);
    AddEntryButtons(page, Command1, Command2, "&Delete", Command3);
}

void PaymentScreen::Text1_GotFocus(int Index) {
    Text1(Index).SelectAll();
}

// NextControl is evaluated on every key press, not just on Enter, so an override must do no more
// than name a control.
void PaymentScreen::Text1_KeyPress(int Index, int& KeyAscii) {
    ui::MoveOnEnter(KeyAscii, NextControl(Index));
}

void PaymentScreen::Text1_KeyDown(int Index, int& KeyCode, int Shift) {
    (void)Shift;
    if (KeyCode != ui::vbKeyDown) return;
    if (ui::Control* next = DownControl(Index)) next->SetFocus();
}

} // namespace core
