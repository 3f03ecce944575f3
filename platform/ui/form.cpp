#include "form.h"

#include "load_refused.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <vector>

#include "app.h"
#include "controls.h"
#include "dialogs.h"
#include "entry_boxes.h"
#include "text_codec.h"
#include "vb.h"

namespace ui {
namespace {

// Room a window's frame takes around its client area on a desktop.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 40;

QRect AvailableArea(const QWidget& form) {
    const QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
}

// The client size the form asks for: what it was given, or what its layout needs.
QSize WantedSize(const QWidget& form) {
    QSize size = form.testAttribute(Qt::WA_Resized) || !form.layout() ? form.size() : form.sizeHint();
    return size.expandedTo(form.minimumSizeHint()).expandedTo(form.minimumSize());
}

// Room of a title bar beside its text: the window's icon and its three buttons, with their gaps.
constexpr int kTitleBarRoom = 110;

bool Fits(const QSize& size, const QRect& area) {
    return size.width() + kFrameWidth <= area.width() && size.height() + kFrameHeight <= area.height();
}

} // namespace

int WidthForTitle(const QString& title) {
    // Window managers draw titles bold in about the desktop's own font.
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarRoom;
}

bool IsEntryBox(const QWidget* w) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(w)) return !edit->isReadOnly();
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(w)) return !memo->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) return combo->isEditable();
    return false;
}

int KeyCodeOf(const QKeyEvent& e) {
    const int k = e.key();
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return vbKeyF1 + (k - Qt::Key_F1);
    if (e.modifiers() & Qt::KeypadModifier) {
        if (k >= Qt::Key_0 && k <= Qt::Key_9) return vbKeyNumpad0 + (k - Qt::Key_0);
        switch (k) {
        case Qt::Key_Plus: return vbKeyAdd;
        case Qt::Key_Minus: return vbKeySubtract;
        case Qt::Key_Asterisk: return vbKeyMultiply;
        case Qt::Key_Slash: return vbKeyDivide;
        case Qt::Key_Period:
        case Qt::Key_Comma: return vbKeyDecimal;
        default: break;
        }
    }
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return k;
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vbKeyTab;
    case Qt::Key_Backspace: return vbKeyBack;
    case Qt::Key_Delete: return vbKeyDelete;
    case Qt::Key_Insert: return vbKeyInsert;
    case Qt::Key_Home: return vbKeyHome;
    case Qt::Key_End: return vbKeyEnd;
    case Qt::Key_PageUp: return vbKeyPageUp;
    case Qt::Key_PageDown: return vbKeyPageDown;
    case Qt::Key_Left: return vbKeyLeft;
    case Qt::Key_Up: return vbKeyUp;
    case Qt::Key_Right: return vbKeyRight;
    case Qt::Key_Down: return vbKeyDown;
    case Qt::Key_Space: return vbKeySpace;
    case Qt::Key_Shift: return vbKeyShift;
    case Qt::Key_Control: return vbKeyControl;
    case Qt::Key_Alt: return vbKeyMenu;
    default: return 0;
    }
}

int ShiftOf(const QKeyEvent& e) {
    int shift = 0;
    if (e.modifiers() & Qt::ShiftModifier) shift |= vbShiftMask;
    if (e.modifiers() & Qt::ControlModifier) shift |= vbCtrlMask;
    if (e.modifiers() & Qt::AltModifier) shift |= vbAltMask;
    return shift;
}

int KeyAsciiOf(const QKeyEvent& e) {
    const int k = e.key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) return 13;
    if (k == Qt::Key_Escape) return 27;
    if (k == Qt::Key_Backspace) return 8;
    if (k == Qt::Key_Tab || k == Qt::Key_Backtab) return 0;
    if ((e.modifiers() & Qt::ControlModifier) && k >= Qt::Key_A && k <= Qt::Key_Z) return k - Qt::Key_A + 1;
    if (e.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return 0;
    const QString text = e.text();
    if (text.isEmpty() || !text.at(0).isPrint()) return 0;
    std::string byte = ToAnsi(text.left(1));
    return static_cast<unsigned char>(byte[0]);
}

Form::Form(std::string_view name, QWidget* parent) : QDialog(parent), name_(name) {
    setObjectName(QString::fromLatin1(name_.data(), static_cast<qsizetype>(name_.size())));
    setWindowTitle(objectName());
    // No "?" button; a minimise box as the screens had.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
}

Form::~Form() {
    for (Control* c : controls_) c->form_ = nullptr;
}

namespace {

long loadsBegun = 0;
long loadUnderWay = 0;
long runUnderWay = 0;

} // namespace

long LoadUnderWay() { return loadUnderWay; }

NoLoadUnderWay::NoLoadUnderWay() : outerLoad_(loadUnderWay), outerRun_(runUnderWay) {
    loadUnderWay = runUnderWay = 0;
}

NoLoadUnderWay::~NoLoadUnderWay() {
    loadUnderWay = outerLoad_;
    runUnderWay = outerRun_;
}

long RunUnderWay() {
    return runUnderWay;
}

void RunEvent(const std::function<void()>& event) {
    struct Restore {
        long outer = runUnderWay;
        ~Restore() { runUnderWay = outer; }
    } restore;
    runUnderWay = ++loadsBegun;
    try {
        event();
    } catch (const RunRefused&) {
    }
}

void Form::Load() {
    if (loaded_ || loading_) return;
    loading_ = true;
    loaded_ = true;
    const long outer = loadUnderWay;
    loadUnderWay = ++loadsBegun;
    try {
        Form_Load();
    } catch (const LoadRefused&) {
        loaded_ = false;
    }
    loadUnderWay = outer;
    loading_ = false;
}

namespace {

bool Scrolled(const Form& form) {
    return form.findChild<QScrollArea*>(QStringLiteral("FormScrollArea"), Qt::FindDirectChildrenOnly) != nullptr;
}

// Moves the form's controls into a scroll area that fits the screen.
void FitToScreen(Form& form) {
    if (Scrolled(form)) return;
    const QSize wanted = WantedSize(form);
    const bool wasVisible = form.isVisible();
    // Moving the controls would make their tab order the order they were moved in.
    std::vector<QPointer<QWidget>> tabOrder;
    for (QWidget* w = form.nextInFocusChain(); w && w != &form; w = w->nextInFocusChain()) tabOrder.emplace_back(w);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("FormContent"));
    content->setAutoFillBackground(false);
    // The form's layout moves with the widgets it holds; controls placed by position keep theirs.
    if (QLayout* own = form.layout()) content->setLayout(own);
    else content->setMinimumSize(wanted);
    const QObjectList kids = form.children();
    for (QObject* child : kids) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow()) continue;
        const bool hidden = w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
        const QPoint at = w->pos();
        w->setParent(content);
        w->move(at);
        if (!hidden) w->show();
    }
    auto* scroll = new QScrollArea(&form);
    scroll->setObjectName(QStringLiteral("FormScrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    auto* outer = new QVBoxLayout(&form);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    QWidget* previous = nullptr;
    for (const QPointer<QWidget>& w : tabOrder) {
        if (!w || !content->isAncestorOf(w)) continue;
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
    // A box that takes the focus is scrolled into view.
    QObject::connect(qApp, &QApplication::focusChanged, scroll, [scroll, content](QWidget*, QWidget* now) {
        if (now && content->isAncestorOf(now)) scroll->ensureWidgetVisible(now);
    });
    const QRect area = AvailableArea(form);
    const int bar = scroll->verticalScrollBar()->sizeHint().width();
    const QSize size(std::min(wanted.width() + bar, area.width() - kFrameWidth),
                     std::min(wanted.height() + bar, area.height() - kFrameHeight));
    form.setMinimumSize(0, 0);
    form.resize(size);
    if (wasVisible) form.move(area.topLeft());
}

// Before a form first appears: the first entry box in tab order takes the focus, unless the form
// put it somewhere itself, and a form too large for the screen moves into a scroll area.
void PrepareToShow(Form& form) {
    QPointer<QWidget> focus = form.focusWidget();
    // Wide enough for its whole title, where the screen and the form's own limits allow.
    const QRect area = AvailableArea(form);
    const QSize wanted = WantedSize(form);
    const int titled =
        std::min({WidthForTitle(form.windowTitle()), area.width() - kFrameWidth, form.maximumWidth()});
    if (wanted.width() < titled) form.resize(titled, wanted.height());
    if (!Fits(WantedSize(form), area)) FitToScreen(form);
    if (focus) {
        focus->setFocus(Qt::OtherFocusReason);
    } else {
        for (QWidget* w = form.nextInFocusChain(); w && w != &form; w = w->nextInFocusChain()) {
            if (IsEntryBox(w) && w->isEnabled() && w->isVisibleTo(&form) && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
}

} // namespace

void Form::Show() {
    Load();
    if (!loaded_) return;
    PrepareToShow(*this);
    show();
    raise();
    activateWindow();
    FireActivate();
}

void Form::Hide() { hide(); }

bool Form::RunUnload(int mode) {
    int cancel = 0;
    Form_QueryUnload(cancel, mode);
    if (cancel) return false;
    Form_Unload(cancel);
    if (cancel) return false;
    loaded_ = false;
    focused_ = nullptr;
    ForgetRestOfKey();
    return true;
}

bool Form::Unload() {
    if (loaded_ && !RunUnload(vbFormCode)) return false;
    loaded_ = false;
    hide();
    return true;
}

std::string Form::Caption() const { return ToAnsi(windowTitle()); }
void Form::SetCaption(std::string_view caption) { setWindowTitle(FromAnsi(caption)); }

void Form::SetBackColor(std::uint32_t bgr) {
    QPalette p = palette();
    p.setColor(QPalette::Window, VbColor(bgr));
    setPalette(p);
    setAutoFillBackground(true);
}

void Form::SetClientSize(int widthTwips, int heightTwips) {
    resize(widthTwips / kTwipsPerPixel, heightTwips / kTwipsPerPixel);
}

void Form::RegisterControl(Control* control) { controls_.push_back(control); }

void Form::UnregisterControl(Control* control) {
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
    if (focused_ == control) focused_ = nullptr;
}

void Form::FireActivate() {
    if (loaded_) Form_Activate();
}

CommandButton* Form::FindButton(bool isDefault) const {
    for (Control* c : controls_) {
        auto* b = dynamic_cast<CommandButton*>(c);
        if (b && (isDefault ? b->Default() : b->Cancel()) && b->Enabled() && b->Visible()) return b;
    }
    return nullptr;
}

namespace {

bool IsModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock: return true;
    default: return false;
    }
}

// The one printable character a key event types, or 0.
char TypedCharacter(const QKeyEvent& e) {
    const QString text = e.text();
    if (text.size() != 1 || !text.at(0).isPrint()) return 0;
    return ToAnsi(text)[0];
}

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

} // namespace

void Form::TakeRestOfKey(std::string_view rest, const QWidget* typedIn) {
    restOfKey_ = std::string(rest);
    keyCompleted_ = true;
    keyBox_ = typedIn;
}

void InterruptTyping() {
    BeforeUserActs();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = dynamic_cast<Form*>(w)) form->ForgetRestOfKey();
}

bool Form::SwallowRestOfKey(const QKeyEvent& event) {
    if (!keyCompleted_ || IsModifierKey(event.key())) return false;
    const char typed = (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) ? 0 : TypedCharacter(event);
    if (typed != 0 && !restOfKey_.empty() && Upper(typed) == Upper(restOfKey_.front())) {
        restOfKey_.erase(0, 1);
        return true;
    }
    // The user leaving the box the key was typed in, where the completion has moved the focus on
    // already: a second move would skip the box the focus stands in.
    const int key = event.key();
    const bool leaving = (key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter) &&
                         (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool movedOn = !keyBox_.isNull() && focusWidget() != keyBox_.data();
    ForgetRestOfKey();
    return leaving && movedOn;
}

void Form::PressAccelerator(QAbstractButton& button, bool shared) {
    ForgetRestOfKey();
    // Keys came to this window: it is the active one, so that moving the focus fires LostFocus.
    if (QApplication::activeWindow() != window()) QApplication::setActiveWindow(window());
    if (button.focusPolicy() != Qt::NoFocus) {
        button.setFocus(Qt::ShortcutFocusReason);
        // A box's LostFocus that refused its entry kept the focus: no click, as with the mouse.
        if (focusWidget() != &button) return;
    }
    if (!shared) button.click();
}

void Form::AltChord(const QKeyEvent& event) {
    std::vector<QAbstractButton*> marked;
    for (Control* c : controls_) {
        auto* b = qobject_cast<QAbstractButton*>(c->widget());
        if (!b || !b->isVisible() || !b->isEnabled()) continue;
        const QKeySequence mnemonic = QKeySequence::mnemonic(b->text());
        if (!mnemonic.isEmpty() && mnemonic[0].key() == Qt::Key(event.key())) marked.push_back(b);
    }
    if (marked.empty()) return;
    // Letters two captions share take turns, starting after the one that has the focus.
    auto at = std::find(marked.begin(), marked.end(), focusWidget());
    QAbstractButton* next = at == marked.end() || at + 1 == marked.end() ? marked.front() : *(at + 1);
    PressAccelerator(*next, marked.size() > 1);
}

bool Form::HandleKey(Control* control, QKeyEvent* event) {
    if (SwallowRestOfKey(*event)) return true;
    int code = KeyCodeOf(*event);
    const int shift = ShiftOf(*event);
    const int index = control ? control->Index() : -1;

    // Enter and Esc belong to the Default and Cancel buttons, before anything else sees them.
    if (code == vbKeyReturn && shift == 0) {
        if (auto* b = dynamic_cast<CommandButton*>(control); b && b->Enabled()) {
            b->SetValue(true);
            return true;
        }
        if (auto* b = FindButton(true)) {
            b->SetValue(true);
            return true;
        }
    }
    const bool escape = code == vbKeyEscape && shift == 0;
    if (escape) {
        if (auto* b = FindButton(false)) {
            b->SetValue(true);
            return true;
        }
    }

    if (code != 0) {
        if (KeyPreview) {
            Form_KeyDown(code, shift);
            if (code == 0) return true;
        }
        if (control && control->On().KeyDown) {
            control->On().KeyDown(index, code, shift);
            if (code == 0) return true;
        }
    }

    // Reached here, an Alt chord found no shortcut of Qt's own (the window is not the active one,
    // say): it is an accelerator or nothing, never a letter typed.
    if ((event->modifiers() & Qt::AltModifier) && TypedCharacter(*event) != 0) {
        AltChord(*event);
        return true;
    }

    int ascii = KeyAsciiOf(*event);
    if (ascii == 0) return false;
    const int typed = ascii;
    if (KeyPreview) {
        Form_KeyPress(ascii);
        if (ascii == 0) return true;
    }
    if (control && control->On().KeyPress) {
        control->On().KeyPress(index, ascii);
        if (ascii == 0) return true;
    }
    if (escape) {
        // Used up either way: no widget of the form takes Esc for itself.
        if (ascii == typed) ExitOnEscape();
        return true;
    }
    if (ascii != typed) {
        // A handler replaced the character (upper-casing a code, say): type the replacement.
        if (auto* box = dynamic_cast<TextBox*>(control)) {
            box->InsertTyped(static_cast<char>(ascii));
            return true;
        }
    }
    return false;
}

namespace {

// A caption that leaves the screen: "E&xit", "Bac&k", "&Cancel", "Close".
bool IsExitCaption(std::string caption) {
    caption.erase(std::remove(caption.begin(), caption.end(), '&'), caption.end());
    std::string word;
    for (char c : caption)
        if (c != ' ') word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word == "exit" || word == "back" || word == "cancel" || word == "close";
}

} // namespace

void Form::ExitOnEscape() {
    // A handler may have closed the form already, without saying so by the key code.
    if (!EscapeExits || !loaded_ || !isVisible()) return;
    for (Control* c : controls_) {
        auto* b = dynamic_cast<CommandButton*>(c);
        if (!b || !b->widget()->isVisibleTo(this) || !IsExitCaption(b->Caption())) continue;
        // An exit the screen has disabled (a run going on) keeps it open.
        if (b->Enabled()) b->SetValue(true);
        return;
    }
    close();
}

void Form::ControlFocusIn(Control* control, Qt::FocusReason) {
    if (control == focused_) return;
    if (focused_) {
        // Focus moved while the window was inactive: the old control still owes its LostFocus.
        Control* old = focused_;
        focused_ = nullptr;
        old->Fire(&Events::LostFocus);
        if (!control->HasFocus()) return;
    }
    focused_ = control;
    control->Fire(&Events::GotFocus);
}

void Form::ControlFocusOut(Control* control, Qt::FocusReason reason) {
    // Another window (a message box, a menu) taking the focus is no focus change within the form.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
    if (control != focused_) return;
    focused_ = nullptr;
    control->Fire(&Events::LostFocus);
}

void Form::closeEvent(QCloseEvent* event) {
    if (!loaded_ || RunUnload(vbFormControlMenu)) {
        event->accept();
    } else {
        event->ignore();
    }
}

void Form::keyPressEvent(QKeyEvent* event) {
    // Keys of a focused control were dispatched by its own filter (which uses Esc up); only keys
    // aimed at the form itself (no control has the focus) are dispatched here, and Esc from a
    // widget no control watches (a page, a scroll area).
    QWidget* target = QApplication::focusWidget();
    const bool escape = event->key() == Qt::Key_Escape && ShiftOf(*event) == 0;
    if (target == nullptr || target == this || escape) {
        if (HandleKey(nullptr, event)) return;
    }
    QWidget::keyPressEvent(event);
}

void Form::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // A form that grew past the screen as it filled (a long address, say) scrolls from then on.
    if (isVisible() && !Scrolled(*this) && !Fits(size(), AvailableArea(*this)))
        QTimer::singleShot(0, this, [this] { FitToScreen(*this); });
    if (loaded_) Form_Resize();
}

void ShowModal(Form& form) {
    InterruptTyping();
    form.Load();
    if (!form.IsLoaded()) return;
    PrepareToShow(form);
    // The form that was active becomes active again when this one ends.
    QPointer<Form> below = dynamic_cast<Form*>(QApplication::activeWindow());
    NoLoadUnderWay showing;
    if (const auto& hook = CurrentDialogHooks().modal) {
        form.show();
        form.activateWindow();
        DoEvents();
        form.FireActivate();
        hook(form);
        if (form.isVisible()) form.hide();
    } else {
        form.setWindowModality(Qt::ApplicationModal);
        QTimer::singleShot(0, &form, [&form] { form.FireActivate(); });
        form.exec();
    }
    if (below && below != &form && below->IsLoaded() && below->isVisible()) {
        QApplication::setActiveWindow(below);
        below->FireActivate();
    }
}

} // namespace ui
