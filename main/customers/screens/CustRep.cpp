/*
 * Collects the filters, order and fields of the customer report and hands them to
 * WriteCustomerReport. The constructor lays out the controls, Form_Load opens the tables and fills
 * the lists, and StdReport checks the options, takes a snapshot through Choice and runs the report
 * with it. Control indexes tie these steps together: the number a box, tick or list gets in the
 * constructor is the one Choice reads, so both must change together.
 */
#include "CustRep.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/dates.h"
#include "core/formats.h"
#include "core/report/report_files.h"
#include "core/report/screens/report_screen.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/screen_seams.h"
#include "platform/ui/app.h"
#include "platform/ui/vb.h"

namespace customers {
namespace {

constexpr int kTypeList = 2;
constexpr int kRepList = 3;
constexpr int kAddressTypeList = 5;

// The third and fourth values are the from and to boxes that Choice reads, such as 12 and 13 for
// Drawer, and must match it. Boxes 10, 11, 16 and 17 are absent because they stand alone and are
// placed by the constructor.
constexpr core::ReportRangeRow kRangeRows[] = {
    {4, "Code", 0, 1, 6},          {6, "Searchkey", 2, 3, 10}, {0, "Postcode", 4, 5, 10},
    {2, "Name", 6, 7, 32},         {5, "Head Off", 8, 9, 6},   {21, "Drawer", 12, 13, 25},
    {23, "Balance", 14, 15, 10},
};

// Order option -> tag slot of the customer table.
constexpr int kOrderTagSlots[] = {1, 21, 22, 23, 24};

using ui::Ticked;

} // namespace

CustRep::CustRep() : core::ColumnReportScreen("CustRep") {
    SetCaption("Customer Details Report");

    auto* top = new QGridLayout(this);
    top->setContentsMargins(8, 12, 8, 12);
    top->setHorizontalSpacing(8);
    top->setVerticalSpacing(10);

    // Ranges, then the single boxes.
    AddTextBoxes(17);
    QGridLayout* ranges = RangeGrid(kRangeRows);

    auto* boxes = new QGridLayout;
    boxes->setHorizontalSpacing(8);
    boxes->setVerticalSpacing(4);
    Label1.Add(24).SetCaption("Only Records containing");
    boxes->addWidget(Label1(24).widget(), 0, 0, 1, 2);
    Text1(16).widget()->setMinimumWidth(BoxWidth(32));
    boxes->addWidget(Text1(16).widget(), 1, 0, 1, 2);
    Label1.Add(11).SetCaption("Only Records in Zone ");
    Text1(17).SetMaxLength(1);
    Text1(17).widget()->setFixedWidth(BoxWidth(2));
    boxes->addWidget(Label1(11).widget(), 2, 0);
    boxes->addWidget(Text1(17).widget(), 2, 1, Qt::AlignLeft);
    Label1.Add(7).SetCaption("Only those Active from");
    Label1(7).SetToolTipText("Have an Invoice, Payment, Adjustment  or Quote from the date specified");
    Text1(10).SetMaxLength(10);
    Text1(10).widget()->setFixedWidth(BoxWidth(10));
    boxes->addWidget(Label1(7).widget(), 3, 0);
    boxes->addWidget(Text1(10).widget(), 3, 1, Qt::AlignLeft);
    Label1.Add(19).SetCaption("Report Heading");
    boxes->addWidget(Label1(19).widget(), 4, 0, 1, 2);
    boxes->addWidget(Text1(11).widget(), 5, 0, 1, 2);
    boxes->setColumnStretch(1, 1);

    AddLeftColumn(top, ranges, boxes);

    // The ticks.
    auto* checks = new QVBoxLayout;
    // The order here is only the order on the screen; the number is what Choice and StdReport go
    // by. "Old Retail Only" stands third but is Check1(10), so a row can be moved freely but not
    // renumbered.
    const std::pair<int, const char*> ticks[] = {
        {0, "Trade Only"},
        {1, "W'sale Only"},
        {10, "Old Retail Only"},
        {2, "Only those with Non Zero balance"},
        {3, "Not with H/O"},
        {4, "With H/O only"},
        {5, "Active Only"},
        {6, "InActive Only"},
        {8, "Only those with \"Must Check Notes\"  ticked ON "},
        {9, "Only those with \"Must Check Notes\"  NOT   ticked"},
        {7, "Add customer NOTES and DELIVERY INSTRUCTIONS to report file"},
    };
    for (const auto& [index, caption] : ticks) {
        Check1.Add(index).SetCaption(caption);
        checks->addWidget(Check1(index).widget());
    }
    Check1(10).SetToolTipText("Old Retail or Cash Sale Customer");
    Check1(3).SetToolTipText("Will not display customers who have a Head Office");
    Check1(4).SetToolTipText("Will  display customers who have a Head Office Only");
    Check1(7).SetToolTipText("This is for TAB separated file format only");
    checks->addStretch(1);
    top->addLayout(checks, 0, 1);

    // The pick lists, each under its caption.
    auto list = [&](int index, int label, const char* caption, int width, int height) {
        auto* column = new QVBoxLayout;
        Label1.Add(label).SetCaption(caption);
        column->addWidget(Label1(label).widget());
        auto& box = List1.Add(index);
        // In this mode a click toggles one entry and leaves the others as they are, so several can
        // be picked without holding a key.
        box.SetMultiSelect(ui::ListBox::Simple);
        box.widget()->setMinimumSize(width, height);
        column->addWidget(box.widget(), 1);
        return column;
    };
    auto* lists = new QHBoxLayout;
    lists->addLayout(list(kTypeList, 9, "Customer Type ..Any Selected", 200, 150), 1);
    lists->addLayout(list(kRepList, 10, "Rep .. Any Selected", 250, 150), 1);
    lists->addLayout(list(kAddressTypeList, 8, "Address Type", 130, 150), 1);
    top->addLayout(lists, 1, 0, 1, 2);
    // Courier New gives each character the same width, so columns made with blanks line up.
    List1(kTypeList).SetFontName("Courier New");
    List1(kTypeList).SetFontSize(8.25);
    List1(kRepList).SetFontName("Courier New");
    List1(kRepList).SetFontSize(8.25);

    auto* information = list(kInformationList, 15, "Select  Information", 260, 300);
    List1(kInformationList).SetFontName("Courier New");
    List1(kInformationList).SetFontSize(8.25);
    top->addLayout(information, 0, 2, 2, 1);

    // The option groups, the progress label and the buttons.
    QHBoxLayout* bottom = OutputRow(
        {{0, "Code"}, {1, "Searchkey"}, {2, "Post Code"}, {3, "Rep Code"}, {4, "H/Office"}});
    top->addLayout(bottom, 2, 0, 1, 3);
    top->setRowStretch(1, 1);
    top->setColumnStretch(2, 1);

    Check1.On().Click = [this](int Index) { Check1_Click(Index); };
    ConnectEvents();
}

// Sets the defaults before opening the tables, so they stand even when the opening fails and the
// lists stay unfilled.
void CustRep::Form_Load() {
    core::ReportNumber = kCustomerReportNumber;
    Text1(11).SetText("CustList");
    // Since "Active Only" starts ticked, ticking "InActive Only" alone is not enough: StdReport
    // refuses the pair until this one is unticked.
    Check1(5).SetValue(ui::vbChecked);
    Option3(0).SetValue(true);
    Option2(0).SetValue(true);
    Option1(0).SetValue(true);

    if (!OpenCustomerReportTables()) return;
    // Filled without FillList because no entry may start selected: the user has to pick the
    // fields, and StdReport refuses a run with none.
    List1(kInformationList).Clear();
    for (std::string_view descriptor : kCustomerReportFields)
        List1(kInformationList).AddItem(descriptor);
    FillList(kAddressTypeList, AddressTypeList());
    FillList(kTypeList, CustomerTypeList());
    FillList(kRepList, RepList());
}

// Replaces the list's lines and selects the first one, so the list does not start without a
// selection.
void CustRep::FillList(int index, const PickList& list) {
    List1(index).Clear();
    for (const std::string& line : list.lines)
        List1(index).AddItem(line);
    List1(index).SetSelected(0, true);
}

void CustRep::Form_Unload(int& Cancel) {
    (void)Cancel;
    // The tables opened by Form_Load are let go here. Cancel is left untouched, so this form does
    // not hold up its own closing.
    core::CloseAllTables();
}

// Notes go only into the TAB file, so ticking them switches the output to it. The user can still
// switch back afterwards, which is why StdReport checks the pair again.
void CustRep::Check1_Click(int Index) {
    if (Index == 7 && Ticked(Check1(7))) Option2(1).SetValue(true);
}

// Enter walks through the range boxes in index order, so box 1, the end of the code range, leads
// to box 2, the start of the search key range. From the date in box 10 it goes to Command1; the
// remaining boxes name no next control.
void CustRep::Text1_KeyPress(int Index, int& KeyAscii) {
    ui::Control* next = nullptr;
    if (Index >= 0 && Index <= 8)
        next = &Text1(Index + 1);
    else if (Index == 10)
        next = &Command1;
    ui::MoveOnEnter(KeyAscii, next);
}

void CustRep::Text1_LostFocus(int Index) {
    const std::string text = Text1(Index).Text();
    // Codes are compared at six digits, so "42" becomes "000042". A blank box is skipped, as
    // padding would turn an unset limit into a code.
    if ((Index == 0 || Index == 1) && !core::Trim(text).empty())
        Text1(Index).SetText(core::ZeroPad(text, 6));
    else if (Index == 10)
        Text1(Index).SetText(core::ValidateDate(text, {.blankAllowed = true}));
}

// Copies the list as it stands on the screen; lines and selected grow together, so entry i of one
// belongs to entry i of the other.
PickList CustRep::ListState(int index) const {
    PickList list;
    for (int i = 0; i < List1(index).ListCount(); ++i) {
        list.lines.push_back(List1(index).List(i));
        list.selected.push_back(List1(index).Selected(i));
    }
    return list;
}

// Gathers the controls into one plain value, so the report writer needs no access to the form.
// Texts are passed as typed, without trimming or checking here.
CustomerReportChoice CustRep::Choice() const {
    CustomerReportChoice c;
    c.activeOnly = Ticked(Check1(5));
    c.inactiveOnly = Ticked(Check1(6));
    c.notWithHeadOffice = Ticked(Check1(3));
    c.withHeadOfficeOnly = Ticked(Check1(4));
    c.mustCheckNotes = Ticked(Check1(8));
    c.notMustCheckNotes = Ticked(Check1(9));
    c.zone = Text1(17).Text();
    c.codeFrom = Text1(0).Text();
    c.codeTo = Text1(1).Text();
    c.searchKeyFrom = Text1(2).Text();
    c.searchKeyTo = Text1(3).Text();
    c.postcodeFrom = Text1(4).Text();
    c.postcodeTo = Text1(5).Text();
    c.nameFrom = Text1(6).Text();
    c.nameTo = Text1(7).Text();
    c.headOfficeFrom = Text1(8).Text();
    c.headOfficeTo = Text1(9).Text();
    c.drawerFrom = Text1(12).Text();
    c.drawerTo = Text1(13).Text();
    c.balanceFrom = Text1(14).Text();
    c.balanceTo = Text1(15).Text();
    c.nonZeroBalance = Ticked(Check1(2));
    c.containing = Text1(16).Text();
    c.oldRetailOnly = Ticked(Check1(10));
    c.tradeOnly = Ticked(Check1(0));
    c.wholesaleOnly = Ticked(Check1(1));
    c.types = ListState(kTypeList);
    c.reps = ListState(kRepList);
    c.addressTypes = ListState(kAddressTypeList);
    c.activeFrom = Text1(10).Text();
    c.orderTagSlot = OrderTagSlot(kOrderTagSlots, c.orderTagSlot);
    c.descriptors = PickedInformation();
    c.heading = Text1(11).Text();
    c.tabFile = Option2(1).Value();
    c.notesAndDelivery = Ticked(Check1(7));
    return c;
}

void CustRep::StdReport() {
    const bool tabFile = Option2(1).Value();
    // Comes first, before anything shared is changed, because Option2 may have been altered after
    // the notes tick selected the TAB file.
    if (Ticked(Check1(7)) && !tabFile) {
        core::MsgBox("Notes and Delivery Instructions can only be selected for the TAB separated file option!");
        return;
    }
    // Set again for each run because the number is shared state, and Form_Load set it only once
    // when the screen opened.
    core::ReportNumber = kCustomerReportNumber;
    // Every check comes before the output is opened, so that a refused run leaves the report or
    // TAB file of an earlier run as it was.
    const std::string name = core::TrimRight(Text1(11).Text());
    if (Ticked(Check1(5)) && Ticked(Check1(6))) {
        core::MsgBox("Incompatible options!");
        return;
    }
    // Only the TAB file needs a name, which comes from the heading box; the other output runs with
    // a blank heading. The name was trimmed at its end, so blanks alone count as none.
    if (tabFile && name.empty()) {
        core::MsgBox("No Filename specified!");
        return;
    }
    // Taken once, so the check for picked fields and the report itself work from the same values.
    const CustomerReportChoice choice = Choice();
    if (choice.descriptors.empty()) {
        core::MsgBox("No Information selected to print!");
        return;
    }
    core::ReportWriter& out = core::ReportOutput();
    // Leaves before the progress display and the hourglass start, so a failed opening has nothing
    // to put back.
    if (!core::OpenReportOutput(out, tabFile, name)) return;

    StartProgress();
    ui::SetMousePointer(ui::vbHourglass);
    WriteCustomerReport(choice, out, ProgressShower());
    ui::SetMousePointer(ui::vbDefault);
    core::EndReportRun(out, tabFile, Command2, &Label1(kProgressLabel));
}

} // namespace customers
