/*
 * Builds the main menu from constant button tables and opens the chosen entry screen. A click
 * handler finds its row by index, sets whatever shared state that screen needs, and calls
 * OpenFromMenu, which stores the function code, unloads the menu and opens the screen by name.
 * RunMenus then builds a fresh menu, whose Form_Load clears the shared selections again. The
 * reports button opens nothing itself; it only leaves a function code that sends RunMenus to the
 * other menu.
 */
#include "menu.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <string>

#include "core/formats.h"
#include "core/screens/picklists/party_search.h"
#include "core/program_end.h"
#include "core/run_state.h"
#include "main/screens/hub_buttons.h"
#include "core/screens/screen_registry.h"
#include "platform/ui/app.h"
#include "platform/ui/vb.h"
#include "records/config1.h"

namespace main_program {
namespace {

// Each button's Alt letter is its own, and none is X, the letter of every screen's "E&xit": a
// second Alt+X after a screen closed opens nothing. The captions hold 23 letters other than X for
// 25 buttons, so "Postings" and "Product Group", among the least used, have none.
constexpr HubButton kCommand1[] = {
    {0, "&Customer Details", 11, "Customer"},
    {1, "&Invoice", 12, "Invoice"},
    {2, "&Quote", 13, "QuoteF"},
    {3, "Jo&b", 14, "Job"},
    {4, "&Worksheets", 15, "WorkSheet"},
    {6, "&Receipts", 17, "Receipts"},
    {8, "&Adjustments", 19, "Adjust"},
};
// The fifth field is the comments mode, so the payments row needs a nullptr there for its text to
// land in the tool tip.
constexpr HubButton kCommand2[] = {
    {0, "&Supplier Details", 21, "Supplier"},
    {1, "&Purchase Orders", 22, "PurchaseOrd"},
    {2, "Invoices / Stoc&k Purchase", 23, "Sinvoice"},
    {3, "Paymen&ts", 24, "SuppPay", nullptr, "Payments to suppliers"},
    {4, "Expe&nses", 25, "Expense"},
    {5, "Ad&justments", 26, "SAdjust"},
};
constexpr HubButton kCommand7[] = {
    {0, "&General Ledger", 31, "Genled"},
    {1, "Postings", 32, "Posting"},
};
// Three rows open the same "Comments" screen and differ only in the mode in the fifth field.
// "SpecInst" is a screen of its own and has no mode.
constexpr HubButton kCommand3[] = {
    {0, "Pr&oduct", 41, "Product"},
    {1, "Product Group", 42, "ProductGrp"},
    {2, "Rep &Details", 43, "RepDetails"},
    {3, "Deliver&y Instructions", 44, "Comments", "DelivIns"},
    {4, "Co&mments", 45, "Comments", "Comments"},
    {5, "Ser&vices List", 46, "Comments", "ServDes"},
    {6, "Specia&l Instructions", 47, "SpecInst"},
};

// The quote screen works on the shared document routines in quote mode while it is open.
constexpr int kQuoteButton = 2;

} // namespace

menu::menu() : ui::Form("menu") {
    KeyPreview = true;
    // The program's hub: only "Q&uit" ends the program.
    EscapeExits = false;
    SetCaption("corvantile - Picture Framing Office");

    auto* page = new QVBoxLayout(this);
    auto* heading = new QHBoxLayout;
    // Both labels are created here because Form_Load addresses them by index. The stretch of 1
    // gives label 0 the spare width and pushes the user label to the right.
    heading->addWidget(Label1.Add(0).widget(), 1);
    heading->addWidget(Label1.Add(1).widget());
    Label1(0).SetFontSize(12);
    Label1(0).SetFontBold(true);
    page->addLayout(heading);

    auto* columns = new QHBoxLayout;
    auto* customers = new QVBoxLayout(Frame1.widget());
    AddHubButtons(Command1, kCommand1, Frame1, customers);
    auto* suppliers = new QVBoxLayout(Frame2.widget());
    AddHubButtons(Command2, kCommand2, Frame2, suppliers);
    // AddHubButtons ends each group with a stretch, so the ledger buttons share the supplier
    // frame's spare height, and this spacing keeps the groups apart when there is none.
    suppliers->addSpacing(12);
    AddHubButtons(Command7, kCommand7, Frame2, suppliers);
    auto* others = new QVBoxLayout(Frame3.widget());
    AddHubButtons(Command3, kCommand3, Frame3, others);
    for (auto* frame : {&Frame1, &Frame2, &Frame3})
        columns->addWidget(frame->widget());
    page->addLayout(columns);

    auto* bottom = new QHBoxLayout;
    Command17.SetCaption("R&eports");
    Command16.SetCaption("&Help");
    Mexit.SetCaption("Q&uit");
    for (auto* b : {&Command17, &Command16, &Mexit})
        bottom->addWidget(b->widget());
    page->addLayout(bottom);

    Command1.On().Click = [this](int Index) { Command1_Click(Index); };
    Command2.On().Click = [this](int Index) { Command2_Click(Index); };
    Command7.On().Click = [this](int Index) { Command7_Click(Index); };
    Command3.On().Click = [this](int Index) { Command3_Click(Index); };
    Command17.On().Click = [this](int) { Command17_Click(); };
    Command16.On().Click = [this](int) { Command16_Click(); };
    Mexit.On().Click = [this](int) { Mexit_Click(); };
}

void menu::Form_Load() {
    // From here to PrintRunEnded, values that an earlier screen may have left are reset, so the
    // next screen starts without an old caller, key or count.
    HotKeyCountdown = 0;
    core::CustSrchCaller = 0;
    core::SuppSrchCaller = 0;
    core::ProdSrchCaller = 0;
    core::DocumentKind = 0;
    core::ShowConvertedLines = 0;
    core::NotesKey.clear();
    core::PickedCode.clear();
    core::CustomerEditorKey.clear();
    core::DepositCustomerKey.clear();
    core::JobsListCustomer.clear();
    core::ConsignmentRecord.clear();
    core::ProductLineCount = 0;
    core::PrintRunEnded = false;
    // Needs core::ConfigRecord1, which Main fills before the menus run.
    const std::string businessName = records::BusinessDetails.get(core::ConfigRecord1, "BusinessName");
    Label1(0).SetCaption(core::TrimRight(businessName) + "\r\n" + "  Ver " + "1350");
    Label1(1).SetCaption("  User " + core::UserId);
}

void menu::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    if (KeyCode == ui::vbKeyF1) core::LookUpInPartySearch(core::kCustomerParty, core::SearchTable::Own);
}

// The codes in the tables run from 11 to 47, so none is the -1 that selects the reports menu. The
// code is set before the screen opens, and the menu is unloaded first so that it does not stay
// behind the screen.
void menu::OpenFromMenu(int functionCode, const char* screen) {
    core::FunctionCode = functionCode;
    Unload();
    core::OpenScreen(screen);
}

void menu::Command1_Click(int Index) {
    // The index is looked up, not used as a position: the table skips 5 and 7, so index 6 is its
    // sixth row and gives code 17.
    const HubButton* button = FindHubButton(kCommand1, Index);
    if (!button) return;
    core::DocumentKind = 0;
    core::CustomerCodeColumn = 24;
    // Set before the screen opens and put back to 0 after OpenFromMenu returns, which is when the
    // quote screen has closed. Other buttons in this column run with 0.
    if (Index == kQuoteButton) core::DocumentKind = 1;
    OpenFromMenu(button->code, button->screen);
    if (Index == kQuoteButton) core::DocumentKind = 0;
}

void menu::Command2_Click(int Index) {
    if (const HubButton* button = FindHubButton(kCommand2, Index)) OpenFromMenu(button->code, button->screen);
}

void menu::Command7_Click(int Index) {
    if (const HubButton* button = FindHubButton(kCommand7, Index)) OpenFromMenu(button->code, button->screen);
}

void menu::Command3_Click(int Index) {
    const HubButton* button = FindHubButton(kCommand3, Index);
    if (!button) return;
    // Rows without a mode leave the previous value in place.
    if (button->commentsMode) core::CommentsMode = button->commentsMode;
    OpenFromMenu(button->code, button->screen);
}

void menu::Command17_Click() {
    core::FunctionCode = -1;
    Unload();
}

void menu::Command16_Click() {
    ui::ShowHelp("corva32.hlp");
}

void menu::Mexit_Click() {
    // Set before the end is requested, so that RunMenus, if control does come back to it, finds
    // the flag and returns instead of building another menu.
    quitChosen_ = true;
    Unload();
    // The clean-ups registered at program end close the tables, gst.dat and the update lock.
    core::EndProgram(0);
}

} // namespace main_program
