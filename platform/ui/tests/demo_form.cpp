/*
 * Builds two small forms whose controls and handlers give a test something to drive. DemoForm's
 * handlers append to log in the order the events arrive, so the log shows the sequence. F3 opens
 * DemoPick as a modal form; its choice comes back through the static PickedCode and goes into the
 * code box. The constructors place the controls and attach the handlers, and Form_Load fills them.
 */
#include "demo_form.h"

#include <QGridLayout>
#include <QVBoxLayout>
#include <cctype>

#include "platform/ui/dialogs.h"
#include "platform/ui/vb.h"

namespace demo {

DemoPick::DemoPick() : ui::Form("DemoPick") {
    Command1.Add(0).SetCaption("&OK");
    Command1.Add(1).SetCaption("&Cancel");
    Command1(1).SetCancel(true);
    Command1.On().Click = [this](int i) { Command1_Click(i); };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(List1.widget());
    layout->addWidget(Command1(0).widget());
    layout->addWidget(Command1(1).widget());
}

void DemoPick::Form_Load() {
    SetCaption("Pick a code");
    List1.Clear();
    for (const char* code : {"000300", "000100", "000200"}) List1.AddItem(code);
}

void DemoPick::Command1_Click(int Index) {
    // OK with a line selected gives its code; Cancel, or OK with no line selected, gives an empty
    // string, which DemoForm takes as no choice.
    PickedCode = Index == 0 && List1.ListIndex() >= 0 ? List1.List(List1.ListIndex()) : "";
    Unload();
}

DemoForm::DemoForm() : ui::Form("DemoForm") {
    // Lets Form_KeyDown see a key ahead of the focused control, so that F3 works whichever box has
    // the focus.
    KeyPreview = true;
    auto* grid = new QGridLayout(this);
    auto* inFrame = new QVBoxLayout(Frame1.widget());
    Frame1.SetCaption("Details");
    for (int i = 0; i < 2; ++i) inFrame->addWidget(Label1.Add(i, Frame1.widget()).widget());
    for (int i = 0; i < 3; ++i) inFrame->addWidget(Text1.Add(i, Frame1.widget()).widget());
    grid->addWidget(Frame1.widget(), 0, 0, 3, 1);
    Command1.Add(0).SetCaption("&Save");
    Command1.Add(1).SetCaption("&Close");
    Command1(0).SetDefault(true);
    Command1(1).SetCancel(true);
    grid->addWidget(Command1(0).widget(), 0, 1);
    grid->addWidget(Command1(1).widget(), 1, 1);
    Check1.Add(0).SetCaption("&Print as PDF");
    Option1.Add(0).SetCaption("&Wholesale");
    Option1.Add(1).SetCaption("&Trade");
    grid->addWidget(Check1(0).widget(), 3, 0);
    grid->addWidget(Option1(0).widget(), 4, 0);
    grid->addWidget(Option1(1).widget(), 5, 0);
    grid->addWidget(List1.widget(), 3, 1, 3, 1);
    grid->addWidget(Combo1.widget(), 6, 0);
    grid->addWidget(VScroll1.widget(), 0, 2, 7, 1);
    grid->addWidget(Image1.widget(), 7, 0);
    grid->addWidget(Picture1.widget(), 7, 1);
    grid->addWidget(Drive1.widget(), 8, 0);
    grid->addWidget(Dir1.widget(), 9, 0);
    grid->addWidget(File1.widget(), 9, 1);

    Text1.On().LostFocus = [this](int i) { Text1_LostFocus(i); };
    Text1.On().GotFocus = [this](int i) { log.push_back("GotFocus " + std::to_string(i)); };
    Text1.On().KeyPress = [this](int i, int& k) { Text1_KeyPress(i, k); };
    Command1.On().Click = [this](int i) { Command1_Click(i); };
    Check1.On().Click = [this](int i) { log.push_back("Check " + std::to_string(i)); };
    Option1.On().Click = [this](int i) { log.push_back("Option " + std::to_string(i)); };
    List1.On().Click = [this](int) { log.push_back("List " + std::to_string(List1.ListIndex())); };
    Combo1.On().Click = [this](int) { log.push_back("Combo " + Combo1.Text()); };
    VScroll1.On().Change = [this](int) { log.push_back("Scroll " + std::to_string(VScroll1.Value())); };
}

void DemoForm::Form_Load() {
    SetCaption("Demonstration   <F3> Pick a code");
    Label1(0).SetCaption("Quantity\r(whole number)");
    Label1(1).SetCaption("Code");
    Text1(0).SetMaxLength(5);
    Text1(1).SetMaxLength(6);
    Text1(2).SetToolTipText("Notes");
    List1.SetSorted(true);
    for (const char* s : {"Moulding", "Glass", "Backboard"}) List1.AddItem(s);
    Combo1.SetStyle(ui::ComboBox::DropDownList);
    for (const char* s : {"Cash", "Cheque", "Card"}) Combo1.AddItem(s);
    Line1.SetPoints(0, 0, 1500, 0);
    VScroll1.SetRange(1, 10);
    Timer1.SetInterval(0);
    // The handlers are attached already, so filling the controls can log entries; this makes the
    // log start empty once loading is done.
    log.clear();
}

void DemoForm::Form_Activate() { ++activations; }

void DemoForm::Form_QueryUnload(int& Cancel, int) {
    // A nonzero Cancel keeps the form open.
    if (refuseClose) Cancel = 1;
}

void DemoForm::Form_KeyDown(int& KeyCode, int Shift) {
    // Logged before KeyCode can be zeroed: 65 with Shift 2 gives "KeyDown 65+2", with Shift 0
    // "KeyDown 65".
    log.push_back("KeyDown " + std::to_string(KeyCode) + (Shift ? "+" + std::to_string(Shift) : ""));
    if (KeyCode == ui::vbKeyF3) {
        // KeyCode is a reference: zero tells the caller that the key is used up.
        KeyCode = 0;
        DemoPick pick;
        ui::ShowModal(pick);
        // An empty choice leaves the text of the code box as it was.
        if (!DemoPick::PickedCode.empty()) Text1(1).SetText(DemoPick::PickedCode);
    }
}

// Checks box 0 alone. "12a" stops at the a, shows one message and takes the focus back, so that
// UiDriver::Click on a button returns false without clicking. An empty box passes.
void DemoForm::Text1_LostFocus(int Index) {
    log.push_back("LostFocus " + std::to_string(Index));
    if (Index != 0) return;
    const std::string t = Text1(0).Text();
    for (char c : t) {
        // isdigit is undefined for negative values, which a char above 127 has where char is
        // signed.
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            ui::MsgBox("Invalid Quantity!");
            Text1(0).SetFocus();
            return;
        }
    }
}

void DemoForm::Text1_KeyPress(int Index, int& KeyAscii) {
    // Codes are upper case.
    if (Index == 1 && KeyAscii >= 'a' && KeyAscii <= 'z') KeyAscii -= 32;
}

void DemoForm::Command1_Click(int Index) {
    log.push_back("Click " + std::to_string(Index));
    // Close unloads the form, which Form_QueryUnload can refuse; Save does no more than leave its
    // log entry.
    if (Index == 1) Unload();
}

} // namespace demo
