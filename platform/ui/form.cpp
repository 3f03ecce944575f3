#include "form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <algorithm>

#include "app.h"
#include "controls.h"
#include "dialogs.h"
#include "text_codec.h"
#include "vb.h"

namespace ui {
namespace {

} // namespace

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

void Form::Load() {
    if (loaded_ || loading_) return;
    loading_ = true;
    loaded_ = true;
    Form_Load();
    loading_ = false;
}

void Form::Show() {
    Load();
    if (!loaded_) return;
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

bool Form::HandleKey(Control* control, QKeyEvent* event) {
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
    if (code == vbKeyEscape && shift == 0) {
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
    if (ascii != typed) {
        // A handler replaced the character (upper-casing a code, say): type the replacement.
        if (auto* box = dynamic_cast<TextBox*>(control)) {
            box->InsertTyped(static_cast<char>(ascii));
            return true;
        }
    }
    return false;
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
    // Keys of a focused control were dispatched by its own filter; only keys aimed at the form
    // itself (no control has the focus) are dispatched here.
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr || target == this) {
        if (HandleKey(nullptr, event)) return;
    }
    QWidget::keyPressEvent(event);
}

void Form::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (loaded_) Form_Resize();
}

void ShowModal(Form& form) {
    form.Load();
    if (!form.IsLoaded()) return;
    // The form that was active becomes active again when this one ends.
    QPointer<Form> below = dynamic_cast<Form*>(QApplication::activeWindow());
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
