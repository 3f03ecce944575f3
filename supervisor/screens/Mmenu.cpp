/*
 * Builds the menu's buttons from tables and routes their clicks. A click either opens another
 * screen by its registered name or starts one of the runs that are methods of this class. The
 * control-array index ties the parts together: it is stored in the button tables, handed to the
 * click handlers, and used there to pick a screen or a run. Form_Load runs after the constructor
 * and relies on the controls made there, in particular the status label it fills with repair news.
 */
#include "Mmenu.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <iterator>

#include "core/program_end.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/update_lock.h"
#include "supervisor/screens/supervisor_state.h"

namespace supervisor {
namespace {

// One button of a control array. The index is the number the click handler receives, so changing
// it changes what the button does, not only where it stands.
struct MenuButton {
    int index;
    const char* caption;
};

constexpr MenuButton kCommand2[] = {
    {0, "&Customer Types"},
    {1, "Adress Type List"},
    {2, "&GST Rate"},
    {3, "&Frame Formula"},
    {4, "&Import Codes/ Exchange Rates"},
    {5, "Freig&ht PostCode"},
};
// Read by the same index as kCommand2, so the two tables must keep the same order and length.
// Indexes 0 and 1 share one screen, which Command2_Click tells apart through the type file it
// sets; index 3 opens FrameFormula.
constexpr const char* kCommand2Screens[] = {"Ctype", "Ctype", "CartGST", "FrameFormula", "ExchangeR", "FreightTable"};

// The index serves twice: as the button's grid row in the constructor and as the case in
// Command5_Click. A new entry needs a case there, or its click falls into the default and does
// nothing.
constexpr MenuButton kCommand5[] = {
    {0, "&Rebuild Indexes"},
    {1, "&Pack Files"},
    {2, "R&eadjust / Age"},
    {3, "&Age Only"},
    {4, "S&trip TAB char"},
    {5, "&Delete Products in Group 6666"},
};

constexpr int kCustomerTypes = 0;
constexpr int kAddressTypes = 1;

} // namespace

Mmenu::Mmenu() : ui::Form("Mmenu") {
    // The program's hub: only "&Quit" ends the program.
    EscapeExits = false;
    SetCaption("CORVANTILE Supervisor  Menu   13.00");
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(16, 16, 16, 16);
    page->setSpacing(12);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(16);
    page->addLayout(columns);

    // "Edit ...": the files and lists the supervisor keeps.
    Frame1.SetCaption("      Edit ...");
    auto* edit = new QVBoxLayout(Frame1.widget());
    Command1.SetCaption("&User  File");
    edit->addWidget(Command1.widget());
    for (const auto& b : kCommand2) {
        auto& button = Command2.Add(b.index, Frame1.widget());
        button.SetCaption(b.caption);
        edit->addWidget(button.widget());
    }
    edit->addStretch(1);
    columns->addWidget(Frame1.widget());

    auto* middle = new QVBoxLayout;
    Frame2.SetCaption("    Maintenance");
    auto* maintenance = new QVBoxLayout(Frame2.widget());
    Command9.SetCaption("House&keeping");
    Command11.SetCaption("Co&nfigure Invoices");
    Command4.SetCaption("&Set up");
    Command4.SetToolTipText("Set Beginning of Accounting Period etc");
    Command6.SetCaption("Ne&w Password");
    for (auto* b : {&Command9, &Command11, &Command4, &Command6})
        maintenance->addWidget(b->widget());
    middle->addWidget(Frame2.widget());
    Command12.SetCaption("C&onfigure ");
    middle->addWidget(Command12.widget());
    middle->addStretch(1);
    columns->addLayout(middle);

    // The runs, with the choice of tables for the TAB strip beside its button.
    auto* runs = new QGridLayout;
    runs->setVerticalSpacing(6);
    for (const auto& b : kCommand5) {
        auto& button = Command5.Add(b.index);
        button.SetCaption(b.caption);
        runs->addWidget(button.widget(), b.index, 0);
    }
    Command5(4).SetToolTipText("Will replace TAB characters with SPACE chars in Product and Customer files");
    Frame3.SetCaption("File");
    auto* files = new QHBoxLayout(Frame3.widget());
    Option1.SetCaption("Product");
    Option2.SetCaption("Customer");
    files->addWidget(Option1.widget());
    files->addWidget(Option2.widget());
    // Starts at row 3 and spans three rows, 3 to 5, so its centre falls on row 4, where the button
    // with index 4, the TAB strip, stands. Moving that button means moving this frame too.
    runs->addWidget(Frame3.widget(), 3, 1, 3, 1, Qt::AlignVCenter);
    // The buttons fill rows 0 to 5; the empty row 6 takes the spare height and keeps them together
    // at the top.
    runs->setRowStretch(6, 1);
    columns->addLayout(runs);

    // Made here under index 1 because Form_Load and the index and pack runs address it as
    // Label1(1). It starts hidden and takes up its place above the bottom row once there is text
    // to show.
    auto& status = Label1.Add(1);
    status.SetVisible(false);
    page->addWidget(status.widget());

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    Command7.SetCaption("&Quit");
    bottom->addWidget(Command7.widget());
    page->addLayout(bottom);

    Command1.On().Click = [](int) { core::OpenScreen("Users"); };
    Command2.On().Click = [this](int Index) { Command2_Click(Index); };
    Command12.On().Click = [](int) { core::OpenScreen("Configure"); };
    Command11.On().Click = [](int) { core::OpenScreen("ConfigInv"); };
    Command4.On().Click = [](int) { core::OpenScreen("Setup"); };
    Command6.On().Click = [](int) { core::OpenScreen("Password"); };
    Command9.On().Click = [](int) { core::OpenScreen("Housekp"); };
    Command5.On().Click = [this](int Index) { Command5_Click(Index); };
    // Goes through Unload so that quitting takes the same path as closing the window, ending in
    // Form_Unload.
    Command7.On().Click = [this](int) { Unload(); };
}

void Mmenu::Form_Load() {
    // Sets the starting choice for the TAB strip, which reads Option1 when its button is clicked.
    Option1.SetValue(true);
    // An update rolled back lately (its program died half way), or a table or index repaired when
    // it was opened, is news for the supervisor.
    if (const std::string report = core::RecentRepairReport(core::SystemDate()); !report.empty()) {
        Label1(1).SetCaption(report);
        Label1(1).SetVisible(true);
    }
}

void Mmenu::Form_Unload(int& Cancel) {
    (void)Cancel;
    core::EndProgram(0);
}

void Mmenu::Command2_Click(int Index) {
    // Guards the array read below: with six screens, 0 to 5 pass and anything else is ignored.
    if (Index < 0 || Index >= static_cast<int>(std::size(kCommand2Screens))) return;
    // The type list screen is shared, so the file name and record length must be set before it
    // opens: Ctype with 20, or AddressT with 10. The other indexes leave both values as they were.
    if (Index == kCustomerTypes) {
        TypeFileName = "Ctype";
        TypeRecordLength = 20;
    } else if (Index == kAddressTypes) {
        TypeFileName = "AddressT";
        TypeRecordLength = 10;
    }
    core::OpenScreen(kCommand2Screens[Index]);
}

void Mmenu::Command5_Click(int Index) {
    switch (Index) {
    case 0: RebuildIndexes(); break;
    case 1: PackFiles(); break;
    case 2: core::OpenScreen("ReAdjust"); break;
    case 3: Age(); break;
    case 4: StripTAB(); break;
    case 5: core::OpenScreen("DeleteProds"); break;
    default: break;
    }
}

} // namespace supervisor
