/*
 * Builds the controls and layout pieces that a column-report screen puts together, and runs its
 * buttons. AddTextBoxes comes before RangeGrid, which looks the boxes up by index and only sizes
 * and places them. "Produce Report" hands over to the derived screen's StdReport, which can use
 * StartProgress and ProgressShower to report on the run. Command1_Click then clears the shared
 * Busy flag and closes the shared report output.
 */
#include "column_report_screen.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/report/report_files.h"
#include "core/report/screens/report_screen.h"
#include "core/run_state.h"
#include "platform/ui/app.h"
#include "platform/ui/keep_place.h"
#include "platform/ui/vb.h"

namespace core {

ColumnReportScreen::ColumnReportScreen(const char* name) : ui::Form(name) {}

void ColumnReportScreen::Bordered(ui::Label& label) {
    if (auto* q = qobject_cast<QLabel*>(label.widget())) q->setFrameShape(QFrame::Box);
}

// A width in pixels: 14 for the surround and 7 for each character, so a box of 6 characters is 56
// wide.
int ColumnReportScreen::BoxWidth(int characters) {
    return 14 + 7 * characters;
}

void ColumnReportScreen::AddTextBoxes(int last, int skip) {
    // `last` is included and the skipped index stays without a control: last 16 with skip 5 adds
    // 16 boxes. The default skip of -1 matches no box.
    for (int box = 0; box <= last; ++box) {
        if (box == skip) continue;
        Text1.Add(box);
        if (box != kHeadingBox && box != 16) {
            Text1(box).SetFontName("Courier New");
            Text1(box).SetFontSize(8.25);
        }
    }
}

QGridLayout* ColumnReportScreen::PageGrid() {
    auto* page = new QGridLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setHorizontalSpacing(16);
    page->setVerticalSpacing(10);
    return page;
}

void ColumnReportScreen::AddLeftColumn(QGridLayout* page, QGridLayout* ranges, QGridLayout* boxes) {
    auto* left = new QVBoxLayout;
    left->addLayout(ranges);
    left->addSpacing(8);
    left->addLayout(boxes);
    // The stretch takes the spare height, so the ranges and boxes stay together at the top.
    left->addStretch(1);
    page->addLayout(left, 0, 0);
}

QGridLayout* ColumnReportScreen::RangeGrid(std::span<const ReportRangeRow> rows) {
    auto* ranges = new QGridLayout;
    ranges->setHorizontalSpacing(8);
    ranges->setVerticalSpacing(4);
    Label1.Add(1).SetCaption("  From");
    Label1.Add(3).SetCaption("     To");
    Bordered(Label1(1));
    Bordered(Label1(3));
    ranges->addWidget(Label1(1).widget(), 0, 1);
    ranges->addWidget(Label1(3).widget(), 0, 2);
    // Row 0 holds the "From" and "To" captions.
    int row = 1;
    for (const ReportRangeRow& r : rows) {
        Label1.Add(r.label).SetCaption(r.caption);
        ranges->addWidget(Label1(r.label).widget(), row, 0);
        for (int box : {r.from, r.to}) {
            Text1(box).SetMaxLength(r.length);
            Text1(box).widget()->setFixedWidth(BoxWidth(r.length));
            ranges->addWidget(Text1(box).widget(), row, box == r.from ? 1 : 2, Qt::AlignLeft);
        }
        ++row;
    }
    // Column 3 holds no widget; it takes the spare width so that the boxes stay beside their
    // captions.
    ranges->setColumnStretch(3, 1);
    return ranges;
}

QHBoxLayout* ColumnReportScreen::OutputRow(std::initializer_list<std::pair<int, const char*>> orders) {
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(OptionFrame(Frame1, " Order ", Option3, orders));
    bottom->addWidget(OptionFrame(Frame2, "Type", Option2, {{0, "Standard report"}, {1, "TAB separated file"}}));
    Option2(1).SetToolTipText("This format is for use by Word");
    bottom->addWidget(OptionFrame(Frame3, "Output", Option1, {{0, "&Screen"}, {1, "P&rinter"}}));

    auto* run = new QVBoxLayout;
    auto& progress = Label1.Add(kProgressLabel);
    Bordered(progress);
    progress.SetVisible(false);
    // A Qt layout gives a hidden widget no room by default, so the row would shift when
    // StartProgress shows the label.
    ui::KeepPlaceWhenHidden(progress);
    run->addWidget(progress.widget());
    run->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    AddReportButtons(buttons, Command1, Command2, Command3);
    run->addLayout(buttons);
    bottom->addLayout(run, 1);
    return bottom;
}

void ColumnReportScreen::ConnectEvents() {
    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { Command2_Click(); };
    Command3.On().Click = [this](int) { Command3_Click(); };
    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
}

void ColumnReportScreen::Form_QueryUnload(int& Cancel, int UnloadMode) {
    (void)UnloadMode;
    RefuseCloseWhileBusy(Cancel);
}

void ColumnReportScreen::Command1_Click() {
    // The function from ProgressShower handles waiting events in the middle of a run, so another
    // click can arrive here before StdReport has returned.
    if (Busy != 0) return;
    StdReport();
    // Reached however early StdReport returns, so a derived screen can leave its run without
    // resetting Busy itself.
    Busy = 0;
    ReportOutput().Close();
}

void ColumnReportScreen::Command2_Click() {
    DisplayReport(Option1(0).Value());
}

void ColumnReportScreen::Command3_Click() {
    Unload();
}

void ColumnReportScreen::Text1_GotFocus(int Index) {
    Text1(Index).SelectAll();
}

// Relies on the order options being numbered from 0 without gaps, one for each entry of tagSlots.
// With tagSlots {3, 5} and Option3(1) set the result is 5.
int ColumnReportScreen::OrderTagSlot(std::span<const int> tagSlots, int unset) const {
    int slot = unset;
    for (std::size_t i = 0; i < tagSlots.size(); ++i)
        if (Option3(static_cast<int>(i)).Value()) slot = tagSlots[i];
    return slot;
}

std::vector<std::string> ColumnReportScreen::PickedInformation() const {
    std::vector<std::string> picked;
    const ui::ListBox& list = List1(kInformationList);
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.Selected(i)) picked.push_back(list.List(i));
    return picked;
}

void ColumnReportScreen::StartProgress() {
    Busy = 1;
    // Emptied before it is shown, so that the last name of an earlier run does not appear.
    Label1(kProgressLabel).SetCaption("");
    Label1(kProgressLabel).SetVisible(true);
}

// The function returned holds `this`, so it must not be called after the screen is gone. Running
// the events lets the new caption be painted during the run.
std::function<void(const std::string&)> ColumnReportScreen::ProgressShower() {
    return [this](const std::string& name) {
        Label1(kProgressLabel).SetCaption(name);
        ui::DoRunEvents();
    };
}

} // namespace core
