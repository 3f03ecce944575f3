#pragma once
// What the report screens share: their buttons and option groups, "&Display Report" on the
// screen or the printer, the refusal to close during a run, opening and ending a run's output,
// and check boxes kept as digits in config2.dat; and a form that holds the controls most of them
// have in common.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include <QtCore/qnamespace.h>

#include "core/report/column_report.h"
#include "core/gst_rates.h"
#include "platform/table/read_hold.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "records/layout.h"

class QBoxLayout;
class QGridLayout;
class QVBoxLayout;
class QWidget;

namespace core {

// A report screen: its boxes and labels, a frame of option buttons (in most screens "Output":
// the screen or the printer), the buttons "&Produce Report", "&Display Report" and "E&xit", and
// no closing while a run is going on. These controls are made before the screen's own.
class ReportScreen : public ui::Form {
  public:
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::ControlArray<ui::Label> Label1{*this};
    ui::Frame Frame1{*this};
    ui::ControlArray<ui::OptionButton> Option1{*this};
    ui::CommandButton Command1{*this}; // "&Produce Report"
    ui::CommandButton Command2{*this}; // "&Display Report"
    ui::CommandButton Command3{*this}; // "E&xit"

  protected:
    explicit ReportScreen(std::string_view name) : ui::Form(name) {}

    // Tab reaches the controls a form makes in the order it makes them, and these come before the
    // screen's own. A screen with lists of its own outside arrays (its type-ahead lists) calls this
    // first in its constructor: Tab then reaches the three buttons after those lists, and before
    // the controls the constructor goes on to make.
    void ButtonsAfterOwnControls();
};

// A group of option buttons under `caption`, one below the other, made in `frame` at the given
// indices of `options`; the frame's widget, for the screen's layout.
QWidget* OptionFrame(ui::Frame& frame, const char* caption, ui::ControlArray<ui::OptionButton>& options,
                     std::initializer_list<std::pair<int, const char*>> items);

// "&Produce Report", "&Display Report" and "E&xit", added to `box` in that order.
void AddReportButtons(QBoxLayout* box, ui::CommandButton& produce, ui::CommandButton& display,
                      ui::CommandButton& exit, Qt::Alignment alignment = {});

// The run row of the sales report screens, added to `into`: "Output" ("&Screen", chosen, and
// "P&rinter") made in `frame`, beside a column of "&Produce Report", "&Display Report", "E&xit",
// "AutoReport" and a row of `count` buttons "Activate n", n from `firstPass` on. The column is
// returned for the screen's own additions.
QVBoxLayout* AddAutoReportRun(QBoxLayout* into, ui::Frame& frame, ui::ControlArray<ui::OptionButton>& output,
                              ui::CommandButton& produce, ui::CommandButton& display, ui::CommandButton& exit,
                              ui::CommandButton& autoReport, ui::ControlArray<ui::CommandButton>& activate,
                              int firstPass, int count);

// "Include.." (label `captionIndex` of `labels`) over check boxes 1 to 6 of `checks`, the kinds of
// payment from "Cash" to "Other" that a receipts or payments report takes; the column, for the
// screen's layout.
QVBoxLayout* AddPaymentTypeChecks(ui::ControlArray<ui::Label>& labels, int captionIndex,
                                  ui::ControlArray<ui::CheckBox>& checks);

// The grid that holds a report screen's boxes, options and buttons over all of `form`.
QGridLayout* ReportGrid(QWidget* form);

// Label `index` of `labels` in a box at least `minWidth` pixels wide: where a run shows its progress.
ui::Label& AddProgressBox(ui::ControlArray<ui::Label>& labels, int index, int minWidth);

// Label `index` of `labels` in a sunken panel: a name the screen looks up, or a run's progress.
QWidget* AddSunkenLabel(ui::ControlArray<ui::Label>& labels, int index);

// A report screen's page, its parts one under another; and the grid of its range boxes, its
// first part.
QVBoxLayout* ReportPage(QWidget* form);
QGridLayout* AddRangeGrid(QVBoxLayout* page);

// The range rows of boxes 0 to 3: "Date From" 0 "to" 1, then `numberFrom` 2 "to" 3, their
// captions labels of `labels` numbered from `nextCaption` on.
void AddRangeRows(QGridLayout* range, ui::ControlArray<ui::Label>& labels, int& nextCaption,
                  ui::ControlArray<ui::TextBox>& boxes, const char* numberFrom);

// Leaving range box `Index`: boxes 0 and 1 take a valid date (or none), boxes 2 and 3 their number
// zero-padded to 8, or blank for a nought where `noughtBlank`. False for any other box.
bool LeaveRangeBox(ui::ControlArray<ui::TextBox>& boxes, int Index, bool noughtBlank);

// Every box of `boxes` selects its text when entered, so that typing replaces it.
void SelectAllOnFocus(ui::ControlArray<ui::TextBox>& boxes);

// The clicks of a report screen's buttons: "&Produce Report" runs `produce`, "&Display Report"
// shows the report on the screen while `screen` is chosen (else prints it), "E&xit" closes `form`.
void ConnectReportButtons(ui::Form& form, ui::CommandButton& produceButton, ui::CommandButton& display,
                          ui::CommandButton& exit, const ui::OptionButton& screen, std::function<void()> produce);

// A run's progress: shows each text it is given in `label` and lets the screen repaint.
std::function<void(const std::string&)> ProgressIn(ui::Label& label);

// "** All Customer Types" then each ctype.dat name as its number (2, right-aligned), a blank and the
// name (20), read through data file `file`; the first entry selected.
void FillNumberedCustomerTypes(ui::ListBox& list, int file);

// "&Display Report": nothing while a run is going on; otherwise the current user's report of
// ReportNumber in the viewer, or on the printer when not `onScreen`.
void DisplayReport(bool onScreen);
// "&Display Report" of a screen whose own report is `n`: as DisplayReport when report n has been
// produced; otherwise the clerk is told so, and nothing opens and nothing is written.
void DisplayProducedReport(int n, bool onScreen);

// Form_QueryUnload: no closing while a run is going on (Busy becomes -1 to stop it).
void RefuseCloseWhileBusy(int& Cancel);

// The keys of a report screen that takes nothing from the searches: F3 and F4 show the customer
// and product search as look-ups only (none during a run, which relies on its tables), Esc
// closes `form`. True, with KeyCode 0, when the key was one of them.
bool ReportScreenLookUpKeys(int& KeyCode, ui::Form& form);

// Opens the report file of report n for a run; false, after "Report is being produced by another
// user!", when it cannot be (another desk of the same user holds it).
bool BeginReportFile(int n);

// Opens the report file of report n for a run whose range check gave `rangeMessage` (empty when
// the range is good). The range message replaces "Report is being produced by another user!";
// with either, the file is closed again (so that the viewer, the printer and the next run can
// open it), the message shown and false returned.
bool BeginCheckedReportFile(int n, const std::string& rangeMessage);

// A report run's reads of the tables open in the slots (DataHandles) under one hold of each
// table's shared data lock (table::ReadHold, which lets it go at short intervals), and of the GST
// rates as they stood at its start, for the life of the object; the holds are also let go
// whenever the user may act (window events, message boxes).
class RunReadHold {
  public:
    RunReadHold();
    RunReadHold(const RunReadHold&) = delete;
    RunReadHold& operator=(const RunReadHold&) = delete;

  private:
    table::ReadHold hold_;
    GstRatesHeld rates_;
};

// Opens a run's output: the TAB file `name` in the data folder, or the report file of
// ReportNumber. False, after telling the user why, when there is no name or the file cannot be
// opened.
bool OpenReportOutput(ReportWriter& out, bool tabFile, std::string_view name,
                      TabFailureText failure = TabFileNotCreated);

// Ends a run: closes `out`, indexes a report file (not a TAB file) and puts the focus on
// `display`, hides `progress` (when given), ends Busy and says "Report Error!" when a write
// failed.
void EndReportRun(ReportWriter& out, bool tabFile, ui::Control& display, ui::Control* progress);

// A run into the report file opened for it: Busy is set, the pointer shows the hourglass,
// ReportFontSize becomes `fontSize` and `write` writes the report into ReportOutput(); then the
// file is closed, the pointer restored, the report file indexed and the focus put on `display`
// (neither when the run printed straight away: no `display`), Busy ended and "Report Error!"
// said when a write failed.
void RunReport(int fontSize, const std::function<void()>& write, ui::Control* display);

// "&Produce Report" once the run's checks are made: with a `refusal` it is shown (after the report
// file the checks opened is closed) and nothing more happens; otherwise RunReport runs it onto
// `display`.
void ProduceReport(std::string_view refusal, int fontSize, const std::function<void()>& write,
                   ui::Control& display);

// Check boxes first .. last as one digit each, the box's value; and back, a digit other than 1
// clearing its box.
std::string CheckDigits(const ui::ControlArray<ui::CheckBox>& boxes, int first, int last);
void SetChecksFromDigits(ui::ControlArray<ui::CheckBox>& boxes, int first, std::string_view digits);

// A run over a range of numbers (`byNumber`) or dates: `message` becomes `needNumber` while the last
// number is nought, or "You must specify a Valid Date!" while the last date is empty; left as it was
// otherwise.
void RefuseRange(std::string& message, bool byNumber, std::string_view numberTo, std::string_view dateTo,
                 const char* needNumber);

// Text boxes 0, 1, .. from the kept `settings`, one field each in the order of `fields`, the
// blanks that pad a field trimmed off.
void SetBoxesFromSettings(ui::ControlArray<ui::TextBox>& boxes, const records::Layout& layout,
                          std::string_view settings, std::initializer_list<const char*> fields);

} // namespace core
