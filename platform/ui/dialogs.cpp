/*
 * Shows modal message and input boxes and turns the user's response into an answer code or a byte
 * string. Both calls interrupt typing first, fall back to the program title when given none, and
 * then hand the request to an installed hook, whose result is returned as it is. Only without a
 * hook is a Qt dialog built and run, with texts converted from the byte encoding on the way in
 * and, for input, back on the way out. The hooks and the title are process-wide state that later
 * calls read afresh.
 */
#include "dialogs.h"

#include <QApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include "form.h"
#include "load_refused.h"
#include "text_codec.h"

namespace ui {
namespace {

DialogHooks& Hooks() {
    // Being a function-local static, it is built on first use, so initialisers in other source
    // files can already reach it.
    static DialogHooks hooks;
    return hooks;
}

std::string& Title() {
    static std::string title = "corvantile";
    return title;
}

struct ButtonSpec {
    const char* text;
    int answer;
    QMessageBox::ButtonRole role;
};

// The low three bits pick the button set, and a value without a case gets a lone OK. The order
// matters: MsgBox counts its default button along this list.
std::vector<ButtonSpec> ButtonsOf(int buttons) {
    switch (buttons & 7) {
    case vbOKCancel: return {{"OK", vbOK, QMessageBox::AcceptRole}, {"Cancel", vbCancel, QMessageBox::RejectRole}};
    case vbAbortRetryIgnore:
        return {{"&Abort", vbAbort, QMessageBox::RejectRole},
                {"&Retry", vbRetry, QMessageBox::AcceptRole},
                {"&Ignore", vbIgnore, QMessageBox::AcceptRole}};
    case vbYesNoCancel:
        return {{"&Yes", vbYes, QMessageBox::YesRole},
                {"&No", vbNo, QMessageBox::NoRole},
                {"Cancel", vbCancel, QMessageBox::RejectRole}};
    case vbYesNo: return {{"&Yes", vbYes, QMessageBox::YesRole}, {"&No", vbNo, QMessageBox::NoRole}};
    case vbRetryCancel:
        return {{"&Retry", vbRetry, QMessageBox::AcceptRole}, {"Cancel", vbCancel, QMessageBox::RejectRole}};
    default: return {{"OK", vbOK, QMessageBox::AcceptRole}};
    }
}

} // namespace

void SetProgramTitle(std::string_view title) { Title() = std::string(title); }
// Returns a reference to the live title, so a caller that keeps it sees later SetProgramTitle
// changes.
const std::string& ProgramTitle() { return Title(); }

void SetDialogHooks(DialogHooks hooks) { Hooks() = std::move(hooks); }
const DialogHooks& CurrentDialogHooks() { return Hooks(); }

int MsgBox(std::string_view prompt, int buttons, std::string_view title) {
    InterruptTyping();
    std::string shownTitle = title.empty() ? Title() : std::string(title);
    if (Hooks().msgBox) return Hooks().msgBox(MsgBoxCall{std::string(prompt), buttons, shownTitle});

    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(FromAnsi(shownTitle));
    box.setText(FromAnsi(prompt));
    switch (buttons & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    const auto specs = ButtonsOf(buttons);
    std::vector<QPushButton*> made;
    for (const auto& s : specs) made.push_back(box.addButton(QString::fromLatin1(s.text), s.role));
    // Bits 8 and 9 hold the default button's zero-based position: 256 >> 8 is 1, the second
    // button. A position beyond the last button sets no default here.
    size_t def = static_cast<size_t>((buttons >> 8) & 3);
    if (def < made.size()) box.setDefaultButton(made[def]);
    // Esc answers Cancel where there is one, else the only button.
    for (size_t i = 0; i < specs.size(); ++i)
        if (specs[i].answer == vbCancel || specs.size() == 1) box.setEscapeButton(made[i]);
    // A box is never narrower than its title: a short message keeps the program's name whole.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(
            new QSpacerItem(WidthForTitle(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
            grid->rowCount(), 0, 1, grid->columnCount());
    {
        // The inner block ends this guard as soon as exec returns.
        NoLoadUnderWay looping;
        box.exec();
    }
    // made and specs run in parallel, so a button's position finds its answer.
    for (size_t i = 0; i < made.size(); ++i)
        if (box.clickedButton() == made[i]) return specs[i].answer;
    return specs.size() == 1 ? specs[0].answer : vbCancel;
}

std::string InputBox(std::string_view prompt, std::string_view title, std::string_view defaultText) {
    InterruptTyping();
    std::string shownTitle = title.empty() ? Title() : std::string(title);
    if (Hooks().inputBox)
        return Hooks().inputBox(InputBoxCall{std::string(prompt), shownTitle, std::string(defaultText)});
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(FromAnsi(shownTitle));
    dialog.setLabelText(FromAnsi(prompt));
    dialog.setTextValue(FromAnsi(defaultText));
    dialog.setMinimumWidth(WidthForTitle(dialog.windowTitle()));
    NoLoadUnderWay looping;
    // Cancelling gives an empty string, the same as accepting an empty field; callers cannot tell
    // them apart.
    return dialog.exec() == QDialog::Accepted ? ToAnsi(dialog.textValue()) : std::string();
}

} // namespace ui
