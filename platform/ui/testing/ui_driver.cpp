/*
 * Plays the user to real forms: it sends key and mouse events to their widgets and answers the
 * dialogs they raise from a queue of expectations. A test queues what it expects, then drives a
 * control; the hooks set by the constructor run during that call and look at the front of the
 * queue. A driven action is followed by Settle, so that its effects have happened before the test
 * looks at the form.
 */
#include "ui_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

#include "platform/ui/text_codec.h"

namespace ui::testing {
namespace {

// F keys are mapped by distance: vbKeyF3 is 2 past vbKeyF1, which gives Key_F1 + 2. Letters and
// digits have the same codes in both sets and pass unchanged; a code not listed becomes
// Key_unknown.
Qt::Key QtKeyOf(int vbKeyCode) {
    if (vbKeyCode >= vbKeyF1 && vbKeyCode <= vbKeyF12) return Qt::Key(Qt::Key_F1 + (vbKeyCode - vbKeyF1));
    if ((vbKeyCode >= vbKeyA && vbKeyCode <= vbKeyZ) || (vbKeyCode >= vbKey0 && vbKeyCode <= vbKey0 + 9))
        return Qt::Key(vbKeyCode);
    switch (vbKeyCode) {
    case vbKeyReturn: return Qt::Key_Return;
    case vbKeyEscape: return Qt::Key_Escape;
    case vbKeyTab: return Qt::Key_Tab;
    case vbKeyBack: return Qt::Key_Backspace;
    case vbKeyDelete: return Qt::Key_Delete;
    case vbKeyInsert: return Qt::Key_Insert;
    case vbKeyHome: return Qt::Key_Home;
    case vbKeyEnd: return Qt::Key_End;
    case vbKeyPageUp: return Qt::Key_PageUp;
    case vbKeyPageDown: return Qt::Key_PageDown;
    case vbKeyLeft: return Qt::Key_Left;
    case vbKeyUp: return Qt::Key_Up;
    case vbKeyRight: return Qt::Key_Right;
    case vbKeyDown: return Qt::Key_Down;
    case vbKeySpace: return Qt::Key_Space;
    case vbKeyShift: return Qt::Key_Shift;
    case vbKeyControl: return Qt::Key_Control;
    case vbKeyMenu: return Qt::Key_Alt;
    default: return Qt::Key_unknown;
    }
}

// With no focused widget the key goes to the active window. Null means there is neither, so
// callers check for it.
QWidget* KeyTarget() {
    if (QWidget* w = QApplication::focusWidget()) return w;
    return QApplication::activeWindow();
}

} // namespace

// The hooks in force are kept in previous_ before they are replaced. The new ones capture this, so
// the driver must stay alive while they are set.
UiDriver::UiDriver() : previous_(CurrentDialogHooks()) {
    DialogHooks hooks;
    hooks.msgBox = [this](const MsgBoxCall& c) { return OnMsgBox(c); };
    hooks.inputBox = [this](const InputBoxCall& c) { return OnInputBox(c); };
    hooks.modal = [this](Form& f) { OnModal(f); };
    SetDialogHooks(std::move(hooks));
    print::SetPrintDialogHook([this](const print::PrintChoice& offered) { return OnPrintDialog(offered); });
}

// What is still pending is reported first; then the hooks that point at this driver are taken out.
UiDriver::~UiDriver() {
    VerifyAllShown();
    SetDialogHooks(previous_);
    print::SetPrintDialogHook({});
}

void UiDriver::ExpectMsgBox(std::string prompt, int answer) {
    expected_.push_back({Expected::Box, std::move(prompt), answer, {}, {}, {}});
}

void UiDriver::ExpectMsgBoxContaining(std::string part, int answer) {
    expected_.push_back({Expected::BoxContaining, std::move(part), answer, {}, {}, {}});
}

void UiDriver::ExpectInputBox(std::string prompt, std::string answer) {
    expected_.push_back({Expected::Input, std::move(prompt), vbOK, std::move(answer), {}, {}});
}

void UiDriver::ExpectModal(std::string formName, std::function<void(Form&)> drive) {
    expected_.push_back({Expected::Modal, std::move(formName), vbOK, {}, std::move(drive), {}});
}

void UiDriver::ExpectPrintDialog(PrintAnswer answer) {
    Expected e{Expected::Print, "print dialog", vbOK, {}, {}, std::move(answer)};
    expected_.push_back(std::move(e));
}

std::optional<print::PrintChoice> UiDriver::OnPrintDialog(const print::PrintChoice& offered) {
    if (expected_.empty() || expected_.front().kind != Expected::Print) {
        ADD_FAILURE() << "unexpected print dialog";
        return std::nullopt;
    }
    // Taken off the queue before it runs, so that a dialog raised by the answer meets the next
    // expectation. An empty function counts as Cancel.
    auto answer = std::move(expected_.front().print);
    expected_.pop_front();
    return answer ? answer(offered) : std::nullopt;
}

void UiDriver::VerifyAllShown() {
    for (const auto& e : expected_) {
        switch (e.kind) {
        case Expected::Box:
        case Expected::BoxContaining: ADD_FAILURE() << "expected message box never came: \"" << e.text << "\""; break;
        case Expected::Input: ADD_FAILURE() << "expected input box never came: \"" << e.text << "\""; break;
        case Expected::Modal: ADD_FAILURE() << "expected modal form never came: " << e.text; break;
        case Expected::Print: ADD_FAILURE() << "expected print dialog never came"; break;
        }
    }
    // Emptied so that a later call, such as the destructor's, does not report the same entries
    // again.
    expected_.clear();
}

// Compares the box with the front expectation and no other. The entry is removed on a match alone;
// after a mismatch it stays, and VerifyAllShown reports it too if nothing meets it later.
int UiDriver::OnMsgBox(const MsgBoxCall& call) {
    shown_.push_back(call);
    // The low three bits of buttons say which buttons the box has. An OK box with an icon, 64,
    // gives 64 & 7 = 0 and falls back to vbOK; OK and Cancel with an icon, 33, gives 1 and falls
    // back to vbCancel.
    const int fallback = (call.buttons & 7) == vbOKOnly ? vbOK : vbCancel;
    if (expected_.empty()) {
        ADD_FAILURE() << "unexpected message box: \"" << call.prompt << "\"";
        return fallback;
    }
    // A copy, since pop_front destroys the entry before its answer is returned.
    Expected e = expected_.front();
    if (e.kind != Expected::Box && e.kind != Expected::BoxContaining) {
        ADD_FAILURE() << "message box \"" << call.prompt << "\" came where " << e.text << " was expected";
        return fallback;
    }
    const bool match = e.kind == Expected::Box ? call.prompt == e.text : call.prompt.find(e.text) != std::string::npos;
    if (!match) {
        ADD_FAILURE() << "message box \"" << call.prompt << "\" came where \"" << e.text << "\" was expected";
        return fallback;
    }
    expected_.pop_front();
    return e.answer;
}

std::string UiDriver::OnInputBox(const InputBoxCall& call) {
    if (expected_.empty() || expected_.front().kind != Expected::Input || expected_.front().text != call.prompt) {
        ADD_FAILURE() << "unexpected input box: \"" << call.prompt << "\"";
        return {};
    }
    std::string answer = expected_.front().inputAnswer;
    expected_.pop_front();
    return answer;
}

// Stands in for the form's modal run, so the form should be closed when this returns: an
// unexpected one is unloaded at once, and one that its script leaves visible is unloaded after the
// script.
void UiDriver::OnModal(Form& form) {
    if (expected_.empty() || expected_.front().kind != Expected::Modal || expected_.front().text != form.Name()) {
        ADD_FAILURE() << "unexpected modal form: " << form.Name();
        form.Unload();
        return;
    }
    // The entry leaves the queue before the script runs, so that boxes raised by the script meet
    // the expectations behind it. Expectations the script itself adds go to the end of the queue.
    auto drive = std::move(expected_.front().drive);
    expected_.pop_front();
    Settle();
    drive(form);
    Settle();
    if (form.isVisible()) {
        ADD_FAILURE() << "modal form " << form.Name() << " was left open by its script";
        form.Unload();
    }
}

void UiDriver::Settle() {
    // Handling an event can post further events; the repeated passes pick those up.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

void UiDriver::Open(Form& form) {
    form.Show();
    // Keys go to the focused widget or else to the active window, so the form is made active
    // before it is driven.
    QApplication::setActiveWindow(&form);
    Settle();
}

void UiDriver::Focus(Control& control) {
    QWidget* w = control.widget();
    // Qt gives a widget the keyboard focus only while its window is active, so the window comes
    // first.
    if (QWidget* window = w->window(); QApplication::activeWindow() != window) {
        QApplication::setActiveWindow(window);
        Settle();
    }
    w->setFocus(Qt::MouseFocusReason);
    // Focus handlers have run by the end of this and may have moved the focus elsewhere, which is
    // why Type and the button's Click ask HasFocus afterwards.
    Settle();
}

void UiDriver::Type(TextBox& box, std::string_view text) {
    Focus(box);
    if (!box.HasFocus()) {
        ADD_FAILURE() << "cannot type into a box that does not take the focus";
        return;
    }
    // The user selects the old text; the first key typed replaces it.
    if (auto* edit = qobject_cast<QLineEdit*>(box.widget()))
        edit->selectAll();
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(box.widget()))
        memo->selectAll();
    // An empty text has no first key to replace the selection, so Delete removes the old text.
    if (text.empty()) {
        PressKey(vbKeyDelete);
        return;
    }
    TypeKeys(text);
}

void UiDriver::TypeKeys(std::string_view text) {
    for (char c : text) {
        // Looked up for each character, because a handler of the one before may have moved the
        // focus.
        QWidget* target = KeyTarget();
        if (!target) {
            ADD_FAILURE() << "no window to type into";
            return;
        }
        QString s = FromAnsi(std::string_view(&c, 1));
        QChar ch = s.at(0);
        Qt::Key key = Qt::Key_unknown;
        // Both 'a' and 'A' give Key_A; the Shift modifier and the event's text tell them apart. A
        // character from 128 up keeps Key_unknown and is carried by the text alone.
        if (ch.isLetter() && ch.unicode() < 128) key = Qt::Key(ch.toUpper().unicode());
        else if (ch.isDigit() && ch.unicode() < 128) key = Qt::Key(ch.unicode());
        else if (ch == QChar(' ')) key = Qt::Key_Space;
        else if (ch.unicode() < 128) key = Qt::Key(ch.unicode());
        Qt::KeyboardModifiers mods = ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        QKeyEvent press(QEvent::KeyPress, key, mods, s);
        QKeyEvent release(QEvent::KeyRelease, key, mods, s);
        // sendEvent delivers at once, so the handlers of one character are done before the next is
        // made.
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
    Settle();
}

bool UiDriver::Click(CommandButton& button) {
    if (!button.Enabled() || !button.Visible()) {
        ADD_FAILURE() << "clicked a button that is disabled or hidden: " << button.Caption();
        return false;
    }
    Focus(button);
    // A LostFocus handler that refused the old box's text may have taken the focus back. That is a
    // result for the caller to check, not a failure.
    if (!button.HasFocus()) return false;
    QTest::mouseClick(button.widget(), Qt::LeftButton);
    Settle();
    return true;
}

void UiDriver::Click(CheckBox& box) {
    Focus(box);
    // click() needs no position, so the layout plays no part here; MouseClick goes through a point
    // on the widget.
    static_cast<QCheckBox*>(box.widget())->click();
    Settle();
}

void UiDriver::Click(OptionButton& button) {
    Focus(button);
    static_cast<QRadioButton*>(button.widget())->click();
    Settle();
}

// Leaves activation and focus to Qt's handling of the press, where the Click methods call Focus
// first.
void UiDriver::MouseClick(Control& control) {
    QWidget* w = control.widget();
    QPoint at = w->rect().center();
    auto* button = qobject_cast<QAbstractButton*>(w);
    // A check box or option button stretched by its layout takes clicks within the style's click
    // rectangle, which the middle of a wide widget can miss.
    if (button && (qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w))) {
        QStyleOptionButton option;
        option.initFrom(button);
        // initFrom does not copy the caption, and the style may need it to work out the rectangle.
        option.text = button->text();
        const auto element =
            qobject_cast<QRadioButton*>(w) ? QStyle::SE_RadioButtonClickRect : QStyle::SE_CheckBoxClickRect;
        at = w->style()->subElementRect(element, &option, w).center();
    }
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
    Settle();
}

void UiDriver::Pick(ListBox& list, int index) {
    Focus(list);
    auto* w = list.listWidget();
    QListWidgetItem* item = w->item(index);
    if (!item) {
        ADD_FAILURE() << "list has no item " << index;
        return;
    }
    // A row scrolled out of view has its rectangle outside the viewport that receives the click,
    // so it is brought in first.
    w->scrollToItem(item);
    QTest::mouseClick(w->viewport(), Qt::LeftButton, Qt::NoModifier, w->visualItemRect(item).center());
    Settle();
}

void UiDriver::Pick(LineList& list, int index) {
    Focus(list);
    QListView* w = list.listView();
    // This list has no items to ask for, so the row is found by its model index, which is invalid
    // when out of range.
    const QModelIndex item = w->model()->index(index, 0);
    if (!item.isValid()) {
        ADD_FAILURE() << "list has no line " << index;
        return;
    }
    w->scrollTo(item);
    QTest::mouseClick(w->viewport(), Qt::LeftButton, Qt::NoModifier, w->visualRect(item).center());
    Settle();
}

void UiDriver::DoubleClick(ListBox& list, int index) {
    Pick(list, index);
    auto* w = list.listWidget();
    // Asked for again, since a Click handler run by Pick may have changed the list; it is null too
    // when Pick found no item.
    if (QListWidgetItem* item = w->item(index)) {
        QTest::mouseDClick(w->viewport(), Qt::LeftButton, Qt::NoModifier, w->visualItemRect(item).center());
        Settle();
    }
}

void UiDriver::Pick(ComboBox& combo, int index) {
    Focus(combo);
    if (index < 0 || index >= combo.ListCount()) {
        ADD_FAILURE() << "combo has no item " << index;
        return;
    }
    // Set directly, without opening the drop-down. Choosing the entry that is already current
    // changes nothing in Qt's combo box.
    combo.comboWidget()->setCurrentIndex(index);
    Settle();
}

void UiDriver::PressKey(int vbKeyCode, int shift) {
    QWidget* target = KeyTarget();
    if (!target) {
        ADD_FAILURE() << "no window for the key";
        return;
    }
    // The masks are separate bits, so vbShiftMask + vbCtrlMask gives both modifiers.
    Qt::KeyboardModifiers mods;
    if (shift & vbShiftMask) mods |= Qt::ShiftModifier;
    if (shift & vbCtrlMask) mods |= Qt::ControlModifier;
    if (shift & vbAltMask) mods |= Qt::AltModifier;
    QTest::keyClick(target, QtKeyOf(vbKeyCode), mods);
    Settle();
}

void UiDriver::CloseWindow(Form& form) {
    // close() is a request that the form may refuse, so it can still be open afterwards.
    form.close();
    Settle();
}

std::vector<std::string> SharedAltLetters(const QWidget& window) {
    std::map<int, QStringList> byLetter;
    for (const QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
        // Asks whether the button would show once the window does, so the window itself need not
        // be on screen.
        if (!b->isVisibleTo(&window)) continue;
        // "&Save" gives Alt+S, of which key() keeps the S. A caption without a mnemonic gives an
        // empty sequence and is left out.
        const QKeySequence mnemonic = QKeySequence::mnemonic(b->text());
        if (!mnemonic.isEmpty()) byLetter[mnemonic[0].key()].push_back(b->text());
    }
    std::vector<std::string> shared;
    for (const auto& [key, captions] : byLetter) {
        if (captions.size() < 2) continue;
        shared.push_back(QKeySequence(key).toString().toStdString() + ": " +
                         captions.join(", ").toStdString());
    }
    return shared;
}

ScreenRoom RoomOf(const QWidget& window) {
    // A scroll area's own hint does not follow the size of what it holds, so the content is
    // measured where there is one.
    const auto* content = window.findChild<QWidget*>(QStringLiteral("FormContent"));
    return {window.size(), (content ? content : &window)->minimumSizeHint()};
}

std::ostream& operator<<(std::ostream& out, const ScreenRoom& room) {
    return out << room.window.width() << "x" << room.window.height() << " asking " << room.asked.width()
               << "x" << room.asked.height();
}

QImage UiDriver::Screenshot(Form& form, const std::string& pngPath) {
    // Pending layout work is done before the picture is taken. An empty path gives the picture
    // without a file.
    Settle();
    QImage image = form.grab().toImage();
    if (!pngPath.empty()) image.save(QString::fromStdString(pngPath), "PNG");
    return image;
}

} // namespace ui::testing
