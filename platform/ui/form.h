#pragma once
// A screen: a dialog with the lifecycle and keyboard rules of the Windows forms the screens were
// written for.
//
//   Load()    runs Form_Load once (a form is loaded until it is unloaded);
//   Show()    loads, shows without blocking and fires Form_Activate;
//   ShowModal (dialogs.h) loads, shows and blocks until the form is hidden or unloaded;
//   Unload()  asks Form_QueryUnload (which may refuse), runs Form_Unload and hides the form.
//
// Keys: with KeyPreview on, Form_KeyDown and Form_KeyPress see every key before the control that
// has the focus; a handler that sets the code to 0 swallows the key. Enter clicks the Default
// button and Esc the Cancel button; Enter on a focused button clicks that button. An Esc nothing
// else used (no Cancel button, no handler that set the code to 0) is the screen's way out, from
// whichever of its widgets has the focus: its exit button ("E&xit", "Bac&k", "Cancel", "Close")
// is clicked, asking what that button asks; a screen without one closes as by its close box. A
// program's main window sets EscapeExits to false, so that Esc never ends the program.
// Focus: a control's LostFocus runs before the next control's GotFocus and before a clicked
// button's Click; a LostFocus that moves the focus back cancels the click. A form opens with the
// focus on its first entry box in tab order, unless its Form_Load put the focus somewhere.
// Screen: a form larger than the screen's available area, when it opens or as it grows, shows its
// controls in a scroll area (object name "FormScrollArea") that fits the screen.
#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QAbstractButton;

namespace ui {

class Control;
class CommandButton;

class Form : public QDialog {
public:
    // `name` is the screen's name ("Invoice", "CustSrch"); tests find forms by it.
    explicit Form(std::string_view name, QWidget* parent = nullptr);
    ~Form() override;

    const std::string& Name() const { return name_; }

    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_QueryUnload(int& Cancel, int UnloadMode) {
        (void)Cancel;
        (void)UnloadMode;
    }
    virtual void Form_Unload(int& Cancel) { (void)Cancel; }
    virtual void Form_KeyDown(int& KeyCode, int Shift) {
        (void)KeyCode;
        (void)Shift;
    }
    virtual void Form_KeyPress(int& KeyAscii) { (void)KeyAscii; }
    virtual void Form_Resize() {}

    bool KeyPreview = false;
    bool EscapeExits = true;
    // The type-ahead hand-shake of the screen's code boxes: 3 while the screen itself writes one
    // (its change event then starts no pick list), 2 right after a pick list wrote a single match
    // into one. A screen may give it values of its own besides.
    int PickListState = 0;
    // Counts down the keys after Ctrl that pick an entry of the screen's visible pick list.
    int HotKeyCountdown = 0;

    void Load();
    bool IsLoaded() const { return loaded_; }
    void Show();
    void Hide();
    // False when Form_QueryUnload or Form_Unload refused.
    bool Unload();

    std::string Caption() const;
    void SetCaption(std::string_view caption);
    void SetBackColor(std::uint32_t bgr);
    // Client size in twips.
    void SetClientSize(int widthTwips, int heightTwips);

    // The control that has the focus as the screens see it (nullptr when none).
    Control* ActiveControl() const { return focused_; }

    // For the controls and the modal runner.
    void RegisterControl(Control* control);
    void UnregisterControl(Control* control);
    void FireActivate();
    bool HandleKey(Control* control, QKeyEvent* event);
    // An accelerator chosen by Alt and a letter (`shared`: another button has that letter too).
    void PressAccelerator(QAbstractButton& button, bool shared);
    // Type-ahead completed a key from its first letters: the rest of the key, typed right after,
    // goes on spelling it, and is taken as part of it wherever the completion moved the focus.
    // When the completion moved the focus on from `typedIn`, the Tab or Enter that leaves the box
    // right after is taken too: the move it asks for is made already. Any other key, a click, or
    // a message box or modal form between, ends it.
    void TakeRestOfKey(std::string_view rest, const QWidget* typedIn = nullptr);
    void ForgetRestOfKey() {
        restOfKey_.clear();
        keyCompleted_ = false;
        keyBox_ = nullptr;
    }
    void ControlFocusIn(Control* control, Qt::FocusReason reason);
    void ControlFocusOut(Control* control, Qt::FocusReason reason);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Esc is handled by the key rules above, never by the dialog's own reject.
    void reject() override {}

private:
    CommandButton* FindButton(bool isDefault) const;
    // Esc that nothing else used: the exit button's click, or the close box's unload.
    void ExitOnEscape();
    bool SwallowRestOfKey(const QKeyEvent& event);
    void AltChord(const QKeyEvent& event);
    bool RunUnload(int mode);

    std::string name_;
    bool loaded_ = false;
    bool loading_ = false;
    std::vector<Control*> controls_;
    Control* focused_ = nullptr;
    std::string restOfKey_;
    bool keyCompleted_ = false;
    QPointer<const QWidget> keyBox_;
};

// The width a window needs to show `title` whole in its title bar.
int WidthForTitle(const QString& title);

// A message box or another window came between the keys: no form takes what is typed next as the
// rest of a completed key.
void InterruptTyping();

// Key code and shift state of a key event, as Form_KeyDown receives them (0 for keys it does
// not report); the character code a key press produces (0 for none).
int KeyCodeOf(const QKeyEvent& event);
int ShiftOf(const QKeyEvent& event);
int KeyAsciiOf(const QKeyEvent& event);

} // namespace ui
