/*
 * Shared building blocks for report screens: helpers that lay out option frames, range boxes and
 * buttons, check the ranges entered, and carry a report run from opening its output to showing the
 * result. A run goes through ProduceReport or RunReport, which raise Busy, call the screen's
 * writer and finish in EndRun; a screen that writes its own loop ends through EndReportRun
 * instead. Busy is the state they share: while it is not 0, displaying a report, the F3 and F4
 * look-ups and closing the form are held back. ReportNumber must be set before an output is opened
 * through OpenReportOutput.
 */
#include "report_screen.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <filesystem>

#include "core/dates.h"
#include "core/screens/editor_rows.h"
#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/screens/picklists/party_search.h"
#include "core/report/screens/Printing.h"
#include "core/report/screens/RepShow2.h"
#include "core/report/report_files.h"
#include "core/report/report_state.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/screen_seams.h"
#include "platform/ui/app.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/vb.h"
#include "records/type_lists.h"

namespace core {

// Each pair gives a button's index in the control array and its caption, so the indices the screen
// later tests are chosen by the caller and need not follow the display order.
QWidget* OptionFrame(ui::Frame& frame, const char* caption, ui::ControlArray<ui::OptionButton>& options,
                     std::initializer_list<std::pair<int, const char*>> items) {
    frame.SetCaption(caption);
    auto* inFrame = new QVBoxLayout(frame.widget());
    for (const auto& [index, text] : items) {
        auto& option = options.Add(index, frame.widget());
        option.SetCaption(text);
        inFrame->addWidget(option.widget());
    }
    // The stretch takes up spare height, keeping the buttons together at the top when the frame is
    // taller than they need.
    inFrame->addStretch(1);
    return frame.widget();
}

void AddReportButtons(QBoxLayout* box, ui::CommandButton& produce, ui::CommandButton& display,
                      ui::CommandButton& exit, Qt::Alignment alignment) {
    produce.SetCaption("&Produce Report");
    display.SetCaption("&Display Report");
    exit.SetCaption("E&xit");
    for (ui::CommandButton* button : {&produce, &display, &exit})
        box->addWidget(button->widget(), 0, alignment);
}

// The activate buttons are indexed from 0 but captioned from `firstPass`: with firstPass 4 and
// count 3, indices 0 to 2 read "Activate 4" to "Activate 6". The button column is returned so that
// a screen can add more beneath it.
QVBoxLayout* AddAutoReportRun(QBoxLayout* into, ui::Frame& frame, ui::ControlArray<ui::OptionButton>& output,
                              ui::CommandButton& produce, ui::CommandButton& display, ui::CommandButton& exit,
                              ui::CommandButton& autoReport, ui::ControlArray<ui::CommandButton>& activate,
                              int firstPass, int count) {
    auto* run = new QHBoxLayout;
    run->addWidget(OptionFrame(frame, "Output", output, {{0, "&Screen"}, {1, "P&rinter"}}));
    output(0).SetValue(true);
    auto* buttons = new QVBoxLayout;
    AddReportButtons(buttons, produce, display, exit);
    autoReport.SetCaption("AutoReport");
    buttons->addWidget(autoReport.widget());
    auto* row = new QHBoxLayout;
    for (int i = 0; i < count; ++i) {
        auto& button = activate.Add(i);
        button.SetCaption("Activate " + std::to_string(firstPass + i));
        row->addWidget(button.widget());
    }
    buttons->addLayout(row);
    run->addLayout(buttons);
    into->addLayout(run);
    return buttons;
}

// The boxes take indices 1 to 6, not 0 to 5, hence the `i - 1` into the captions; code reading
// them back has to start at 1.
QVBoxLayout* AddPaymentTypeChecks(ui::ControlArray<ui::Label>& labels, int captionIndex,
                                  ui::ControlArray<ui::CheckBox>& checks) {
    auto* column = new QVBoxLayout;
    column->addWidget(AddCaption(labels, captionIndex, "Include.."));
    const char* types[] = {"Cash", "Cheque", "Credit Card", "Direct Deposit", "Bpay", "Other"};
    for (int i = 1; i <= 6; ++i) {
        checks.Add(i).SetCaption(types[i - 1]);
        column->addWidget(checks(i).widget());
    }
    return column;
}

QGridLayout* ReportGrid(QWidget* form) {
    auto* grid = new QGridLayout(form);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    return grid;
}

ui::Label& AddProgressBox(ui::ControlArray<ui::Label>& labels, int index, int minWidth) {
    ui::Label& progress = labels.Add(index);
    if (auto* q = qobject_cast<QLabel*>(progress.widget())) q->setFrameShape(QFrame::Box);
    progress.widget()->setMinimumWidth(minWidth);
    return progress;
}

QWidget* AddSunkenLabel(ui::ControlArray<ui::Label>& labels, int index) {
    ui::Label& label = labels.Add(index);
    if (auto* q = qobject_cast<QLabel*>(label.widget())) q->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return label.widget();
}

QVBoxLayout* ReportPage(QWidget* form) {
    auto* page = new QVBoxLayout(form);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(10);
    return page;
}

QGridLayout* AddRangeGrid(QVBoxLayout* page) {
    auto* range = new QGridLayout;
    range->setHorizontalSpacing(8);
    range->setVerticalSpacing(6);
    page->addLayout(range);
    return range;
}

// The four boxes must already be loaded: row 0 takes boxes 0 and 1 (dates), row 1 takes 2 and 3
// (numbers), the same split LeaveRangeBox relies on. `nextCaption` moves on by four, ready for the
// caller's next label.
void AddRangeRows(QGridLayout* range, ui::ControlArray<ui::Label>& labels, int& nextCaption,
                  ui::ControlArray<ui::TextBox>& boxes, const char* numberFrom) {
    const char* captions[] = {"Date From", numberFrom};
    for (int row = 0; row <= 1; ++row) {
        range->addWidget(AddCaption(labels, nextCaption++, captions[row]), row, 0);
        range->addWidget(boxes(2 * row).widget(), row, 1);
        range->addWidget(AddCaption(labels, nextCaption++, "to"), row, 2);
        range->addWidget(boxes(2 * row + 1).widget(), row, 3);
    }
}

// Tidies a range box when it is left: 0 and 1 as dates, 2 and 3 as numbers padded to 8 digits, so
// "123" becomes "00000123". With `noughtBlank` a number worth 0 is emptied instead of padded.
// False means the index is not a range box and the caller has to deal with it.
bool LeaveRangeBox(ui::ControlArray<ui::TextBox>& boxes, int Index, bool noughtBlank) {
    if (Index < 0 || Index > 3) return false;
    ui::TextBox& box = boxes(Index);
    if (Index <= 1)
        box.SetText(ValidateDate(box.Text()));
    else
        box.SetText(noughtBlank && NumericValue(box.Text()) == 0 ? std::string() : ZeroPad(box.Text(), 8));
    return true;
}

void SelectAllOnFocus(ui::ControlArray<ui::TextBox>& boxes) {
    boxes.On().GotFocus = [&boxes](int Index) { boxes(Index).SelectAll(); };
}

// `screen` and `form` are captured by reference and so must outlive the buttons' handlers. The
// option is read at the click, so Display follows the choice standing then, not the one at set-up.
void ConnectReportButtons(ui::Form& form, ui::CommandButton& produceButton, ui::CommandButton& display,
                          ui::CommandButton& exit, const ui::OptionButton& screen, std::function<void()> produce) {
    produceButton.On().Click = [produce = std::move(produce)](int) { produce(); };
    display.On().Click = [&screen](int) { DisplayReport(screen.Value()); };
    exit.On().Click = [&form](int) { form.Unload(); };
}

// Running events after the caption lets it be drawn in the middle of a run. It also lets clicks
// and close requests in, which is why the handlers here test Busy. The label must outlive the
// returned function.
std::function<void(const std::string&)> ProgressIn(ui::Label& label) {
    return [&label](const std::string& text) {
        label.SetCaption(text);
        ui::DoRunEvents();
    };
}

// Type n lands on row n of a list that starts empty, because row 0 is taken by the "all" entry and
// records count from 1. When the file does not open, the list holds just that first entry, which
// is selected either way.
void FillNumberedCustomerTypes(ui::ListBox& list, int file) {
    list.AddItem("** All Customer Types");
    const std::int32_t types = OpenDataFile("ctype", file, records::CustomerType.recordWidth());
    if (IsFileOpen(file)) {
        for (std::int32_t n = 1; n <= types; ++n)
            list.AddItem(RightAlignNum(std::to_string(n), 2) + " " + PadRight(ReadTextRecord(file, n), 20));
        CloseFile(file);
    }
    list.SetSelected(0, true);
}

void DisplayReport(bool onScreen) {
    if (Busy != 0) return;
    if (onScreen) {
        RepShow2 viewer;
        ui::ShowModal(viewer);
    } else {
        ShowPrinting();
    }
}

// ReportNumber is set before the file is looked for, so it stays at `n` even when the report turns
// out not to have been produced.
void DisplayProducedReport(int n, bool onScreen) {
    if (Busy != 0) return;
    ReportNumber = n;
    if (!std::filesystem::exists(ReportFileName(n))) {
        core::MsgBox(kReportNotProduced);
        return;
    }
    DisplayReport(onScreen);
}

// -1 still counts as busy for the tests against 0, yet differs from the 1 of a running report, so
// a close asked for during the run can be told apart. EndRun puts it back to 0.
void RefuseCloseWhileBusy(int& Cancel) {
    if (Busy != 0) {
        Busy = -1;
        Cancel = 1;
    }
}

void ReportScreen::Form_QueryUnload(int& Cancel, int) {
    RefuseCloseWhileBusy(Cancel);
}

// Moves the three buttons to the end of the tab order, to be called once the screen's own controls
// exist.
void ReportScreen::ButtonsAfterOwnControls() {
    // The focus chain is a ring, so the widget before the form is the last one in it. Widgets that
    // take no focus, such as labels, are stepped over.
    QWidget* last = previousInFocusChain();
    while (last != this && last->focusPolicy() == Qt::NoFocus) last = last->previousInFocusChain();
    // Nothing to do when no control takes focus or Command3 is already last; linking Command1
    // after Command3 would otherwise start the chain from one of the buttons being moved.
    if (last == this || last == Command3.widget()) return;
    for (ui::CommandButton* button : {&Command1, &Command2, &Command3}) {
        QWidget::setTabOrder(last, button->widget());
        last = button->widget();
    }
}

bool BeginReportFile(int n) {
    if (OpenReportFile(n) == 0) return true;
    core::MsgBox(ReportFileRefusal());
    return false;
}

// The file is opened even when the range is already refused, since the open stands first in the
// condition; the range message then wins over a failure to open. On either refusal the output is
// closed again before the message.
bool BeginCheckedReportFile(int n, const std::string& rangeMessage) {
    std::string message = rangeMessage;
    if (OpenReportFile(n) != 0 && message.empty()) message = ReportFileRefusal();
    if (message.empty()) return true;
    ReportOutput().Close();
    core::MsgBox(message);
    return false;
}

bool OpenReportOutput(ReportWriter& out, bool tabFile, std::string_view name, TabFailureText failure) {
    if (!tabFile) return BeginReportFile(ReportNumber);
    if (name.empty()) {
        core::MsgBox("No Filename specified!");
        return false;
    }
    return CreateTabFile(out, name, failure);
}

namespace {
// The end of every run: `out` closed; a report file (shown on `display`, none for a TAB file or a
// run that printed straight away) indexed and the focus put there; `progress` hidden; Busy ended
// and "Report Error!" said when a write failed.
void EndRun(ReportWriter& out, ui::Control* display, ui::Control* progress) {
    // The result is kept until the end so that the warning comes after the progress box is hidden
    // and Busy is back to 0.
    const bool written = out.Close();
    if (display) {
        IndexReportFile();
        display->SetFocus();
    }
    if (progress) progress->SetVisible(false);
    Busy = 0;
    WarnIfUnwritten(written);
}
} // namespace

void EndReportRun(ReportWriter& out, bool tabFile, ui::Control& display, ui::Control* progress) {
    EndRun(out, tabFile ? nullptr : &display, progress);
}

// Expects the output to be open already: a refusal closes it and leaves Busy untouched, and no
// writing takes place.
void ProduceReport(std::string_view refusal, int fontSize, const std::function<void()>& write,
                   ui::Control& display) {
    if (!refusal.empty()) {
        ReportOutput().Close();
        core::MsgBox(refusal);
        return;
    }
    RunReport(fontSize, write, &display);
}

namespace {
std::vector<table::Data4*> OpenSlots() {
    std::vector<table::Data4*> open;
    for (table::Data4* d : DataHandles)
        if (d) open.push_back(d);
    return open;
}
} // namespace

// The hold covers the tables open at this moment; one that the run opens later is not in the list.
RunReadHold::RunReadHold() : hold_(OpenSlots()) {
    ui::SetBeforeUserActs(&table::LetGoReadHolds);
}

void RunReport(int fontSize, const std::function<void()>& write, ui::Control* display) {
    Busy = 1;
    ui::SetMousePointer(ui::vbHourglass);
    ReportFontSize = fontSize;
    {
        // The inner block ends the hold as soon as writing is done, before EndRun closes the
        // output and possibly waits on a message.
        const RunReadHold hold;
        write();
    }
    ui::SetMousePointer(ui::vbDefault);
    EndRun(ReportOutput(), display, nullptr);
}

// True means the key was dealt with, and KeyCode is zeroed so that nothing else acts on it. F3 and
// F4 are swallowed during a run too, without opening a search.
bool ReportScreenLookUpKeys(int& KeyCode, ui::Form& form) {
    switch (KeyCode) {
    case ui::vbKeyF3:
    case ui::vbKeyF4:
        if (Busy == 0) {
            if (KeyCode == ui::vbKeyF3)
                LookUpInPartySearch(kCustomerParty, SearchTable::Callers);
            else
                OpenScreen("ProdSrch");
        }
        break;
    case ui::vbKeyEscape:
        form.Unload();
        break;
    default:
        return false;
    }
    KeyCode = 0;
    return true;
}

std::string CheckDigits(const ui::ControlArray<ui::CheckBox>& boxes, int first, int last) {
    std::string digits;
    for (int i = first; i <= last; ++i)
        digits += std::to_string(boxes(i).Value());
    return digits;
}

// Reverses CheckDigits: with first 1, "101" ticks boxes 1 and 3 and clears box 2. A digit other
// than 1 clears its box, and boxes beyond the end of the string keep their state.
void SetChecksFromDigits(ui::ControlArray<ui::CheckBox>& boxes, int first, std::string_view digits) {
    for (std::size_t k = 0; k < digits.size(); ++k)
        boxes(first + static_cast<int>(k))
            .SetValue(ParseInt(digits.substr(k, 1)) == 1 ? ui::vbChecked : ui::vbUnchecked);
}

// Tests just the upper end of the range, by number or by date. `message` is left alone when that
// end is filled in, so an earlier refusal survives; BeginCheckedReportFile takes the result.
void RefuseRange(std::string& message, bool byNumber, std::string_view numberTo, std::string_view dateTo,
                 const char* needNumber) {
    if (byNumber) {
        if (NumericValue(numberTo) == 0) message = needNumber;
    } else if (dateTo.empty()) {
        message = "You must specify a Valid Date!";
    }
}

// Fields go into boxes 0, 1, 2 and on in the order listed, so the list must follow the box
// indices.
void SetBoxesFromSettings(ui::ControlArray<ui::TextBox>& boxes, const records::Layout& layout,
                          std::string_view settings, std::initializer_list<const char*> fields) {
    int i = 0;
    for (const char* field : fields)
        boxes(i++).SetText(TrimRight(layout.get(settings, field)));
}

} // namespace core
