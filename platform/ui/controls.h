#pragma once
// The standard controls of a form, with the properties and events the screens use.
//
// Every control belongs to a form and may sit in a control array (Text1(3), Command1(0)); the
// array's elements share one set of event handlers, which receive the element's Index (-1 for
// a control outside an array). Texts are Windows-1252 byte strings; positions are in twips.
// A change the program makes (Text, Value, ListIndex) fires Change/Click as a user's would.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QLabel;
class QCheckBox;
class QRadioButton;
class QListWidget;
class QComboBox;
class QGroupBox;
class QScrollBar;
class QTimer;
class QImage;

namespace ui {

class Form;

struct Events {
    std::function<void(int Index)> Click, DblClick, Change, GotFocus, LostFocus, Timer, Scroll;
    std::function<void(int Index, int& KeyCode, int Shift)> KeyDown, KeyUp;
    std::function<void(int Index, int& KeyAscii)> KeyPress;
    std::function<void(int Index, int Button, int Shift, int X, int Y)> MouseDown;
    std::function<void(int Index, int Item)> ItemCheck;
};

class Control : public QObject {
public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    ~Control() override;

    QWidget* widget() const { return widget_; }
    Form& form() const { return *form_; }
    int Index() const { return index_; }
    // The handlers; shared by all elements of a control array.
    Events& On() { return *events_; }

    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Visible() const;
    void SetVisible(bool visible);
    void SetFocus();
    bool HasFocus() const;
    std::string ToolTipText() const;
    void SetToolTipText(std::string_view text);
    bool TabStop() const;
    void SetTabStop(bool tabStop);

    // Position and size in twips within the container.
    void Move(int left, int top, int width = -1, int height = -1);
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;

    void SetBackColor(std::uint32_t bgr);
    void SetForeColor(std::uint32_t bgr);
    void SetFontName(std::string_view name);
    void SetFontSize(double points);
    void SetFontBold(bool bold);

    // Fires an event through the handlers (used by the controls and the form's key dispatch).
    void Fire(std::function<void(int)> Events::*event);

protected:
    Control(Form& form, QWidget* widget, int index, std::shared_ptr<Events> events);
    // The palette roles a colour change applies to.
    virtual bool FillsBackground() const { return false; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Watch(QWidget* w);

private:
    friend class Form;
    template <class T> friend class ControlArray;
    Form* form_;
    QPointer<QWidget> widget_;
    // The twips last given to Move, read back exactly while the widget keeps that geometry
    // (pixels hold only multiples of 15 twips).
    int movedTwips_[4] = {0, 0, 0, 0};
    QRect movedPixels_;
    int index_;
    std::shared_ptr<Events> events_;
};

// Enter in a box: moves the focus to `next` and uses the key up. Another key, or no `next`,
// leaves KeyAscii as it came.
void MoveOnEnter(int& KeyAscii, Control* next);

class TextBox : public Control {
public:
    // `multiLine` boxes hold several lines (a CR LF pair in Text is a line break).
    TextBox(Form& form, QWidget* parent = nullptr, int index = -1, std::shared_ptr<Events> events = {},
            bool multiLine = false);

    std::string Text() const;
    void SetText(std::string_view text);
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length);
    void SetPasswordChar(char c);
    bool Locked() const;
    void SetLocked(bool locked);
    int SelStart() const;
    void SetSelStart(int start);
    int SelLength() const;
    void SetSelLength(int length);
    // Selects the whole text, so that typing replaces it (what entering most boxes does).
    void SelectAll();
    std::string SelText() const;
    void SetAlignment(int alignment); // 0 left, 1 right, 2 centre
    bool MultiLine() const { return edit_ == nullptr; }

    // Types one character where the caret is, as a key press would after the handlers ran.
    void InsertTyped(char c);

protected:
    bool FillsBackground() const override { return true; }

private:
    QLineEdit* edit_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    int maxLength_ = 0;
};

class CommandButton : public Control {
public:
    CommandButton(Form& form, QWidget* parent = nullptr, int index = -1, std::shared_ptr<Events> events = {});
    std::string Caption() const;
    void SetCaption(std::string_view caption); // "&Save": S is the access key
    bool Default() const { return default_; }
    void SetDefault(bool isDefault);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool isCancel);
    // Value = True: clicks the button from the program.
    void SetValue(bool value);

private:
    QPushButton* button_;
    bool default_ = false;
    bool cancel_ = false;
};

class Label : public Control {
public:
    Label(Form& form, QWidget* parent = nullptr, int index = -1, std::shared_ptr<Events> events = {});
    std::string Caption() const { return caption_; }
    void SetCaption(std::string_view caption); // a CR (or CR LF) is a line break
    void SetAlignment(int alignment);          // 0 left, 1 right, 2 centre
    void SetWordWrap(bool wrap);

protected:
    bool FillsBackground() const override { return true; }

private:
    QLabel* label_;
    std::string caption_;
};

class CheckBox : public Control {
public:
    CheckBox(Form& form, QWidget* parent = nullptr, int index = -1, std::shared_ptr<Events> events = {});
    std::string Caption() const;
    void SetCaption(std::string_view caption);
    int Value() const; // vbUnchecked, vbChecked, vbGrayed
    void SetValue(int value);

private:
    QCheckBox* box_;
};

// The box is ticked (a greyed box is not).
bool Ticked(const CheckBox& box);

// The width of a character in the control's font: a fixed-pitch font's columns are this wide.
double CharacterWidth(const Control& control);

class OptionButton : public Control {
public:
    // Option buttons with the same parent widget form one group.
    OptionButton(Form& form, QWidget* parent = nullptr, int index = -1, std::shared_ptr<Events> events = {});
    std::string Caption() const;
    void SetCaption(std::string_view caption);
    bool Value() const;
    void SetValue(bool value);

private:
    QRadioButton* button_;
};

class ListBox : public Control {
public:
    enum Style { Standard = 0, Checkbox = 1 };
    enum MultiSelectMode { None = 0, Simple = 1, Extended = 2 };
    ListBox(Form& form, QWidget* parent = nullptr, int index = -1, std::shared_ptr<Events> events = {});

    void SetSorted(bool sorted) { sorted_ = sorted; }
    void SetStyle(Style style);
    void SetMultiSelect(MultiSelectMode mode);

    // Adds an item at `index` (-1: the end, or its sorted place in a sorted list).
    void AddItem(std::string_view item, int index = -1);
    void RemoveItem(int index);
    void Clear();
    std::string List(int index) const;
    void SetList(int index, std::string_view item);
    int ListCount() const;
    int ListIndex() const; // -1 when none
    void SetListIndex(int index);
    long ItemData(int index) const;
    void SetItemData(int index, long data);
    bool Selected(int index) const; // for a check-box list: ticked
    void SetSelected(int index, bool selected);
    int SelCount() const;
    int TopIndex() const;
    void SetTopIndex(int index);
    std::string Text() const; // the current item's text

    QListWidget* listWidget() const { return list_; }

private:
    QListWidget* list_;
    bool sorted_ = false;
    Style style_ = Standard;
    bool filling_ = false;
};

class ComboBox : public Control {
public:
    enum Style { DropDownCombo = 0, DropDownList = 2 };
    ComboBox(Form& form, QWidget* parent = nullptr, int index = -1, std::shared_ptr<Events> events = {});
    void SetStyle(Style style);
    void SetSorted(bool sorted) { sorted_ = sorted; }

    void AddItem(std::string_view item, int index = -1);
    void RemoveItem(int index);
    void Clear();
    std::string List(int index) const;
    int ListCount() const;
    int ListIndex() const;
    void SetListIndex(int index);
    long ItemData(int index) const;
    void SetItemData(int index, long data);
    std::string Text() const;
    void SetText(std::string_view text);

    QComboBox* comboWidget() const { return combo_; }

private:
    QComboBox* combo_;
    bool sorted_ = false;
    bool settingText_ = false;
};

// A captioned container; controls created with frame.widget() as parent sit inside it.
class Frame : public Control {
public:
    Frame(Form& form, QWidget* parent = nullptr, int index = -1, std::shared_ptr<Events> events = {});
    std::string Caption() const;
    void SetCaption(std::string_view caption);

private:
    QGroupBox* box_;
};

// A straight line between two points in twips of its container.
class Line : public Control {
public:
    Line(Form& form, QWidget* parent = nullptr, int index = -1, std::shared_ptr<Events> events = {});
    void SetPoints(int x1, int y1, int x2, int y2);
    void SetBorderColor(std::uint32_t bgr);
    void SetBorderWidth(int pixels);
};

class Image : public Control {
public:
    Image(Form& form, QWidget* parent = nullptr, int index = -1, std::shared_ptr<Events> events = {});
    // Loads a picture file; false when it cannot be read (the image is then empty).
    bool LoadPicture(const std::string& path);
    void SetPicture(const QImage& image);
    void SetStretch(bool stretch);
    bool HasPicture() const;

private:
    QLabel* label_;
};

// A drawing surface: shows a page image that the form draws (the document previews).
class PictureBox : public Control {
public:
    PictureBox(Form& form, QWidget* parent = nullptr, int index = -1, std::shared_ptr<Events> events = {});
    void SetImage(const QImage& image);
    const QImage& image() const;
    void Cls();

protected:
    bool FillsBackground() const override { return true; }
};

class VScrollBar : public Control {
public:
    VScrollBar(Form& form, QWidget* parent = nullptr, int index = -1, std::shared_ptr<Events> events = {});
    int Min() const;
    int Max() const;
    void SetRange(int min, int max);
    int Value() const;
    void SetValue(int value);
    void SetSmallChange(int step);
    void SetLargeChange(int step);

private:
    QScrollBar* bar_;
};

class Timer : public Control {
public:
    Timer(Form& form, QWidget* parent = nullptr, int index = -1, std::shared_ptr<Events> events = {});
    int Interval() const;
    void SetInterval(int milliseconds);
    bool TimerEnabled() const;
    void SetTimerEnabled(bool enabled);

private:
    QTimer* timer_;
};

// The drive list: this system has one file tree, so its only drive is the root.
class DriveListBox : public Control {
public:
    DriveListBox(Form& form, QWidget* parent = nullptr, int index = -1, std::shared_ptr<Events> events = {});
    std::string Drive() const;

private:
    QComboBox* combo_;
};

// The folder list: the folders of Path; double-clicking one makes it the Path (fires Change).
class DirListBox : public Control {
public:
    DirListBox(Form& form, QWidget* parent = nullptr, int index = -1, std::shared_ptr<Events> events = {});
    std::string Path() const { return path_; }
    void SetPath(std::string_view path);
    int ListCount() const;
    std::string List(int index) const;

private:
    void Fill();
    QListWidget* list_;
    std::string path_;
};

// The file list: the files of Path that match Pattern ("*.txt;*.csv").
class FileListBox : public Control {
public:
    FileListBox(Form& form, QWidget* parent = nullptr, int index = -1, std::shared_ptr<Events> events = {});
    std::string Path() const { return path_; }
    void SetPath(std::string_view path);
    void SetPattern(std::string_view pattern);
    std::string FileName() const;
    void SetFileName(std::string_view name);
    int ListCount() const;
    std::string List(int index) const;
    int ListIndex() const;
    void SetListIndex(int index);
    void Refresh();

private:
    QListWidget* list_;
    std::string path_;
    std::string pattern_ = "*.*";
};

// A control array: elements by the indices the screens use; its elements share one handler set.
template <class T> class ControlArray {
public:
    explicit ControlArray(Form& form) : form_(&form), events_(std::make_shared<Events>()) {}

    // Creates the element `index` (in `parent`, the form by default).
    template <class... Args> T& Add(int index, QWidget* parent = nullptr, Args&&... args) {
        auto c = std::make_unique<T>(*form_, parent, index, events_, std::forward<Args>(args)...);
        T& ref = *c;
        items_[index] = std::move(c);
        return ref;
    }
    T& operator()(int index) const { return *items_.at(index); }
    bool Exists(int index) const { return items_.count(index) != 0; }
    int Count() const { return static_cast<int>(items_.size()); }
    int LBound() const { return items_.empty() ? 0 : items_.begin()->first; }
    int UBound() const { return items_.empty() ? -1 : items_.rbegin()->first; }
    Events& On() { return *events_; }

    template <class F> void ForEach(F f) const {
        for (auto& [i, c] : items_) f(*c);
    }

private:
    Form* form_;
    std::shared_ptr<Events> events_;
    std::map<int, std::unique_ptr<T>> items_;
};

// Widget text helpers: the crossing between the system's byte strings and Qt's captions.
// A caption's "&" marks the access key; "&&" is a literal ampersand.
QString CaptionToQt(std::string_view caption);

} // namespace ui
