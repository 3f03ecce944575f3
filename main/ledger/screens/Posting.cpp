/*
 * Enters a posting between two ledger accounts and lists or deletes the postings of the first. The
 * boxes are passed as text to the save and delete functions, whose returned message both tells the
 * user the outcome and decides whether the list is read again. Both account lists are filled from
 * genled, so that table is opened first, and the posting table follows with its two tags. The list
 * belongs to the account in Combo1 and is rebuilt when that box loses the focus and after each
 * successful save or delete.
 */
#include "Posting.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/answers.h"
#include "core/dates.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/screens/line_editing.h"
#include "core/screens/picklists/party_search.h"
#include "core/screens/screen_keys.h"
#include "core/table_access.h"
#include "main/ledger/ledger_accounts.h"
#include "main/ledger/manual_postings.h"
#include "platform/ui/app.h"
#include "platform/ui/vb.h"

namespace ledger {
namespace {

// The account code is the first four characters of a list entry. With nothing chosen the text is
// empty and so is the code, since taking a substring from position 0 of an empty string is valid.
std::string CodeOf(const ui::ComboBox& combo) {
    return combo.Text().substr(0, 4);
}

} // namespace

Posting::Posting() : ui::Form("Posting") {
    KeyPreview = true;
    SetCaption("Postings to General Ledger");
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(16, 16, 16, 16);
    page->setSpacing(10);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    Label1.Add(0).SetCaption("Date");
    Text1.Add(0).SetMaxLength(10);
    Text1(0).widget()->setFixedWidth(100);
    grid->addWidget(Label1(0).widget(), 0, 0);
    grid->addWidget(Text1(0).widget(), 0, 1, Qt::AlignLeft);
    auto* options = new QHBoxLayout(Frame1.widget());
    Option1.SetCaption("Add to Ledger 1");
    Option2.SetCaption("Take from Ledger 1");
    options->addWidget(Option1.widget());
    options->addWidget(Option2.widget());
    // Adding is the default direction. The two buttons sit in Frame1 and exclude each other, so
    // Command1_Click needs to look at Option1 alone.
    Option1.SetValue(true);
    grid->addWidget(Frame1.widget(), 1, 1, 1, 2, Qt::AlignLeft);
    Label1.Add(1).SetCaption("Ledger 1");
    Label1.Add(2).SetCaption("Ledger 2");
    Label1.Add(3).SetCaption("balanced by ..");
    for (ui::ComboBox* combo : {&Combo1, &Combo2}) {
        combo->SetStyle(ui::ComboBox::DropDownList);
        combo->SetFontName("Courier New");
        combo->widget()->setMinimumWidth(340);
    }
    grid->addWidget(Label1(1).widget(), 2, 0);
    grid->addWidget(Combo1.widget(), 2, 1, 1, 2);
    grid->addWidget(Label1(3).widget(), 3, 1);
    grid->addWidget(Label1(2).widget(), 4, 0);
    grid->addWidget(Combo2.widget(), 4, 1, 1, 2);
    Label1.Add(4).SetCaption("Amount");
    Text1.Add(1).SetMaxLength(10);
    Text1(1).widget()->setFixedWidth(100);
    grid->addWidget(Label1(4).widget(), 5, 0);
    grid->addWidget(Text1(1).widget(), 5, 1, Qt::AlignLeft);
    Label1.Add(5).SetCaption("Details");
    Text1.Add(2).SetMaxLength(28);
    Text1(2).widget()->setMinimumWidth(260);
    grid->addWidget(Label1(5).widget(), 6, 0);
    grid->addWidget(Text1(2).widget(), 6, 1, 1, 2);
    grid->setColumnStretch(2, 1);
    page->addLayout(grid);

    Label1.Add(6).SetCaption("Existing Postings for Ledger 1");
    // These headings sit above the list in the same fixed-width font, so their spacing has to
    // follow the layout of the lines that ForEachPostingLine delivers.
    Label1.Add(7).SetCaption("Date      T/F Code1 Code2   Amount    Details");
    Label1(7).SetFontName("Courier New");
    List1.SetFontName("Courier New");
    List1.widget()->setMinimumSize(620, 180);
    page->addWidget(Label1(6).widget());
    page->addWidget(Label1(7).widget());
    page->addWidget(List1.widget(), 1);

    auto* buttons = new QHBoxLayout;
    Command1.SetCaption("Sa&ve");
    Command4.SetCaption("&Delete");
    Command3.SetCaption("&Help");
    Command2.SetCaption("E&xit");
    for (ui::CommandButton* b : {&Command1, &Command4, &Command3, &Command2})
        buttons->addWidget(b->widget());
    page->addLayout(buttons);

    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Combo1.On().KeyPress = [this](int, int& KeyAscii) { ui::MoveOnEnter(KeyAscii, &Combo2); };
    Combo2.On().KeyPress = [this](int, int& KeyAscii) { ui::MoveOnEnter(KeyAscii, &Text1(1)); };
    // The postings are listed when the box is left, not on each change, so stepping through the
    // accounts with the arrow keys does not read the posting table every time.
    Combo1.On().LostFocus = [this](int) { GetExistPost(); };
    Command1.On().Click = [this](int) { Command1_Click(); };
    Command4.On().Click = [this](int) { Command4_Click(); };
    Command3.On().Click = [](int) { ui::ShowHelp("genled.hlp"); };
    Command2.On().Click = [this](int) { Unload(); };
}

// Each table is tested after opening, and loading stops if its slot is empty, because the next
// steps use it: the account lists need genled, and the CODE2 tag needs posting.
void Posting::Form_Load() {
    core::OpenTable("genled", kGenledSlot, "CODE", kGenledCodeTagSlot);
    if (!core::Slot(kGenledSlot)) return;
    GLcomboP(1);
    GLcomboP(0);
    core::OpenTable("posting", kPostingSlot, "CODE1", kCode1TagSlot);
    if (!core::Slot(kPostingSlot)) return;
    core::TakeTag(kPostingSlot, "CODE2", kCode2TagSlot);
}

void Posting::Form_Unload(int&) {
    core::CloseAllTables();
}

void Posting::Form_KeyDown(int& KeyCode, int) {
    const auto lookUpCustomers = [] {
        core::LookUpInPartySearch(core::kCustomerParty, core::SearchTable::Own);
    };
    // F2 runs the same handler as the Save button, so both ways of saving go through the same
    // checks.
    core::RunScreenKey(KeyCode, *this, {{ui::vbKeyF1, lookUpCustomers}, {ui::vbKeyF2, [this] { Command1_Click(); }}});
}

void Posting::GLcomboP(int which) {
    core::FillLedgerCombo(which == 1 ? Combo1 : Combo2, kGenledSlot);
}

// The list is cleared first, so an account without postings shows an empty list and not the lines
// of the account before it.
void Posting::GetExistPost() {
    List1.Clear();
    ForEachPostingLine(CodeOf(Combo1), [this](const std::string& line) { List1.AddItem(line); });
}

void Posting::Text1_GotFocus(int Index) {
    Text1(Index).SelectAll();
}

// Only the date is checked here. The amount and the details go to SaveManualPosting as they were
// typed.
void Posting::Text1_LostFocus(int Index) {
    if (Index == 0) Text1(0).SetText(core::ValidateDate(Text1(0).Text()));
}

void Posting::Text1_KeyPress(int Index, int& KeyAscii) {
    // Enter walks the entry boxes round, from the details back to the date: a posting is saved
    // only by asking for it (Save, F2), never by one Enter too many.
    ui::Control* next = Index == 0   ? static_cast<ui::Control*>(&Combo1)
                        : Index == 1 ? static_cast<ui::Control*>(&Text1(2))
                                     : &Text1(0);
    ui::MoveOnEnter(KeyAscii, next);
}

// The direction is passed as "T" when Add to Ledger 1 is chosen and as "F" otherwise. An empty
// message ends the handler with the boxes untouched and nothing shown.
void Posting::Command1_Click() {
    const std::string message = SaveManualPosting(Text1(0).Text(), Option1.Value() ? "T" : "F", CodeOf(Combo1),
                                                  CodeOf(Combo2), Text1(1).Text(), Text1(2).Text());
    if (message.empty()) return;
    // Success is recognised by this exact text, so rewording it in SaveManualPosting without
    // changing it here would leave the amount in the box and the list out of date.
    const bool saved = message == "Information Saved!";
    // Each posting's amount is typed afresh: one left in the box would go into the next save.
    if (saved) {
        Text1(1).SetText("");
        // The posting just saved is listed at once.
        GetExistPost();
    }
    // The message comes after the list has been refreshed, so the new posting is already there
    // behind it. The focus is moved last, once the message box is gone, and only after a save;
    // after a refusal the boxes keep their contents for correction.
    core::MsgBox(message);
    if (saved) Combo1.SetFocus();
}

// The posting to delete is identified by the text of its list line alone. With no line chosen the
// index is -1 and an empty line is passed, so DeleteManualPosting also has to deal with that case.
void Posting::Command4_Click() {
    const int index = List1.ListIndex();
    const std::string line = index >= 0 ? List1.List(index) : std::string();
    const std::string message = DeleteManualPosting(line, core::ScreenAnswers());
    // As with saving, the exact text marks success. The list is read again only then, so a refused
    // or abandoned delete keeps the chosen line.
    if (message == "Posting Deleted!") GetExistPost();
    if (!message.empty()) core::MsgBox(message);
}

} // namespace ledger
