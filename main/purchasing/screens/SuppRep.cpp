/*
 * Builds the form on which a supplier report is set up and runs that report. The constructor lays
 * out the controls, and Form_Load opens the supplier table and sets the starting options.
 * StdReport then opens the output, checks the options, has Choice gather the controls into one
 * SupplierReportChoice and passes that to WriteSupplierReport. The numbers of the text boxes tie
 * the layout to Choice, so both must change together.
 */
#include "SuppRep.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/formats.h"
#include "core/report/column_report.h"
#include "core/report/report_files.h"
#include "core/report/screens/report_screen.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/screen_seams.h"
#include "platform/ui/app.h"
#include "platform/ui/vb.h"
#include "main/purchasing/purchasing_slots.h"

namespace purchasing {
namespace {

// The third and fourth numbers of a row are its "from" and "to" boxes in Text1. Choice reads the
// same numbers: the Code row's 0 and 1 become codeFrom and codeTo, the Balance row's 14 and 15
// become balanceFrom and balanceTo.
constexpr core::ReportRangeRow kRangeRows[] = {
    {4, "Code", 0, 1, 6},     {6, "Searchkey", 2, 3, 10}, {0, "Postcode", 4, 5, 10},
    {2, "Name", 6, 7, 30},    {5, "", 8, 9, 6},           {21, "Contact", 12, 13, 25},
    {23, "Balance", 14, 15, 10},
};

// Order option -> tag slot of the supplier table.
constexpr int kOrderTagSlots[] = {kCodeTagSlot, kSearchKeyTagSlot, kPostcodeTagSlot};

using ui::Ticked;

} // namespace

SuppRep::SuppRep() : core::ColumnReportScreen("SuppRep") {
    SetCaption("Supplier Details Report");

    QGridLayout* top = PageGrid();

    AddTextBoxes(16, 10);
    QGridLayout* ranges = RangeGrid(kRangeRows);

    auto* boxes = new QGridLayout;
    boxes->setHorizontalSpacing(8);
    boxes->setVerticalSpacing(4);
    Label1.Add(24).SetCaption("Only Records containing");
    boxes->addWidget(Label1(24).widget(), 0, 0);
    Text1(16).widget()->setMinimumWidth(BoxWidth(30));
    boxes->addWidget(Text1(16).widget(), 1, 0);
    Label1.Add(19).SetCaption("Report Heading");
    boxes->addWidget(Label1(19).widget(), 2, 0);
    boxes->addWidget(Text1(11).widget(), 3, 0);

    AddLeftColumn(top, ranges, boxes);

    auto* checks = new QVBoxLayout;
    Check1.Add(0).SetCaption("Active Only");
    Check1.Add(1).SetCaption("Inactive Only");
    checks->addWidget(Check1(0).widget());
    checks->addWidget(Check1(1).widget());
    checks->addStretch(1);
    top->addLayout(checks, 0, 1);

    auto* information = new QVBoxLayout;
    Label1.Add(15).SetCaption("Select  Information");
    information->addWidget(Label1(15).widget());
    auto& list = List1.Add(kInformationList);
    list.SetMultiSelect(ui::ListBox::Simple);
    list.SetFontName("Courier New");
    list.SetFontSize(8.25);
    list.widget()->setMinimumSize(260, 300);
    information->addWidget(list.widget(), 1);
    top->addLayout(information, 0, 2);

    QHBoxLayout* bottom = OutputRow({{0, "Code"}, {1, "Searchkey"}, {2, "Post Code"}});
    top->addLayout(bottom, 1, 0, 1, 3);
    top->setColumnStretch(2, 1);

    ConnectEvents();
}

void SuppRep::Form_Load() {
    core::ReportNumber = kSupplierReportNumber;
    // When the table does not open, the field list stays unfilled and no starting options are set.
    if (!OpenSupplierReportTable()) return;
    List1(kInformationList).Clear();
    for (std::string_view descriptor : kSupplierReportFields)
        List1(kInformationList).AddItem(descriptor);
    Check1(0).SetValue(ui::vbChecked);
    Option3(0).SetValue(true);
    Text1(11).SetText("Supplier List");
    // Option2(0) starts a run as a report; Choice and StdReport both take Option2(1) as the sign
    // of a TAB-separated file.
    Option2(0).SetValue(true);
    Option1(0).SetValue(true);
}

void SuppRep::Form_Unload(int& Cancel) {
    (void)Cancel;
    core::CloseAllTables();
}

void SuppRep::Text1_KeyPress(int Index, int& KeyAscii) {
    // Enter in boxes 0 to 8 leads to the next box, so from 3 to 4. From box 9 on no target is
    // passed.
    ui::MoveOnEnter(KeyAscii, Index >= 0 && Index <= 8 ? &Text1(Index + 1) : nullptr);
}

// Pads the two code boxes to the six digits a supplier code has, so 42 becomes 000042. A blank box
// stays blank, and the other ranges are left as typed.
void SuppRep::Text1_LostFocus(int Index) {
    const std::string text = Text1(Index).Text();
    if ((Index == 0 || Index == 1) && !core::Trim(text).empty()) Text1(Index).SetText(core::ZeroPad(text, 6));
}

// Copies the controls as they stand and checks nothing. StdReport refuses the clash of the two
// ticks before calling this and an empty field list after it.
SupplierReportChoice SuppRep::Choice() const {
    SupplierReportChoice c;
    c.activeOnly = Ticked(Check1(0));
    c.inactiveOnly = Ticked(Check1(1));
    c.codeFrom = Text1(0).Text();
    c.codeTo = Text1(1).Text();
    c.searchKeyFrom = Text1(2).Text();
    c.searchKeyTo = Text1(3).Text();
    c.postcodeFrom = Text1(4).Text();
    c.postcodeTo = Text1(5).Text();
    c.nameFrom = Text1(6).Text();
    c.nameTo = Text1(7).Text();
    c.contactFrom = Text1(12).Text();
    c.contactTo = Text1(13).Text();
    c.balanceFrom = Text1(14).Text();
    c.balanceTo = Text1(15).Text();
    c.containing = Text1(16).Text();
    // The order options map by position to the code, search key and post code tags. The value the
    // choice starts with is passed along with the table.
    c.orderTagSlot = OrderTagSlot(kOrderTagSlots, c.orderTagSlot);
    c.descriptors = PickedInformation();
    c.heading = Text1(11).Text();
    c.tabFile = Option2(1).Value();
    return c;
}

// Leaves at the first refusal, and the supplier records are written out once the output, the ticks
// and the chosen fields have passed.
void SuppRep::StdReport() {
    core::ReportNumber = kSupplierReportNumber;
    const bool tabFile = Option2(1).Value();
    core::ReportWriter& out = core::ReportOutput();
    // The output is opened first; a later check replaces the message of an earlier one, and a
    // refused run leaves the file it opened empty.
    std::string message;
    if (tabFile) {
        // The report heading doubles as the file name here, without its trailing blanks. An empty
        // name opens no file and ends in the message below; a failed creation returns with no
        // message from this method.
        const std::string name = core::TrimRight(Text1(11).Text());
        if (name.empty())
            message = "No Filename specified!";
        else if (!core::CreateTabFile(out, name))
            return;
    } else if (core::OpenReportFile(kSupplierReportNumber) != 0) {
        message = core::ReportFileRefusal();
    }
    if (Ticked(Check1(0)) && Ticked(Check1(1))) message = "Incompatible options!";
    if (!message.empty()) {
        core::MsgBox(message);
        return;
    }

    StartProgress();
    const SupplierReportChoice choice = Choice();
    // The progress display has already been started, so this way out has to hide its label itself.
    if (choice.descriptors.empty()) {
        Label1(kProgressLabel).SetVisible(false);
        core::MsgBox("No Information selected to print!");
        return;
    }
    ui::SetMousePointer(ui::vbHourglass);
    WriteSupplierReport(choice, out, ProgressShower());
    ui::SetMousePointer(ui::vbDefault);
    core::EndReportRun(out, tabFile, Command2, &Label1(kProgressLabel));
}

} // namespace purchasing
