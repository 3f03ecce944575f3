/*
 * Maintains the general ledger accounts, each with a four-character code and a description.
 * Picking an entry in the list or leaving the code box fills the fields, and GLtype then labels
 * the account type from the code. Saving and deleting are done by SaveLedgerAccount and
 * DeleteLedgerAccount, which answer with a message; the screen compares that text with the exact
 * success wording to decide whether to refill the list and clear the fields. Changing the wording
 * there therefore means changing it here.
 */
#include "Genled.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/screens/line_editing.h"
#include "core/formats.h"
#include "core/screens/picklists/party_search.h"
#include "core/run_state.h"
#include "core/screens/screen_keys.h"
#include "core/table_access.h"
#include "core/user_rights.h"
#include "core/screen_seams.h"
#include "main/ledger/ledger_accounts.h"
#include "platform/ui/app.h"
#include "platform/ui/vb.h"
#include "records/genled.h"

namespace ledger {

Genled::Genled() : ui::Form("Genled") {
    KeyPreview = true;
    SetCaption("General Ledger Maintenance");
    setWindowFlags(windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(16, 16, 16, 16);
    page->setSpacing(12);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    Label1.Add(0).SetCaption("Ledger");
    Combo1.SetStyle(ui::ComboBox::DropDownList);
    Combo1.SetFontName("Courier New");
    Combo1.widget()->setMinimumWidth(340);
    grid->addWidget(Label1(0).widget(), 0, 0);
    grid->addWidget(Combo1.widget(), 0, 1, 1, 2);
    Label1.Add(1).SetCaption("Code");
    Text1.Add(0).SetMaxLength(4);
    Text1(0).widget()->setFixedWidth(60);
    grid->addWidget(Label1(1).widget(), 1, 0);
    grid->addWidget(Text1(0).widget(), 1, 1, Qt::AlignLeft);
    // Starts without text; GLtype writes the account type here.
    Label1.Add(4);
    grid->addWidget(Label1(4).widget(), 1, 2);
    Label1.Add(2).SetCaption("Description");
    // The same 32 characters that Combo1_Click cuts from an entry and Command1_Click pads to.
    Text1.Add(1).SetMaxLength(32);
    Text1(1).widget()->setMinimumWidth(280);
    grid->addWidget(Label1(2).widget(), 2, 0);
    grid->addWidget(Text1(1).widget(), 2, 1, 1, 2);
    grid->setColumnStretch(2, 1);
    page->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    Command1.SetCaption("&Save");
    Command3.SetCaption("&New");
    Command4.SetCaption("&Delete");
    Command5.SetCaption("&Help");
    Command2.SetCaption("E&xit");
    for (ui::CommandButton* b : {&Command1, &Command3, &Command4, &Command5, &Command2})
        buttons->addWidget(b->widget());
    page->addLayout(buttons);

    Combo1.On().Click = [this](int) { Combo1_Click(); };
    Combo1.On().KeyPress = [this](int, int& KeyAscii) { Combo1_KeyPress(KeyAscii); };
    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Command1.On().Click = [this](int) { Command1_Click(); };
    Command3.On().Click = [this](int) { Command3_Click(); };
    Command4.On().Click = [this](int) { Command4_Click(); };
    Command5.On().Click = [](int) { ui::ShowHelp("genled.hlp"); };
    Command2.On().Click = [this](int) { Unload(); };
}

void Genled::Form_Load() {
    core::OpenTable("genled", kGenledSlot, "CODE", kGenledCodeTagSlot);
    // Without the open table there is nothing to fill the list from.
    if (!core::Slot(kGenledSlot)) return;
    GLcombo();
}

void Genled::Form_Unload(int&) {
    core::CloseAllTables();
}

// F2 saves without the focus leaving the current box, so Text1_LostFocus may not have run;
// Command1_Click therefore pads the code itself.
void Genled::Form_KeyDown(int& KeyCode, int) {
    const auto lookUpCustomers = [] {
        core::LookUpInPartySearch(core::kCustomerParty, core::SearchTable::Own);
    };
    core::RunScreenKey(KeyCode, *this, {{ui::vbKeyF2, [this] { Command1_Click(); }}, {ui::vbKeyF3, lookUpCustomers}});
}

// Works from the code box alone, so it has to be called after each change of the code.
void Genled::GLtype() {
    Label1(4).SetCaption(LedgerTypeLabel(Text1(0).Text()));
}

void Genled::GLcombo() {
    core::FillLedgerCombo(Combo1, kGenledSlot);
}

// Reads the account from the entry's text, not from the table: "0100 Bank" gives code "0100" from
// positions 1 to 4 and "Bank" from position 6 on. The layout must match what FillLedgerCombo
// writes.
void Genled::Combo1_Click() {
    const std::string entry = Combo1.Text();
    Text1(0).SetText(records::Mid(entry, 1, 4));
    Text1(1).SetText(core::TrimRight(records::Mid(entry, 6, 32)));
    GLtype();
}

void Genled::Combo1_KeyPress(int& KeyAscii) {
    ui::MoveOnEnter(KeyAscii, &Text1(0));
}

void Genled::Text1_GotFocus(int Index) {
    Text1(Index).SelectAll();
}

// Only leaving the code box looks up an account. The code is padded first, so 12 is searched as
// "0012", and the name is then read from the shared core::RecordBuffer that the search fills.
void Genled::Text1_LostFocus(int Index) {
    if (Index != 0) return;
    Text1(0).SetText(core::ZeroPad(Text1(0).Text(), 4));
    core::FindRecord(Text1(0).Text(), kGenledSlot);
    Text1(1).SetText(core::TrimRight(records::Genled.get(core::RecordBuffer, "NAME")));
    GLtype();
}

void Genled::Text1_KeyPress(int Index, int& KeyAscii) {
    ui::MoveOnEnter(KeyAscii, Index == 0 ? static_cast<ui::Control*>(&Text1(1)) : &Command1);
}

void Genled::Command1_Click() {
    // Kept before padding, because SaveLedgerAccount receives the code as typed while the box
    // shows the padded one.
    const std::string typed = Text1(0).Text();
    Text1(0).SetText(core::ZeroPad(typed, 4));
    Text1(1).SetText(core::PadRight(Text1(1).Text(), 32));
    const std::string message = SaveLedgerAccount(typed, Text1(1).Text());
    if (message.empty()) return;
    core::MsgBox(message);
    // After any other message the entries stay on the screen, so the user can correct them and
    // save again.
    if (message != "Information Saved") return;
    GLcombo();
    Command3_Click();
}

// Clears the screen only and touches no record; Command1_Click also uses it to make ready for the
// next account after a save.
void Genled::Command3_Click() {
    Text1(0).SetText("");
    Text1(1).SetText("");
    // The type label goes with the code it describes.
    Label1(4).SetCaption("");
    Text1(0).SetFocus();
}

// The user's right is checked before the screen changes. Padding comes before the question, so the
// code the user confirms is exactly the one passed on for deletion.
void Genled::Command4_Click() {
    if (!core::UserMay(core::UserAction::Delete)) return;
    Text1(0).SetText(core::ZeroPad(Text1(0).Text(), 4));
    const std::string code = Text1(0).Text();
    if (core::MsgBox("Delete ledger " + code + "?", ui::vbYesNo) != ui::vbYes) return;
    const std::string message = DeleteLedgerAccount(code);
    // An empty message ends the deletion quietly, with list and fields left as they are.
    if (message.empty()) return;
    // The list is refilled before the message box opens, so the deleted account is already gone
    // from it while the message shows.
    if (message == "Ledger deleted!") GLcombo();
    core::MsgBox(message);
    // The fields are cleared only once the message is closed, and only after a real deletion; a
    // refused account stays on view.
    if (message == "Ledger deleted!") {
        Text1(0).SetText("");
        Text1(1).SetText("");
        Label1(4).SetCaption("");
    }
}

} // namespace ledger
