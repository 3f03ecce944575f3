/*
 * Shows the report buttons in groups and opens the report screen behind the one clicked. Four
 * constant tables drive the groups: the constructor builds the buttons from them, and the click
 * handlers look up the clicked index in the same table and pass its number and screen to
 * OpenReport. What appears after the form closes is decided by core::FunctionCode, which RunMenus
 * reads: Form_Load sets it to -1 for this menu, and only the exit button changes it here.
 */
#include "Reports.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "core/screens/picklists/party_search.h"
#include "core/run_state.h"
#include "main/screens/hub_buttons.h"
#include "core/screens/screen_registry.h"
#include "platform/ui/app.h"
#include "platform/ui/vb.h"

namespace main_program {
namespace {

// Each row gives the button index, caption, report number and screen name. Index 2, for example,
// sets report number 3 and opens "QuoteRep". An ampersand marks the Alt letter, and a doubled one
// shows as a single ampersand.
constexpr HubButton kCommand1[] = {
    {0, "&Invoices", 1, "InvoiceRep"},
    {1, "Customer  &Details", 2, "CustRep"},
    {2, "&Quotes ", 3, "QuoteRep"},
    {3, "&Adjustments", 4, "AdjustRep"},
    {4, "&Receipts", 5, "RecReport"},
    {5, "&Jobs", 6, "JobReport"},
    {6, "&Transactions/ Statements", 7, "Custran"},
    {7, "&Balance At", 8, "BalanceAt"},
};
constexpr HubButton kCommand4[] = {
    {0, "Sales Anal&ysis", 11, "SalesAnal"},
    {1, "Product &List", 12, "ProdList"},
    {2, "Bulk Pick Location ", 13, "BulkPic"},
    {3, "Products Invoiced from Jobs", 14, "JobProd"},
};
constexpr HubButton kCommand11[] = {
    {0, "S&upplier List", 30, "SuppRep"}, {1, "Tra&nsactions", 31, "SuppTran"},
    {2, "&Orders", 32, "OrderRep"},       {3, "Payments", 33, "SpayRep"},
    {4, "Invoices", 34, "SupInvRep"},     {5, "Adjust&ments", 35, "SAdjustRep"},
    {6, "&Expenses", 36, "ExpenseRep"},
};
// The ledger reports share their numbers with supplier reports 34 to 36; each report screen
// sets its own number when it produces.
constexpr HubButton kCommand7[] = {
    {0, "Pro&fit && Loss / Balance Sheet", 34, "ProfitL"},
    {1, "&Postings", 35, "PostRep"},
    {2, "Bu&siness Activity Info", 36, "BASrep"},
};

} // namespace

Reports::Reports() : ui::Form("Reports") {
    // Lets the form see F3, F4 and Esc before the button that has the focus.
    KeyPreview = true;
    SetCaption("Reports   <F3> Customers     <F4> Products");

    auto* grid = new QGridLayout(this);
    Frame1.SetCaption("Customer");
    AddHubButtons(Command1, kCommand1, Frame1, new QVBoxLayout(Frame1.widget()));
    Frame2.SetCaption("Product");
    AddHubButtons(Command4, kCommand4, Frame2, new QVBoxLayout(Frame2.widget()));
    Frame3.SetCaption("Supplier");
    AddHubButtons(Command11, kCommand11, Frame3, new QVBoxLayout(Frame3.widget()));
    Frame4.SetCaption("General Ledger");
    AddHubButtons(Command7, kCommand7, Frame4, new QVBoxLayout(Frame4.widget()));
    Frame5.SetCaption("Other");
    auto* other = new QVBoxLayout(Frame5.widget());
    Command20.SetCaption("&Help");
    Command2.SetCaption("E&xit");
    other->addWidget(Command20.widget());
    other->addWidget(Command2.widget());
    other->addStretch(1);

    // Customer and Supplier span both rows, which leaves column 1 between them for Product with
    // Other below it.
    grid->addWidget(Frame1.widget(), 0, 0, 2, 1);
    grid->addWidget(Frame2.widget(), 0, 1);
    grid->addWidget(Frame5.widget(), 1, 1);
    grid->addWidget(Frame3.widget(), 0, 2, 2, 1);
    grid->addWidget(Frame4.widget(), 0, 3);

    Command1.On().Click = [this](int Index) { Command1_Click(Index); };
    Command4.On().Click = [this](int Index) { Command4_Click(Index); };
    Command11.On().Click = [this](int Index) { Command11_Click(Index); };
    Command7.On().Click = [this](int Index) { Command7_Click(Index); };
    Command20.On().Click = [this](int) { Command20_Click(); };
    Command2.On().Click = [this](int) { Command2_Click(); };
}

void Reports::Form_Load() {
    // Set on loading, so that closing the menu by Esc or by opening a report leads back here.
    core::FunctionCode = -1;
    core::ProdSrchCaller = 0;
    core::Busy = 0;
}

void Reports::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    switch (KeyCode) {
    case ui::vbKeyF3:
        // The look-ups leave this menu loaded, unlike the reports, which unload it first.
        core::LookUpInPartySearch(core::kCustomerParty, core::SearchTable::Own);
        break;
    case ui::vbKeyF4:
        core::OpenScreen("ProdSrch");
        break;
    // The menu loop shows the reports menu again: FunctionCode is still -1.
    case ui::vbKeyEscape:
        Unload();
        break;
    default:
        break;
    }
}

// The number must be stored before the screen opens, as the screen may read it from then on.
// Unload closes the form, but the object belongs to RunMenus and outlives this call, and the
// screen name points into a constant table.
void Reports::OpenReport(int reportNumber, const char* screen) {
    core::ReportNumber = reportNumber;
    Unload();
    core::OpenScreen(screen);
}

void Reports::Command1_Click(int Index) {
    // An index that is not in the table gives a null pointer, and the click then does nothing.
    if (const HubButton* button = FindHubButton(kCommand1, Index)) OpenReport(button->code, button->screen);
}

void Reports::Command4_Click(int Index) {
    if (const HubButton* button = FindHubButton(kCommand4, Index)) OpenReport(button->code, button->screen);
}

void Reports::Command11_Click(int Index) {
    if (const HubButton* button = FindHubButton(kCommand11, Index)) OpenReport(button->code, button->screen);
}

void Reports::Command7_Click(int Index) {
    if (const HubButton* button = FindHubButton(kCommand7, Index)) OpenReport(button->code, button->screen);
}

void Reports::Command20_Click() {
    ui::ShowHelp("reports.hlp");
}

void Reports::Command2_Click() {
    // Any value but -1 makes RunMenus show the main menu. This must come after Form_Load's -1, so
    // it is set here, just before closing.
    core::FunctionCode = 0;
    Unload();
}

} // namespace main_program
