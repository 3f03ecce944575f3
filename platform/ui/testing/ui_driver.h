#pragma once
// The test UI driver: drives the real forms headless (QT_QPA_PLATFORM=offscreen) as a user would.
//
//   ui::testing::UiDriver ui;            // scripts every message box, input box and modal form
//   MyForm f;  ui.Open(f);
//   ui.ExpectMsgBox("Invalid Date!");    // answered vbOK unless told otherwise
//   ui.Type(f.Text1(0), "31-02-2024");   // focus, select all, type key by key
//   ui.Click(f.Command1(0));             // LostFocus of the box runs first
//
// A message box nobody expected, or an expected one that never came, fails the test and names
// its text. Expectations are met in order. A modal form is answered by the callback registered
// for its name; an unexpected modal form fails the test and is closed. The print dialog is
// scripted the same way; an unexpected one fails the test and is cancelled.
#include <QImage>
#include <QSize>
#include <deque>
#include <optional>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/print/print_dialog.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/line_list.h"

namespace ui::testing {

class UiDriver {
public:
    UiDriver();
    ~UiDriver(); // checks that every expected box and modal form came
    UiDriver(const UiDriver&) = delete;
    UiDriver& operator=(const UiDriver&) = delete;

    // --- scripted dialogs -------------------------------------------------------------------
    void ExpectMsgBox(std::string prompt, int answer = vbOK);
    // Expects a box whose text contains `part` (for texts with values in them).
    void ExpectMsgBoxContaining(std::string part, int answer = vbOK);
    void ExpectInputBox(std::string prompt, std::string answer);
    void ExpectModal(std::string formName, std::function<void(Form&)> drive);
    // The print dialog, answered by `answer` (nothing = Cancel) from the choice it offers.
    using PrintAnswer = std::function<std::optional<print::PrintChoice>(const print::PrintChoice& offered)>;
    void ExpectPrintDialog(PrintAnswer answer);
    // Fails the test for every expectation still pending, and forgets them.
    void VerifyAllShown();
    // Every message box shown so far, in order.
    const std::vector<MsgBoxCall>& MessagesShown() const { return shown_; }

    // --- driving ----------------------------------------------------------------------------
    // Loads and shows the form without blocking, makes it the active window.
    void Open(Form& form);
    // Moves the focus to the control as a click or Tab would (LostFocus of the old one first).
    void Focus(Control& control);
    // Focuses the box, selects its text and types `text` key by key (Change per key, KeyPress
    // handlers see each character).
    void Type(TextBox& box, std::string_view text);
    // Types characters into whatever has the focus.
    void TypeKeys(std::string_view text);
    // Focuses the button (LostFocus of the box before) and clicks it, unless the LostFocus sent
    // the focus back. Returns whether the click happened.
    bool Click(CommandButton& button);
    // A user's click on a check box or option button (focus first).
    void Click(CheckBox& box);
    void Click(OptionButton& button);
    // A press and release of the left button on the control (on the mark of a check box or
    // option button) as the window system delivers them, to the window as it is: active or not
    // (a closed message box can leave none active).
    void MouseClick(Control& control);
    // Picks list or combo entry `index` with the mouse (focus first).
    void Pick(ListBox& list, int index);
    void Pick(ComboBox& combo, int index);
    void DoubleClick(ListBox& list, int index);
    void Pick(LineList& list, int index);
    // A key with its modifiers (vbShiftMask, vbCtrlMask, vbAltMask) to the focused widget, e.g.
    // PressKey(vbKeyF3), PressKey(vbKeyA, vbCtrlMask), PressKey(vbKeyReturn).
    void PressKey(int vbKeyCode, int shift = 0);
    // Asks the form to close as the window's close box would.
    void CloseWindow(Form& form);

    // Saves a PNG of the form (for a person to look at) and returns the picture.
    QImage Screenshot(Form& form, const std::string& pngPath);

private:
    struct Expected {
        enum Kind { Box, BoxContaining, Input, Modal, Print } kind;
        std::string text;
        int answer = vbOK;
        std::string inputAnswer;
        std::function<void(Form&)> drive;
        PrintAnswer print;
    };
    int OnMsgBox(const MsgBoxCall& call);
    std::string OnInputBox(const InputBoxCall& call);
    void OnModal(Form& form);
    std::optional<print::PrintChoice> OnPrintDialog(const print::PrintChoice& offered);
    void Settle();

    std::deque<Expected> expected_;
    std::vector<MsgBoxCall> shown_;
    DialogHooks previous_;
};

// What a screen takes: its window's size, and the room its controls ask for inside it (with the
// controls in a scroll area, a screen taller than the desktop, the room they ask for there). A
// screen that grows as it is used changes one or the other.
struct ScreenRoom {
    QSize window;
    QSize asked;
    bool operator==(const ScreenRoom&) const = default;
};
ScreenRoom RoomOf(const QWidget& window);
std::ostream& operator<<(std::ostream& out, const ScreenRoom& room);

// The Alt letters two or more buttons (check boxes, option buttons) shown in the window share,
// each as the letter and the captions: "S: &Save, &Sort". Empty when every letter is its own.
std::vector<std::string> SharedAltLetters(const QWidget& window);

} // namespace ui::testing
