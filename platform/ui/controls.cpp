/*
 * Wraps Qt widgets as form controls whose events are replaceable handler functions called with the
 * control's index. A constructor makes the widget and passes it to Control, which filters its
 * events and registers with the form; from then on Qt's signals and the filtered events lead to
 * the handlers, mostly through Fire. Texts are converted between byte strings and QString, and
 * positions between twips and pixels, at this border. Two file-wide markers carry the fact that a
 * mouse press gave the focus from the focus event to the press that follows it.
 */
#include "controls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcutEvent>
#include <QTextBlock>
#include <QTimer>
#include <algorithm>

#include "app.h"
#include "form.h"
#include "load_refused.h"
#include "platform/text/list_order.h"
#include "text_codec.h"
#include "vb.h"

namespace ui {
namespace {

// The control whose GotFocus handlers run for a focus that a mouse press gave.
const Control*& FocusedByMouse() {
    // Returned by reference so that callers can set it. It is filled only while ControlFocusIn
    // runs for a mouse focus and is null at other times.
    static const Control* control = nullptr;
    return control;
}

// The control whose GotFocus selected its whole text while a mouse press gave it the focus: that
// press then leaves the selection alone instead of putting the caret where it landed.
const Control*& KeepsSelectionOnPress() {
    // Set by SelectAll, and cleared by the next press on a control, by the loss of the focus or by
    // the control's destructor.
    static const Control* control = nullptr;
    return control;
}

// The widget a key is aimed at: the focus widget, or the focus widget of a window Qt does not
// take for the active one although the keys come to it (no window manager gave it the focus).
QWidget* KeyTarget(const QWidget& w) {
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == w.window()) return focus;
    return w.window()->focusWidget();
}

// The division drops any part of a pixel: with n twips to the pixel, n + 1 twips become 1 pixel,
// which comes back as n twips. Move keeps the twips it was given because of this.
int ToPixels(int twips) { return twips / kTwipsPerPixel; }
int ToTwips(int pixels) { return pixels * kTwipsPerPixel; }

// Without a parent of its own a control's widget sits directly on the form, so the widget is never
// a window by itself.
QWidget* ParentOf(Form& form, QWidget* parent) { return parent ? parent : static_cast<QWidget*>(&form); }

// A line drawn from one corner of its box to the other.
class LineWidget : public QWidget {
public:
    // The box of a slanting line covers much more than the line, so mouse presses pass through to
    // whatever lies beneath it.
    explicit LineWidget(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
    bool falling = true; // from top left to bottom right; else bottom left to top right
    QColor color = Qt::black;
    int width = 1;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The member width is the pen's and hides QWidget::width, which is why the calls below are
        // qualified.
        p.setPen(QPen(color, width));
        // The end points from the size: a QRect one pixel high has its bottom above its top.
        const int right = QWidget::width() - 1, bottom = QWidget::height() - 1;
        if (falling)
            p.drawLine(0, 0, right, bottom);
        else
            p.drawLine(0, bottom, right, 0);
    }
};

// A list that keeps "no current item" when it takes the focus, as the screens expect (the item
// view would otherwise make the first item current and fire Click).
class QuietListWidget : public QListWidget {
public:
    explicit QuietListWidget(QWidget* parent) : QListWidget(parent) {}

protected:
    void focusInEvent(QFocusEvent* event) override {
        // With a row already current the view has nothing to choose, and its normal handling is
        // enough.
        if (currentRow() >= 0) {
            QListWidget::focusInEvent(event);
            return;
        }
        // The blocker covers both the view's choice of a first item and its withdrawal below, so
        // currentRowChanged, and with it Click, stays quiet. NoUpdate takes the current item away
        // without touching the selection.
        QSignalBlocker block(this);
        QListWidget::focusInEvent(event);
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
};

// A label never lower than a line of its font, empty or not: filling an empty label (a stock
// figure, a supplier's address) makes no window grow.
class LabelWidget : public QLabel {
public:
    explicit LabelWidget(QWidget* parent) : QLabel(parent) {}
    QSize sizeHint() const override { return WithALine(QLabel::sizeHint()); }
    QSize minimumSizeHint() const override { return WithALine(QLabel::minimumSizeHint()); }

private:
    QSize WithALine(QSize size) const {
        if (!text().isEmpty()) return size;
        // The height the label asks for holding one line, as its own font, frame and margins make it.
        static QLabel* probe = new QLabel;
        // One probe serves all labels, so everything that bears on the height is copied from this
        // label at each call. Only the height is taken from it; the width stays the label's own.
        probe->setFont(font());
        probe->setFrameStyle(frameStyle());
        probe->setLineWidth(lineWidth());
        probe->setMidLineWidth(midLineWidth());
        probe->setMargin(margin());
        probe->setIndent(indent());
        probe->setAlignment(alignment());
        probe->setStyleSheet(styleSheet());
        probe->setText(QStringLiteral("0"));
        return QSize(size.width(), std::max(size.height(), probe->sizeHint().height()));
    }
};

// Paints a stored image unscaled from its top left corner; a null image leaves only the
// background.
class SurfaceWidget : public QWidget {
public:
    explicit SurfaceWidget(QWidget* parent) : QWidget(parent) {}
    QImage image;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (!image.isNull()) p.drawImage(0, 0, image);
    }
};

// Windows line breaks in a text box become Qt's and back.
QString MemoToQt(std::string_view text) {
    // Only the pair is replaced; a lone carriage return or line feed passes as it is.
    // TextBox::Text makes the opposite change.
    QString s = FromAnsi(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

} // namespace

// An ampersand stays in the text, since Qt's buttons and group boxes read it as the mark of the
// accelerator key. Label::SetCaption does its own conversion instead.
QString CaptionToQt(std::string_view caption) { return FromAnsi(caption); }

// ---------------------------------------------------------------------------------------------

Control::Control(Form& form, QWidget* widget, int index, std::shared_ptr<Events> events)
    : form_(&form), widget_(widget), index_(index), events_(events ? std::move(events) : std::make_shared<Events>()) {
    // events_ is never null from here on: a control given no Events has an empty set of its own,
    // while controls given the same object share their handlers and differ by index. Registration
    // happens before the derived part is built, so a virtual call made at this point would reach
    // Control's own version.
    Watch(widget);
    form.RegisterControl(this);
}

Control::~Control() {
    // A marker left behind would point at freed memory, and a later control made at the same
    // address would pass for this one.
    for (const Control** marked : {&FocusedByMouse(), &KeepsSelectionOnPress()})
        if (*marked == this) *marked = nullptr;
    if (form_) form_->UnregisterControl(this);
    if (widget_) {
        // The filter comes off before the delete, so that events sent while the widget is
        // destroyed do not enter a control whose derived part is already gone.
        widget_->removeEventFilter(this);
        delete widget_.data();
    }
}

void Control::Watch(QWidget* w) { w->installEventFilter(this); }

// The argument names a member of Events, so this one function serves Click, Change, DblClick and
// the rest. The handler gets the index, by which controls sharing an Events object are told apart.
void Control::Fire(std::function<void(int)> Events::*event) {
    // Copied: a handler may replace the handlers (or unload the form) while it runs.
    auto handler = (*events_).*event;
    if (handler) RunEvent([&] { handler(index_); });
}

// Sees the events of the widget, and for a ListBox those of its viewport too, before they are
// handled. Returning true ends the event here; false lets the widget have it. The comparisons of
// watched with widget_ keep the viewport's events from counting as the control's own.
bool Control::eventFilter(QObject* watched, QEvent* event) {
    if (!form_) return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        if (watched == widget_) {
            // The marker stands only while the form runs the GotFocus handlers, which is how
            // SelectAll, called from one of them, knows that a press is still to come. The widget
            // is tested afterwards because a handler may have moved the focus or removed the
            // control.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            FocusedByMouse() = reason == Qt::MouseFocusReason ? this : nullptr;
            form_->ControlFocusIn(this, reason);
            FocusedByMouse() = nullptr;
            // A GotFocus that sent the focus on: the box's own focus-in would start a caret
            // blinking in a box that no longer has the focus.
            if (widget_ && !widget_->hasFocus()) return true;
        }
        break;
    case QEvent::FocusOut:
        if (watched == widget_) {
            // The press that may keep the selection is the one that gave the focus. Once the focus
            // has gone, the next press gives it afresh and must be judged anew.
            if (KeepsSelectionOnPress() == this) KeepsSelectionOnPress() = nullptr;
            form_->ControlFocusOut(this, static_cast<QFocusEvent*>(event)->reason());
        }
        break;
    case QEvent::KeyPress:
        // Only the widget the key was aimed at dispatches it; its parents see it again when it
        // is passed up, and must not run the handlers twice.
        if (watched == KeyTarget(*widget_)) {
            // A window the keys come to is the active one, so that focus changes fire their events.
            if (QApplication::activeWindow() != widget_->window())
                QApplication::setActiveWindow(widget_->window());
            // True means the form's key rules used the key up, so the widget does not type it or
            // act on it.
            if (form_->HandleKey(this, static_cast<QKeyEvent*>(event))) return true;
        }
        break;
    case QEvent::KeyRelease:
        if (watched == KeyTarget(*widget_) && events_->KeyUp) {
            auto* k = static_cast<QKeyEvent*>(event);
            int code = KeyCodeOf(*k);
            // A key without a code has nothing to tell the handler and goes straight to the
            // widget. A handler that sets the code to 0 swallows the release.
            if (code != 0) {
                events_->KeyUp(index_, code, ShiftOf(*k));
                if (code == 0) return true;
            }
        }
        break;
    case QEvent::Shortcut:
        // A caption's accelerator: focus first and a click only when the focus stayed, as the
        // form does for an Alt chord (Qt's own would click after the box refused its entry).
        if (watched == widget_) {
            // Returning true keeps Qt from clicking the button a second time. Shortcuts of widgets
            // that are not buttons go on to Qt. An ambiguous event means that several widgets
            // share the same accelerator, and the form is told so.
            if (auto* b = qobject_cast<QAbstractButton*>(widget_.data())) {
                form_->PressAccelerator(*b, static_cast<QShortcutEvent*>(event)->isAmbiguous());
                return true;
            }
        }
        break;
    case QEvent::MouseButtonPress: {
        form_->ForgetRestOfKey();
        auto* m = static_cast<QMouseEvent*>(event);
        // A window left inactive (a message box closed with no window manager to hand the
        // activation back) is the active one from the press on, as the window system makes it
        // soon after: the focus the press moved changes now, with its LostFocus, and the click
        // below is the user's instead of lost.
        if (QWidget* window = widget_->window(); QApplication::activeWindow() != window)
            QApplication::setActiveWindow(window);
        // The focus moved to a clicked button before it saw the press; when a LostFocus handler
        // sent the focus back (a refused entry), the click does not happen.
        if (qobject_cast<QAbstractButton*>(widget_) && widget_->focusPolicy() != Qt::NoFocus &&
            !widget_->hasFocus())
            return true;
        // A button other than the right or the middle one counts as the left. The position is
        // relative to the widget that received the press, for a ListBox its viewport, and is
        // handed over in twips.
        if (events_->MouseDown) {
            int button = m->button() == Qt::RightButton    ? vbRightButton
                         : m->button() == Qt::MiddleButton ? vbMiddleButton
                                                           : vbLeftButton;
            // The mask is a sum of bits, so Shift and Ctrl held together give vbShiftMask |
            // vbCtrlMask.
            int shift = 0;
            if (m->modifiers() & Qt::ShiftModifier) shift |= vbShiftMask;
            if (m->modifiers() & Qt::ControlModifier) shift |= vbCtrlMask;
            if (m->modifiers() & Qt::AltModifier) shift |= vbAltMask;
            QPoint pos = m->position().toPoint();
            events_->MouseDown(index_, button, shift, ToTwips(pos.x()), ToTwips(pos.y()));
        }
        // Only the press that gave the focus keeps the selection; any later one is a click of its own.
        if (watched == widget_ && KeepsSelectionOnPress() != nullptr) {
            const bool giving = KeepsSelectionOnPress() == this;
            KeepsSelectionOnPress() = nullptr;
            if (giving && m->button() == Qt::LeftButton) return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        // ListBox and FileListBox fire DblClick from itemDoubleClicked. Firing it here too would
        // run the handler twice, and would also count a double click on the empty space below the
        // items.
        if (!qobject_cast<QListWidget*>(widget_)) Fire(&Events::DblClick);
        break;
    default: break;
    }
    return false;
}

// False as well while the parent, such as a frame, is disabled, since Qt passes that state on to
// the children.
bool Control::Enabled() const { return widget_ && widget_->isEnabled(); }
void Control::SetEnabled(bool enabled) { widget_->setEnabled(enabled); }
// Asks for the widget's own hidden flag rather than for being on screen, so a control on a form
// not shown yet counts as visible unless it was hidden itself.
bool Control::Visible() const { return widget_ && !widget_->isHidden(); }
void Control::SetVisible(bool visible) { widget_->setVisible(visible); }
// The reason is not a mouse focus, so a SelectAll in the GotFocus that follows does not mark a
// press to be withheld.
void Control::SetFocus() { widget_->setFocus(Qt::OtherFocusReason); }
bool Control::HasFocus() const { return widget_ && widget_->hasFocus(); }
std::string Control::ToolTipText() const { return ToAnsi(widget_->toolTip()); }
void Control::SetToolTipText(std::string_view text) { widget_->setToolTip(FromAnsi(text)); }
// Tab stops are kept as Qt's focus policy: StrongFocus takes Tab and clicks, ClickFocus leaves the
// control reachable with the mouse only.
bool Control::TabStop() const { return widget_->focusPolicy() == Qt::StrongFocus; }
void Control::SetTabStop(bool tabStop) { widget_->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus); }

void MoveOnEnter(int& KeyAscii, Control* next) {
    // Enter is used up by setting KeyAscii to 0, and only when there is a control to go to. Other
    // keys, and Enter without a next control, stay for whoever handles them next.
    if (KeyAscii != vbKeyReturn || !next) return;
    KeyAscii = 0;
    next->SetFocus();
}

void Control::Move(int left, int top, int width, int height) {
    // Starting from the present rectangle lets a negative width or height mean that this size
    // stays as it is.
    QRect r = widget_->geometry();
    r.moveTo(ToPixels(left), ToPixels(top));
    if (width >= 0) r.setWidth(ToPixels(width));
    if (height >= 0) r.setHeight(ToPixels(height));
    widget_->setGeometry(r);
    // The twips are kept exactly as given, so that Left, Top, Width and Height return what was set
    // and not a value rounded to whole pixels. A size left unchanged is computed from its pixels
    // instead.
    movedTwips_[0] = left;
    movedTwips_[1] = top;
    movedTwips_[2] = width >= 0 ? width : ToTwips(r.width());
    movedTwips_[3] = height >= 0 ? height : ToTwips(r.height());
    // Read back from the widget instead of taken from r, because its minimum or maximum size may
    // have altered the rectangle. The getters compare against this one.
    movedPixels_ = widget_->geometry();
}
// The stored twips count only while the widget is where Move put it. When a layout or anything
// else has moved or resized it, the rectangles differ and all four getters compute from the
// pixels.
int Control::Left() const { return widget_->geometry() == movedPixels_ ? movedTwips_[0] : ToTwips(widget_->x()); }
int Control::Top() const { return widget_->geometry() == movedPixels_ ? movedTwips_[1] : ToTwips(widget_->y()); }
int Control::Width() const {
    return widget_->geometry() == movedPixels_ ? movedTwips_[2] : ToTwips(widget_->width());
}
int Control::Height() const {
    return widget_->geometry() == movedPixels_ ? movedTwips_[3] : ToTwips(widget_->height());
}

void Control::SetBackColor(std::uint32_t bgr) {
    // Three roles, because widgets paint their ground from different ones: text boxes and lists
    // from Base, plain widgets from Window and buttons from Button. SetForeColor does the same for
    // the three text roles.
    QPalette p = widget_->palette();
    p.setColor(QPalette::Base, VbColor(bgr));
    p.setColor(QPalette::Window, VbColor(bgr));
    p.setColor(QPalette::Button, VbColor(bgr));
    widget_->setPalette(p);
    // A widget that paints no ground of its own would show its parent through and ignore the
    // colour; filling is switched on for the controls that ask for it.
    if (FillsBackground()) widget_->setAutoFillBackground(true);
}

void Control::SetForeColor(std::uint32_t bgr) {
    QPalette p = widget_->palette();
    p.setColor(QPalette::Text, VbColor(bgr));
    p.setColor(QPalette::WindowText, VbColor(bgr));
    p.setColor(QPalette::ButtonText, VbColor(bgr));
    widget_->setPalette(p);
}

void Control::SetFontName(std::string_view name) {
    // The present font is copied and one property changed, so that name, size and weight can be
    // set in any order without undoing one another. The next two setters work the same way.
    QFont f = widget_->font();
    f.setFamily(FromAnsi(name));
    widget_->setFont(f);
}

void Control::SetFontSize(double points) {
    QFont f = widget_->font();
    f.setPointSizeF(points);
    widget_->setFont(f);
}

void Control::SetFontBold(bool bold) {
    QFont f = widget_->font();
    f.setBold(bold);
    widget_->setFont(f);
}

// ---------------------------------------------------------------------------------------------

TextBox::TextBox(Form& form, QWidget* parent, int index, std::shared_ptr<Events> events, bool multiLine)
    : Control(form,
              multiLine ? static_cast<QWidget*>(new QPlainTextEdit(ParentOf(form, parent)))
                        : static_cast<QWidget*>(new QLineEdit(ParentOf(form, parent))),
              index, std::move(events)) {
    // A box works with one of two widgets: memo_ for many lines, edit_ for a single one. The other
    // methods test edit_ to tell which. Both signals come for typed text and for text set by the
    // program, so SetText fires Change as well when the text differs.
    if (multiLine) {
        memo_ = static_cast<QPlainTextEdit*>(widget());
        // Tab moves on to the next control, as in a single-line box, instead of being typed into
        // the text.
        memo_->setTabChangesFocus(true);
        QObject::connect(memo_, &QPlainTextEdit::textChanged, this, [this] { Fire(&Events::Change); });
    } else {
        edit_ = static_cast<QLineEdit*>(widget());
        QObject::connect(edit_, &QLineEdit::textChanged, this, [this] { Fire(&Events::Change); });
    }
}

std::string TextBox::Text() const {
    if (edit_) return ToAnsi(edit_->text());
    // Each line break counts as two bytes in the result but as one position in the widget:
    // "a\r\nb" is 4 bytes long and has 3 positions. SelStart and SelLength of a multi-line box
    // count the widget's positions.
    QString s = memo_->toPlainText();
    s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return ToAnsi(s);
}

void TextBox::SetText(std::string_view text) {
    if (edit_) {
        // Cut before the conversion: in a Windows-1252 string a byte is a character, so the limit
        // cannot split one. With a limit of 3 "abcd" becomes "abc"; a limit of 0 cuts nothing.
        QString s = FromAnsi(maxLength_ > 0 ? text.substr(0, std::min<size_t>(text.size(), size_t(maxLength_))) : text);
        if (s != edit_->text()) edit_->setText(s);
        return;
    }
    QString s = MemoToQt(text);
    // Setting an equal text again would fire Change and send the caret back to the start.
    if (s != memo_->toPlainText()) memo_->setPlainText(s);
}

void TextBox::SetMaxLength(int length) {
    maxLength_ = length;
    // A length of 0 or less lifts the limit by going back to QLineEdit's own default of 32767
    // characters.
    if (edit_) edit_->setMaxLength(length > 0 ? length : 32767);
}

void TextBox::SetPasswordChar(char c) {
    // The character only switches the masking on or off; the sign shown in place of the text is
    // Qt's.
    if (edit_) edit_->setEchoMode(c ? QLineEdit::Password : QLineEdit::Normal);
}

bool TextBox::Locked() const { return edit_ ? edit_->isReadOnly() : memo_->isReadOnly(); }
void TextBox::SetLocked(bool locked) {
    if (edit_)
        edit_->setReadOnly(locked);
    else
        memo_->setReadOnly(locked);
}

int TextBox::SelStart() const {
    // With a selection the caret may stand at either end, so the start of the selection is asked
    // for. Without one selectionStart gives -1, and the caret's position is the answer.
    if (edit_) return edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
    return memo_->textCursor().selectionStart();
}

void TextBox::SetSelStart(int start) {
    if (edit_) {
        // Placing the caret drops any selection, in both kinds of box. A caller therefore sets the
        // start first and the length after it, as SelectAll does.
        edit_->setCursorPosition(start);
    } else {
        QTextCursor c = memo_->textCursor();
        c.setPosition(start);
        memo_->setTextCursor(c);
    }
}

int TextBox::SelLength() const {
    if (edit_) return static_cast<int>(edit_->selectedText().size());
    QTextCursor c = memo_->textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void TextBox::SelectAll() {
    SetSelStart(0);
    // For a multi-line box the byte count exceeds the number of positions by one for each line
    // break. That does no harm, as the selection stops at the end of the text.
    SetSelLength(static_cast<int>(Text().size()));
    if (FocusedByMouse() == this) KeepsSelectionOnPress() = this;
}

void TextBox::SetSelLength(int length) {
    if (edit_) {
        // The selection is laid anew from its present start, so a second call replaces the length
        // rather than adding to it.
        edit_->setSelection(SelStart(), length);
    } else {
        QTextCursor c = memo_->textCursor();
        // The cursor is first collapsed to the start of the selection. Moving on with KeepAnchor
        // then selects exactly length characters, or fewer at the end of the text.
        c.setPosition(c.selectionStart());
        c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, length);
        memo_->setTextCursor(c);
    }
}

std::string TextBox::SelText() const {
    return ToAnsi(edit_ ? edit_->selectedText() : memo_->textCursor().selectedText());
}

void TextBox::SetAlignment(int alignment) {
    // 1 is right, 2 is centred and any other value is left. The vertical part is given along with
    // it because setAlignment replaces both directions.
    Qt::Alignment a = alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    if (edit_) edit_->setAlignment(a | Qt::AlignVCenter);
}

void TextBox::InsertTyped(char c) {
    // Qt's read-only state stops the user's typing but not an insertion made by the program, so a
    // locked box is turned away here. The inserted character replaces a selection, as typing
    // would.
    if (Locked()) return;
    const QString s = FromAnsi(std::string_view(&c, 1));
    if (edit_)
        edit_->insert(s);
    else
        memo_->insertPlainText(s);
}

// ---------------------------------------------------------------------------------------------

CommandButton::CommandButton(Form& form, QWidget* parent, int index, std::shared_ptr<Events> events)
    : Control(form, new QPushButton(ParentOf(form, parent)), index, std::move(events)),
      button_(static_cast<QPushButton*>(widget())) {
    // Enter is dispatched by the form's key rules, never by the dialog's auto-default.
    button_->setAutoDefault(false);
    // The button takes the focus on a click as well as on Tab. The press handling in eventFilter
    // relies on this when it drops the click of a button that did not get the focus.
    button_->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(button_, &QPushButton::clicked, this, [this] { Fire(&Events::Click); });
}

std::string CommandButton::Caption() const { return ToAnsi(button_->text()); }
void CommandButton::SetCaption(std::string_view caption) { button_->setText(CaptionToQt(caption)); }

void CommandButton::SetDefault(bool isDefault) {
    // The flag is kept beside Qt's own setting, and autoDefault is again held off so that Enter
    // stays with the form's key rules.
    default_ = isDefault;
    button_->setDefault(isDefault);
    button_->setAutoDefault(false);
}

// QPushButton has no matching property, so the flag is only recorded here.
void CommandButton::SetCancel(bool isCancel) { cancel_ = isCancel; }

// Setting true counts as a press: the Click handler runs directly, without a click of the Qt
// button. False does nothing.
void CommandButton::SetValue(bool value) {
    if (value) Fire(&Events::Click);
}

// ---------------------------------------------------------------------------------------------

Label::Label(Form& form, QWidget* parent, int index, std::shared_ptr<Events> events)
    : Control(form, new LabelWidget(ParentOf(form, parent)), index, std::move(events)),
      label_(static_cast<QLabel*>(widget())) {
    // A caption holding markup such as "<b>" is shown as written; by default QLabel would guess
    // the format and could render it.
    label_->setTextFormat(Qt::PlainText);
}

void Label::SetCaption(std::string_view caption) {
    // The caption is kept as it was given, since the shown text loses its carriage returns and
    // doubled ampersands below.
    caption_ = std::string(caption);
    QString s = FromAnsi(caption);
    // The pair goes first: "A\r\nB" becomes "A\nB", whereas replacing single carriage returns
    // first would give "A\n\nB", an empty line too many.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QChar('\r'), QChar('\n'));
    // A label shows "&&" as one ampersand, as the forms were written for.
    s.replace(QStringLiteral("&&"), QStringLiteral("&"));
    label_->setText(s);
}

void Label::SetAlignment(int alignment) {
    // The top is named each time because setAlignment replaces both directions and a label
    // otherwise centres its text vertically.
    label_->setAlignment((alignment == 1   ? Qt::AlignRight
                          : alignment == 2 ? Qt::AlignHCenter
                                           : Qt::AlignLeft) |
                         Qt::AlignTop);
}

void Label::SetWordWrap(bool wrap) { label_->setWordWrap(wrap); }

// ---------------------------------------------------------------------------------------------

CheckBox::CheckBox(Form& form, QWidget* parent, int index, std::shared_ptr<Events> events)
    : Control(form, new QCheckBox(ParentOf(form, parent)), index, std::move(events)),
      box_(static_cast<QCheckBox*>(widget())) {
    // stateChanged comes for a user's click and for SetValue alike, but only when the state
    // changes. Setting the value the box already has fires no Click.
    QObject::connect(box_, &QCheckBox::stateChanged, this, [this] { Fire(&Events::Click); });
}

std::string CheckBox::Caption() const { return ToAnsi(box_->text()); }
void CheckBox::SetCaption(std::string_view caption) { box_->setText(CaptionToQt(caption)); }

int CheckBox::Value() const {
    switch (box_->checkState()) {
    case Qt::Checked: return vbChecked;
    case Qt::PartiallyChecked: return vbGrayed;
    default: return vbUnchecked;
    }
}

double CharacterWidth(const Control& control) {
    // The advance of 80 letters divided by 80 spreads any rounding of the total over the whole
    // run: 720 pixels give 9.0 for each character. The font is the control's own, so a changed
    // font gives a new width.
    const QFontMetricsF metrics(control.widget()->font());
    return metrics.horizontalAdvance(QString(80, QLatin1Char('M'))) / 80.0;
}

bool Ticked(const CheckBox& box) {
    // A grayed box does not count as ticked.
    return box.Value() == vbChecked;
}

void CheckBox::SetValue(int value) {
    // The three-state mode stays on once a grayed value was set, so the user's later clicks can
    // reach the grayed state too. A value that is neither checked nor grayed clears the box.
    if (value == vbGrayed) box_->setTristate(true);
    box_->setCheckState(value == vbChecked ? Qt::Checked : value == vbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
}

// ---------------------------------------------------------------------------------------------

OptionButton::OptionButton(Form& form, QWidget* parent, int index, std::shared_ptr<Events> events)
    : Control(form, new QRadioButton(ParentOf(form, parent)), index, std::move(events)),
      button_(static_cast<QRadioButton*>(widget())) {
    // When the choice in a group moves from one button to another, both send toggled. Only the one
    // going on fires Click, so one choice makes one event.
    QObject::connect(button_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Fire(&Events::Click);
    });
}

std::string OptionButton::Caption() const { return ToAnsi(button_->text()); }
void OptionButton::SetCaption(std::string_view caption) { button_->setText(CaptionToQt(caption)); }
bool OptionButton::Value() const { return button_->isChecked(); }
void OptionButton::SetValue(bool value) {
    // A group may be left with no button set; Qt keeps an exclusive button checked otherwise.
    if (!value && button_->isChecked() && button_->autoExclusive()) {
        // With exclusivity off Qt accepts a group without a checked button, and switching it on
        // again checks none. The button going off fires no Click.
        button_->setAutoExclusive(false);
        button_->setChecked(false);
        button_->setAutoExclusive(true);
        return;
    }
    button_->setChecked(value);
}

// ---------------------------------------------------------------------------------------------

ListBox::ListBox(Form& form, QWidget* parent, int index, std::shared_ptr<Events> events)
    : Control(form, new QuietListWidget(ParentOf(form, parent)), index, std::move(events)),
      list_(static_cast<QListWidget*>(widget())) {
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Mouse events of an item view arrive at its viewport, not at the list widget itself, so
    // without this the MouseDown handler would not hear of them.
    Watch(list_->viewport());
    // Filling and emptying the list can move the current row without any choice by the user.
    // filling_ is set around these changes to keep Click quiet.
    QObject::connect(list_, &QListWidget::currentRowChanged, this, [this] {
        if (!filling_) Fire(&Events::Click);
    });
    QObject::connect(list_, &QListWidget::itemDoubleClicked, this, [this] { Fire(&Events::DblClick); });
    // The signal comes for a tick by the user and for one by SetSelected alike. On() gives the
    // handlers, and ItemCheck gets the control's index and the row of the item.
    QObject::connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (filling_ || style_ != Checkbox || !On().ItemCheck) return;
        On().ItemCheck(Index(), list_->row(item));
    });
}

// The check box is given to an item when AddItem makes it, so the style has to be set before the
// list is filled.
void ListBox::SetStyle(Style style) { style_ = style; }

void ListBox::SetMultiSelect(MultiSelectMode mode) {
    list_->setSelectionMode(mode == Simple     ? QAbstractItemView::MultiSelection
                            : mode == Extended ? QAbstractItemView::ExtendedSelection
                                               : QAbstractItemView::SingleSelection);
}

void ListBox::AddItem(std::string_view item, int index) {
    QString text = FromAnsi(item);
    // A negative index appends and one beyond the end is cut back to the end. A given index also
    // takes precedence over sorting.
    int row = index < 0 ? list_->count() : std::min(index, list_->count());
    if (sorted_ && index < 0) {
        // After the last entry that is not greater: a binary search, as sort buffers of a few
        // thousand entries are filled one entry at a time.
        int low = 0, high = list_->count();
        while (low < high) {
            const int mid = (low + high) / 2;
            if (text::CompareListOrder(ToAnsi(list_->item(mid)->text()), item) <= 0)
                low = mid + 1;
            else
                high = mid;
        }
        row = low;
    }
    filling_ = true;
    auto* it = new QListWidgetItem(text);
    if (style_ == Checkbox) {
        // Flags and tick are set before the item belongs to the list, so they cause no
        // itemChanged.
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    list_->insertItem(row, it);
    filling_ = false;
}

void ListBox::RemoveItem(int index) {
    if (index < 0 || index >= list_->count()) return;
    filling_ = true;
    // takeItem hands the item over to the caller, who has to delete it. A row outside the list was
    // turned away above.
    delete list_->takeItem(index);
    filling_ = false;
}

void ListBox::Clear() {
    filling_ = true;
    list_->clear();
    filling_ = false;
}

std::string ListBox::List(int index) const {
    // item gives null for a row outside the list, which reads as an empty text here. The other
    // methods taking a row make the same test, and the setters among them then do nothing.
    auto* it = list_->item(index);
    return it ? ToAnsi(it->text()) : std::string();
}

void ListBox::SetList(int index, std::string_view item) {
    if (auto* it = list_->item(index)) it->setText(FromAnsi(item));
}

int ListBox::ListCount() const { return list_->count(); }
int ListBox::ListIndex() const { return list_->currentRow(); }

void ListBox::SetListIndex(int index) {
    // A row outside the list means no choice: the current row and the selection both go. Click
    // fires on either path when the current row changes, also when it changes to none.
    if (index < 0 || index >= list_->count()) {
        list_->setCurrentRow(-1);
        list_->clearSelection();
        return;
    }
    list_->setCurrentRow(index);
}

long ListBox::ItemData(int index) const {
    auto* it = list_->item(index);
    // The number is stored with the item itself, so it moves along when rows are inserted or
    // removed. An item that was never given one reads as 0.
    return it ? it->data(Qt::UserRole).toLongLong() : 0;
}

void ListBox::SetItemData(int index, long data) {
    if (auto* it = list_->item(index)) it->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(data));
}

bool ListBox::Selected(int index) const {
    auto* it = list_->item(index);
    if (!it) return false;
    // In the check box style the tick is what counts, not the highlighted row. SetSelected and
    // SelCount follow the same rule.
    return style_ == Checkbox ? it->checkState() == Qt::Checked : it->isSelected();
}

void ListBox::SetSelected(int index, bool selected) {
    auto* it = list_->item(index);
    if (!it) return;
    if (style_ == Checkbox)
        it->setCheckState(selected ? Qt::Checked : Qt::Unchecked);
    else
        it->setSelected(selected);
}

int ListBox::SelCount() const {
    int n = 0;
    for (int i = 0; i < list_->count(); ++i) n += Selected(i) ? 1 : 0;
    return n;
}

int ListBox::TopIndex() const {
    // The item under a point just inside the top left corner is the first one in view. An empty
    // list has none there and gives 0.
    QListWidgetItem* it = list_->itemAt(2, 2);
    return it ? list_->row(it) : 0;
}

void ListBox::SetTopIndex(int index) {
    if (auto* it = list_->item(index)) list_->scrollToItem(it, QAbstractItemView::PositionAtTop);
}

std::string ListBox::Text() const {
    auto* it = list_->currentItem();
    return it ? ToAnsi(it->text()) : std::string();
}

// ---------------------------------------------------------------------------------------------

ComboBox::ComboBox(Form& form, QWidget* parent, int index, std::shared_ptr<Events> events)
    : Control(form, new QComboBox(ParentOf(form, parent)), index, std::move(events)),
      combo_(static_cast<QComboBox*>(widget())) {
    // A combo starts out as one that can be typed into. NoInsert keeps Enter from adding the typed
    // text to the entries.
    combo_->setEditable(true);
    combo_->setInsertPolicy(QComboBox::NoInsert);
    // Going to no item at all is not a choice and fires no Click, unlike in a ListBox.
    QObject::connect(combo_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0) Fire(&Events::Click);
    });
    // textEdited comes only for the user's typing. A text set by the program fires Change from
    // SetText itself, so the two do not add up.
    QObject::connect(combo_->lineEdit(), &QLineEdit::textEdited, this, [this] { Fire(&Events::Change); });
}

void ComboBox::SetStyle(Style style) {
    combo_->setEditable(style == DropDownCombo);
    if (style == DropDownCombo) {
        combo_->setInsertPolicy(QComboBox::NoInsert);
        QObject::connect(combo_->lineEdit(), &QLineEdit::textEdited, this, [this] { Fire(&Events::Change); });
    }
}

void ComboBox::AddItem(std::string_view item, int index) {
    QString text = FromAnsi(item);
    int row = index < 0 ? combo_->count() : std::min(index, combo_->count());
    if (sorted_ && index < 0) {
        // Walks past the entries that are not greater, so that a new entry goes behind its equals,
        // as in ListBox::AddItem.
        row = 0;
        while (row < combo_->count() && text::CompareListOrder(ToAnsi(combo_->itemText(row)), item) <= 0)
            ++row;
    }
    // Adding to an empty editable combo must not pick the item (nor fire Click).
    QSignalBlocker block(combo_);
    // Both are read before the insertion, which can make the first item current and overwrite the
    // typed text.
    const QString shown = combo_->isEditable() ? combo_->currentText() : QString();
    const int current = combo_->currentIndex();
    combo_->insertItem(row, text);
    // Only a combo that had no current item needs putting back. Index -1 empties the edit field,
    // so the text is restored after it. If an item was current, Qt shifts its index along with the
    // insertion.
    if (current < 0) {
        combo_->setCurrentIndex(-1);
        if (combo_->isEditable()) combo_->setEditText(shown);
    }
}

void ComboBox::RemoveItem(int index) { combo_->removeItem(index); }

void ComboBox::Clear() {
    // Emptying the combo changes the current index, and its signal is held back.
    QSignalBlocker block(combo_);
    combo_->clear();
}

std::string ComboBox::List(int index) const {
    return index >= 0 && index < combo_->count() ? ToAnsi(combo_->itemText(index)) : std::string();
}
int ComboBox::ListCount() const { return combo_->count(); }
int ComboBox::ListIndex() const { return combo_->currentIndex(); }
// An index past the last entry chooses nothing. A change to another item fires Click through
// currentIndexChanged.
void ComboBox::SetListIndex(int index) { combo_->setCurrentIndex(index < combo_->count() ? index : -1); }

long ComboBox::ItemData(int index) const { return combo_->itemData(index).toLongLong(); }
void ComboBox::SetItemData(int index, long data) {
    combo_->setItemData(index, QVariant::fromValue<qlonglong>(data));
}

std::string ComboBox::Text() const { return ToAnsi(combo_->currentText()); }

void ComboBox::SetText(std::string_view text) {
    QString s = FromAnsi(text);
    if (combo_->isEditable()) {
        if (s == combo_->currentText()) return;
        {
            QSignalBlocker block(combo_);
            // An exact match becomes the current item, so that ListIndex agrees with the text;
            // otherwise findText gives -1 and there is none. The text is written after the index
            // because changing the index overwrites it. With the signals blocked no Click comes of
            // this, only the one Change below.
            combo_->setCurrentIndex(combo_->findText(s, Qt::MatchExactly));
            combo_->setEditText(s);
            // A long text shows from its start, not scrolled to its trailing blanks.
            if (combo_->lineEdit()) combo_->lineEdit()->setCursorPosition(0);
        }
        Fire(&Events::Change);
    } else {
        // A combo that cannot be typed into takes only a text among its entries and ignores
        // others. Here the choice fires Click and not Change.
        int i = combo_->findText(s, Qt::MatchExactly);
        if (i >= 0) combo_->setCurrentIndex(i);
    }
}

// ---------------------------------------------------------------------------------------------

Frame::Frame(Form& form, QWidget* parent, int index, std::shared_ptr<Events> events)
    : Control(form, new QGroupBox(ParentOf(form, parent)), index, std::move(events)),
      box_(static_cast<QGroupBox*>(widget())) {}

std::string Frame::Caption() const { return ToAnsi(box_->title()); }
void Frame::SetCaption(std::string_view caption) { box_->setTitle(CaptionToQt(caption)); }

// ---------------------------------------------------------------------------------------------

Line::Line(Form& form, QWidget* parent, int index, std::shared_ptr<Events> events)
    : Control(form, new LineWidget(ParentOf(form, parent)), index, std::move(events)) {
    widget()->setFocusPolicy(Qt::NoFocus);
}

void Line::SetPoints(int x1, int y1, int x2, int y2) {
    auto* w = static_cast<LineWidget*>(widget());
    int left = std::min(x1, x2), top = std::min(y1, y2);
    int width = std::abs(x2 - x1), height = std::abs(y2 - y1);
    // The product is positive when both differences have the same sign: (0,0) to (100,50) gives
    // 5000 and falls, (0,50) to (100,0) gives -5000 and rises. Swapping the end points changes
    // nothing. Level and upright lines give 0 and count as falling.
    w->falling = (x2 - x1) * (y2 - y1) >= 0;
    // One pixel is added because both end points belong to the line, so a level line has a box one
    // pixel high and not an empty one.
    w->setGeometry(ToPixels(left), ToPixels(top), std::max(1, ToPixels(width) + 1), std::max(1, ToPixels(height) + 1));
    w->update();
}

void Line::SetBorderColor(std::uint32_t bgr) {
    auto* w = static_cast<LineWidget*>(widget());
    w->color = VbColor(bgr);
    w->update();
}

void Line::SetBorderWidth(int pixels) {
    auto* w = static_cast<LineWidget*>(widget());
    // A width of 0 or less is drawn as one pixel.
    w->width = std::max(1, pixels);
    w->update();
}

// ---------------------------------------------------------------------------------------------

Image::Image(Form& form, QWidget* parent, int index, std::shared_ptr<Events> events)
    : Control(form, new QLabel(ParentOf(form, parent)), index, std::move(events)),
      label_(static_cast<QLabel*>(widget())) {
    label_->setFocusPolicy(Qt::NoFocus);
}

bool Image::LoadPicture(const std::string& path) {
    QImage image;
    // A picture that cannot be loaded also removes the one shown before, so HasPicture is false
    // after a failure.
    if (path.empty() || !image.load(FromAnsi(path))) {
        label_->clear();
        return false;
    }
    SetPicture(image);
    return true;
}

void Image::SetPicture(const QImage& image) { label_->setPixmap(QPixmap::fromImage(image)); }
// The picture is stretched to the label's size in both directions, without keeping its
// proportions.
void Image::SetStretch(bool stretch) { label_->setScaledContents(stretch); }
bool Image::HasPicture() const { return !label_->pixmap().isNull(); }

// ---------------------------------------------------------------------------------------------

PictureBox::PictureBox(Form& form, QWidget* parent, int index, std::shared_ptr<Events> events)
    : Control(form, new SurfaceWidget(ParentOf(form, parent)), index, std::move(events)) {
    widget()->setFocusPolicy(Qt::NoFocus);
}

void PictureBox::SetImage(const QImage& image) {
    auto* w = static_cast<SurfaceWidget*>(widget());
    w->image = image;
    // The minimum size keeps a layout from making the box smaller than its image. The null image
    // from Cls has size 0 by 0 and lifts that limit again.
    w->setMinimumSize(image.size());
    w->update();
}

const QImage& PictureBox::image() const { return static_cast<SurfaceWidget*>(widget())->image; }

void PictureBox::Cls() { SetImage(QImage()); }

// ---------------------------------------------------------------------------------------------

VScrollBar::VScrollBar(Form& form, QWidget* parent, int index, std::shared_ptr<Events> events)
    : Control(form, new QScrollBar(Qt::Vertical, ParentOf(form, parent)), index, std::move(events)),
      bar_(static_cast<QScrollBar*>(widget())) {
    bar_->setRange(0, 32767);
    // Change fires for the user's scrolling and for SetValue, and also when SetRange pushes the
    // value back inside new limits.
    QObject::connect(bar_, &QScrollBar::valueChanged, this, [this] { Fire(&Events::Change); });
}

int VScrollBar::Min() const { return bar_->minimum(); }
int VScrollBar::Max() const { return bar_->maximum(); }
void VScrollBar::SetRange(int min, int max) { bar_->setRange(min, max); }
int VScrollBar::Value() const { return bar_->value(); }
void VScrollBar::SetValue(int value) { bar_->setValue(value); }
void VScrollBar::SetSmallChange(int step) { bar_->setSingleStep(step); }
void VScrollBar::SetLargeChange(int step) { bar_->setPageStep(step); }

// ---------------------------------------------------------------------------------------------

Timer::Timer(Form& form, QWidget* parent, int index, std::shared_ptr<Events> events)
    : Control(form, new QWidget(ParentOf(form, parent)), index, std::move(events)), timer_(new QTimer(widget())) {
    // The hidden widget only gives the timer a place on the form, like the other controls. It is
    // also the parent of the QTimer, which is deleted along with it.
    widget()->hide();
    widget()->setFocusPolicy(Qt::NoFocus);
    QObject::connect(timer_, &QTimer::timeout, this, [this] { Fire(&Events::Timer); });
}

int Timer::Interval() const { return timer_->interval(); }
void Timer::SetInterval(int milliseconds) {
    timer_->setInterval(milliseconds);
    // An interval of 0 means stopped. Qt would otherwise fire at every pass of the event loop.
    if (milliseconds == 0) timer_->stop();
}
bool Timer::TimerEnabled() const { return timer_->isActive(); }
void Timer::SetTimerEnabled(bool enabled) {
    // Without an interval the timer stays stopped, and a later SetInterval does not start it. The
    // interval therefore has to be set before the timer is enabled.
    if (enabled && timer_->interval() > 0)
        timer_->start();
    else
        timer_->stop();
}

// ---------------------------------------------------------------------------------------------

DriveListBox::DriveListBox(Form& form, QWidget* parent, int index, std::shared_ptr<Events> events)
    : Control(form, new QComboBox(ParentOf(form, parent)), index, std::move(events)),
      combo_(static_cast<QComboBox*>(widget())) {
    // The root is the single entry and becomes current at once, so Drive gives "/".
    combo_->addItem(QStringLiteral("/"));
}

std::string DriveListBox::Drive() const { return ToAnsi(combo_->currentText()); }

// ---------------------------------------------------------------------------------------------

DirListBox::DirListBox(Form& form, QWidget* parent, int index, std::shared_ptr<Events> events)
    : Control(form, new QListWidget(ParentOf(form, parent)), index, std::move(events)),
      list_(static_cast<QListWidget*>(widget())) {
    // Each entry carries its full path, the one for the parent folder too, so both are entered
    // alike. The path is copied out of the item before SetPath refills the list and deletes that
    // item.
    QObject::connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        SetPath(ToAnsi(item->data(Qt::UserRole).toString()));
    });
    QObject::connect(list_, &QListWidget::currentRowChanged, this, [this] { Fire(&Events::Click); });
    SetPath(ToAnsi(QDir::currentPath()));
}

void DirListBox::SetPath(std::string_view path) {
    // Equal folders must compare equal: "/data/x/.." is cleaned to "/data". Setting the folder
    // already shown neither reads it again nor fires Change.
    QString clean = QDir::cleanPath(FromAnsi(path));
    std::string p = ToAnsi(clean);
    if (p == path_) return;
    // Stored before Fill, which reads it, and before Change, whose handler may ask for it.
    path_ = p;
    Fill();
    Fire(&Events::Change);
}

void DirListBox::Fill() {
    // Emptying and filling move the current row, which would fire Click.
    QSignalBlocker block(list_);
    list_->clear();
    QDir dir(FromAnsi(path_));
    QDir up(dir);
    // At the root there is no way up and no ".." entry. Elsewhere it takes row 0, is included in
    // ListCount, and List gives the parent folder's full path for it.
    if (up.cdUp() && up.absolutePath() != dir.absolutePath()) {
        auto* it = new QListWidgetItem(QStringLiteral(".."));
        it->setData(Qt::UserRole, up.absolutePath());
        list_->addItem(it);
    }
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* it = new QListWidgetItem(name);
        it->setData(Qt::UserRole, dir.absoluteFilePath(name));
        list_->addItem(it);
    }
}

int DirListBox::ListCount() const { return list_->count(); }
std::string DirListBox::List(int index) const {
    auto* it = list_->item(index);
    return it ? ToAnsi(it->data(Qt::UserRole).toString()) : std::string();
}

// ---------------------------------------------------------------------------------------------

FileListBox::FileListBox(Form& form, QWidget* parent, int index, std::shared_ptr<Events> events)
    : Control(form, new QListWidget(ParentOf(form, parent)), index, std::move(events)),
      list_(static_cast<QListWidget*>(widget())) {
    QObject::connect(list_, &QListWidget::currentRowChanged, this, [this] { Fire(&Events::Click); });
    QObject::connect(list_, &QListWidget::itemDoubleClicked, this, [this] { Fire(&Events::DblClick); });
}

void FileListBox::SetPath(std::string_view path) {
    path_ = std::string(path);
    // A new folder or a new pattern reads the files at once, so the two can be set in either
    // order.
    Refresh();
}

void FileListBox::SetPattern(std::string_view pattern) {
    pattern_ = std::string(pattern);
    Refresh();
}

void FileListBox::Refresh() {
    // Click stays quiet while the list is renewed. No row is current afterwards, so FileName is
    // empty until a file is chosen.
    QSignalBlocker block(list_);
    list_->clear();
    // Qt takes an empty path for the current folder, whose files do not belong here.
    if (path_.empty()) return;
    QStringList filters = FromAnsi(pattern_).split(QChar(';'), Qt::SkipEmptyParts);
    for (QString& f : filters) {
        f = f.trimmed();
        // Qt's "*.*" asks for a dot in the name and would leave out files without a suffix. A
        // pattern of "*.txt; *.*" becomes the filters "*.txt" and "*".
        if (f == QStringLiteral("*.*")) f = QStringLiteral("*");
    }
    QDir dir(FromAnsi(path_));
    list_->addItems(dir.entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

std::string FileListBox::FileName() const {
    auto* it = list_->currentItem();
    return it ? ToAnsi(it->text()) : std::string();
}

void FileListBox::SetFileName(std::string_view name) {
    // The name is compared as a whole without regard to case. A name not in the list leaves the
    // choice as it was; one that is found fires Click when it was not current yet.
    auto found = list_->findItems(FromAnsi(name), Qt::MatchFixedString);
    if (!found.isEmpty()) list_->setCurrentItem(found.first());
}

int FileListBox::ListCount() const { return list_->count(); }
std::string FileListBox::List(int index) const {
    auto* it = list_->item(index);
    return it ? ToAnsi(it->text()) : std::string();
}
int FileListBox::ListIndex() const { return list_->currentRow(); }
void FileListBox::SetListIndex(int index) { list_->setCurrentRow(index); }

} // namespace ui
