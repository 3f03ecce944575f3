/*
 * Runs the adjustments screen for customers and, through the protected constructor, for suppliers;
 * an AdjustParty supplies the texts, tables and functions that differ. Leaving the search-key box
 * looks the party up into core::MasterRecord, fills the labels and lists its adjustments. Save
 * gathers the boxes into an entry for the party's save function, while Delete passes the selected
 * list line and the code from MasterRecord to its remove function. The ledger account list,
 * Combo1(2), exists for suppliers only, so code touching it must first check the party.
 */
#include "Adjust.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "main/receivables/adjustment_save.h"
#include "core/adjustments.h"
#include "core/dates.h"
#include "core/document_counters.h"
#include "core/screens/editor_rows.h"
#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/screens/line_editing.h"
#include "core/money_rules.h"
#include "core/screens/picklists/pick_lists.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "core/screen_seams.h"
#include "platform/ui/vb.h"
#include "records/layout.h"

namespace receivables {
namespace {

bool Supplier(const AdjustParty& party) {
    return party.supplierTerms;
}

constexpr int kPartyListCaller = 1;
// Position of "90+ Days" in the period list that Form_Load fills; the two must change together.
constexpr int kNinetyDays = 3;
constexpr const char* kNormalAccount = "5020";
constexpr const char* kOpeningAccount = "1010";

AdjustParty CustomerParty() {
    AdjustParty p;
    p.formName = "Adjust";
    p.caption = "Customer Adjustments    <F3> Customer  <F4> Product";
    p.partyTable = "customer";
    p.adjustmentTable = "Adjust";
    p.ledgerTable = "Genled";
    p.counter = 11;
    p.nextNumberLabel = 18;
    p.taxInvoiceCaption = "Tax Invoice Number";
    p.amountNote = "";
    p.gstCaption = "GST";
    p.reduceNote = "To reduce customer balances enter a negative amount.  (Type a minus sign \"-\" before "
                   "the amount.)";
    p.listTitle = "Existing Adjustments for Customer";
    p.listHeading = "Date        Total Inc      GST   Number   Details";
    p.listWidth = 81;
    p.party = &core::kCustomerParty;
    p.supplierTerms = false;
    p.save = SaveCustomerAdjustment;
    // Has no captures, so it converts to the plain function pointer AdjustParty holds. Any outcome
    // other than Deleted becomes false, and the screen shows one message for them.
    p.remove = [](std::string_view line, std::string_view code) {
        return DeleteCustomerAdjustment(line, code) == AdjustmentDeleteOutcome::Deleted;
    };
    p.lines = AdjustmentLines;
    return p;
}

} // namespace

Adjust::Adjust() : Adjust(CustomerParty()) {}

// The form name is read before the party is moved from. partyBox_ is built from party_, so party_
// must stay declared ahead of it in the class.
Adjust::Adjust(AdjustParty party)
    : ui::Form(party.formName), party_(std::move(party)),
      // The list keeps the fixed size it is given as an entry screen's list.
      partyBox_({*party_.party, kPartyListCaller, -1}, *this, Text1, 0, 1, List1, [this] { PartyLookup(); }) {
    SetCaption(party_.caption);
    KeyPreview = true;
    const QFont fixed = core::EntryListFont();
    const int charWidth = QFontMetrics(font()).horizontalAdvance('W');
    // Captions from 100 up are fixed texts: 100 to 105 for the boxes, 106 to 108 for the lists,
    // 109 and above for the rest. The lower numbers are labels that change while the screen runs,
    // apart from the supplier's amount note.
    auto caption = [this](int index, const char* text) { return core::AddCaption(Label1, index, text); };

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(8);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    struct Box {
        int index;
        const char* caption;
        int maxLength, widthChars;
    };
    const Box boxes[] = {{0, "Searchkey", 10, 11},
                         {1, "Date", 10, 10},
                         {2, party_.taxInvoiceCaption, 8, 9},
                         {3, "Amount", 10, 11},
                         {4, party_.gstCaption, 10, 11},
                         {5, "Details", 32, 30}};
    int row = 0;
    for (const Box& b : boxes) {
        grid->addWidget(caption(100 + b.index, b.caption), row, 0);
        ui::TextBox& t = Text1.Add(b.index);
        t.SetMaxLength(b.maxLength);
        t.widget()->setFixedWidth(charWidth * b.widthChars + 12);
        if (b.index == 3 || b.index == 4) t.SetAlignment(1);
        if (b.index == 3) {
            // "Ex GST" or "Inc  GST" stands right beside the amount.
            auto* amount = new QHBoxLayout;
            amount->addWidget(t.widget());
            amount->addWidget(caption(6, party_.amountNote));
            amount->addStretch(1);
            grid->addLayout(amount, row, 1, 1, 3);
        } else {
            grid->addWidget(t.widget(), row, 1, Qt::AlignLeft);
        }
        ++row;
        // The code, name and summary rows go in right after the search key, which is why row is
        // counted by hand and does not follow the box index.
        if (b.index == 0) {
            grid->addWidget(caption(110, "Code"), row, 0);
            grid->addWidget(caption(12, ""), row++, 1);
            grid->addWidget(caption(111, "Name"), row, 0);
            grid->addWidget(caption(14, "Not selected"), row++, 1, 1, 3);
            QWidget* summary = caption(15, "");
            // Room for the address and balance lines from the start: the boxes below stay where
            // the clerk aims at them when a party is looked up.
            summary->setMinimumHeight(QFontMetrics(summary->font()).lineSpacing() * 2 + 2);
            grid->addWidget(summary, row++, 0, 1, 4);
        }
    }
    // Customers get no third list, so Combo1(2) is never created for them.
    const int lists = Supplier(party_) ? 3 : 2;
    const char* listCaptions[] = {"Type", "Period", "GL Code"};
    for (int index = 0; index < lists; ++index) {
        grid->addWidget(caption(106 + index, listCaptions[index]), row, 0);
        Combo1.Add(index).SetStyle(ui::ComboBox::DropDownList);
        grid->addWidget(Combo1(index).widget(), row++, 1, 1, index == 2 ? 3 : 1, Qt::AlignLeft);
    }
    grid->addWidget(caption(109, "Next Adjustment Number"), row, 0);
    grid->addWidget(caption(party_.nextNumberLabel, ""), row++, 1);
    grid->setColumnStretch(3, 1);
    page->addLayout(grid);
    page->addWidget(caption(112, party_.reduceNote));
    page->addWidget(caption(113,
                            "For negative amounts,  if 90+ Days is selected then the oldest balances will be "
                            "adjusted."));
    page->addWidget(caption(114, party_.listTitle));
    QWidget* heading = caption(115, party_.listHeading);
    heading->setFont(fixed);
    page->addWidget(heading);
    List2.widget()->setFont(fixed);
    // Wide enough for a whole list line in the fixed font plus three characters: 84 for the
    // customer's 81.
    List2.widget()->setMinimumSize(
        QFontMetrics(fixed).horizontalAdvance(QString(party_.listWidth + 3, '0')), 140);
    page->addWidget(List2.widget(), 1);
    core::AddEntryButtons(page, Command1, Command3, "&Delete", Command4);

    partyBox_.Prepare();
    core::PrepareEntryTypeAheadList(List1);

    // Tab order follows the entry: boxes, lists, Save, then the existing adjustments with Delete,
    // and Exit last.
    std::vector<QWidget*> order;
    for (int i = 0; i <= 5; ++i)
        order.push_back(Text1(i).widget());
    for (int i = 0; i < lists; ++i)
        order.push_back(Combo1(i).widget());
    for (QWidget* w : {Command1.widget(), List2.widget(), Command3.widget(), Command4.widget()})
        order.push_back(w);
    core::ChainTabOrder(order);

    Command1.On().Click = [this](int) { Command1_Click(); };
    Command3.On().Click = [this](int) { Command3_Click(); };
    Command4.On().Click = [this](int) { Unload(); };
    Text1.On().Change = [this](int Index) { partyBox_.Changed(Index); };
    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().KeyDown = [this](int Index, int& KeyCode, int) {
        if (KeyCode == ui::vbKeyDown) NextControl(Index)->SetFocus();
    };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { ui::MoveOnEnter(KeyAscii, NextControl(Index)); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
    Combo1.On().Click = [this](int Index) { Combo1_Click(Index); };
    Combo1.On().KeyPress = [this](int Index, int& KeyAscii) { Combo1_KeyPress(Index, KeyAscii); };
}

void Adjust::Form_Load() {
    *party_.party->searchCaller = 1;
    core::PriceLevel = 0;
    // The rate of the date typed: no document screen's GST-free flag applies here.
    core::GstFree = 0;
    // When the tables do not open, the lists stay empty and no next number is shown.
    if (!core::OpenAdjustmentTables(party_.partyTable, party_.adjustmentTable, party_.ledgerTable)) return;
    // Command1_Click saves list positions, not texts, so the order here is part of the data: 0
    // normal, 1 opening balance. The periods likewise run from 0 for current to 3 for 90+ days.
    for (const char* type : {"Normal Adjustment", "Opening Balance"})
        Combo1(0).AddItem(type);
    for (const char* period : {"Current Account", "30 Days", "60 Days", "90+ Days"})
        Combo1(1).AddItem(period);
    Combo1(0).SetListIndex(0);
    Combo1(1).SetListIndex(0);
    if (Supplier(party_)) {
        // The account list has to be filled before SelectAccount can find the default in it.
        core::ForEachLedgerEntry([this](const std::string& entry) { Combo1(2).AddItem(entry); },
                                 core::kAdjustmentGenledSlot);
        SelectAccount(kNormalAccount);
    }
    // For display only: the entry built in Command1_Click carries no number.
    Label1(party_.nextNumberLabel).SetCaption(core::NextNumber(party_.counter, 0));
    Text1(0).SetFocus();
}

void Adjust::Form_Unload(int&) {
    core::CloseAllTables();
}

void Adjust::Form_KeyDown(int& KeyCode, int) {
    switch (KeyCode) {
    case ui::vbKeyF2:
        // Clearing the key code marks the key as used, so it is not handled a second time.
        KeyCode = 0;
        Command1_Click();
        return;
    case ui::vbKeyF4:
        KeyCode = 0;
        // A look-up only: nothing is taken from the search.
        core::PickedText.clear();
        core::OpenScreen("ProdSrch");
        return;
    default:
        partyBox_.Keys(KeyCode);
    }
}

// --- boxes and lists -------------------------------------------------------------------------

void Adjust::Text1_GotFocus(int Index) {
    // PickListState is 3 just while the code sets the text. It must go back to 0, or the clerk's
    // own typing would meet the state meant for this change.
    PickListState = 3;
    Text1(Index).SetText(core::TrimRight(Text1(Index).Text()));
    PickListState = 0;
    Text1(Index).SelectAll();
}

// Boxes 0 to 4 lead to the next box, and the details box leads to the type list. Enter and the
// down arrow both use this path.
ui::Control* Adjust::NextControl(int Index) {
    if (Index < 5) return &Text1(Index + 1);
    return &Combo1(0);
}

void Adjust::Combo1_KeyPress(int Index, int& KeyAscii) {
    // Enter in the account list does nothing.
    if (Index == 2) {
        if (KeyAscii == ui::vbKeyReturn) KeyAscii = 0;
        return;
    }
    // Enter goes from type to period and from there to Save, so a supplier's account list is
    // passed over and is reached with Tab or the mouse. The cast gives both branches of the
    // conditional one pointer type.
    ui::MoveOnEnter(KeyAscii, Index == 0 ? static_cast<ui::Control*>(&Combo1(1)) : &Command1);
}

void Adjust::Combo1_Click(int Index) {
    if (Index != 0) return;
    // An opening balance fills in the details text and moves a supplier's account to 1010; a
    // normal adjustment moves the account back to 5020. This replaces an account the clerk picked
    // earlier.
    const bool opening = Combo1(0).ListIndex() == core::kAdjustmentOpeningBalance;
    if (opening) Text1(5).SetText("Opening Balance");
    if (Supplier(party_)) SelectAccount(opening ? kOpeningAccount : kNormalAccount);
}

void Adjust::SelectAccount(const std::string& code) {
    // rfind with position 0 tests only the start of the line, so a code appearing later in an
    // entry's text does not match.
    for (int i = 0; i < Combo1(2).ListCount(); ++i)
        if (Combo1(2).List(i).rfind(code, 0) == 0) {
            Combo1(2).SetListIndex(i);
            return;
        }
}

void Adjust::Text1_LostFocus(int Index) {
    // Focus can also be lost while the form is closing, when Form_Unload may have closed the
    // tables the look-up needs.
    if (!IsLoaded()) return;
    if (Index == 0) {
        PartyLookup();
    } else if (Index == 1) {
        PickListState = 3;
        Text1(1).SetText(core::ValidateDate(Text1(1).Text()));
        PickListState = 0;
    } else if (Index == 3) {
        LeaveAmount();
    }
}

void Adjust::LeaveAmount() {
    const double amount = core::NumericValue(Text1(3).Text());
    // Runs each time the amount box is left, so another period chosen for a negative amount lasts
    // only until the clerk passes through that box again.
    if (amount < 0) Combo1(1).SetListIndex(kNinetyDays);
    // Sets core::GstRate for the date in box 1, so it has to come before the calculation, and the
    // date has to be entered before the amount.
    core::GetGstRate(core::DateToKey(Text1(1).Text()));
    // A supplier's amount includes its GST; a customer's has it added.
    const double gst = Supplier(party_) ? core::GstInside(amount, core::GstRate) : amount * core::GstRate;
    // Replaces whatever the GST box held. A figure typed over it afterwards is what gets saved,
    // unless the amount box is left again.
    Text1(4).SetText(core::Trim(core::FormatMoney(gst, 10)));
}

// --- the party -------------------------------------------------------------------------------

void Adjust::PartyLookup() {
    // On success core::MasterRecord holds the party, and the fields below as well as PartyCode
    // read from it.
    const bool found = core::LookUpSearchKey(Text1(0), core::kAdjustmentPartySlot, core::kAdjustmentPartySearchTag);
    if (!found) {
        // Save takes the party code from this label, so emptying it keeps an earlier party from
        // being used for a key that was not found.
        Label1(12).SetCaption("");
        Label1(14).SetCaption("Not selected");
        List2.Clear();
    } else {
        const std::string& r = core::MasterRecord;
        auto field = [this, &r](const char* name) { return core::Trim(party_.party->layout.get(r, name)); };
        std::string summary;
        if (!Supplier(party_)) {
            // Only "T" means trade; any other value counts as wholesale, level 0.
            core::PriceLevel = field("TRADE") == "T" ? 1 : 0;
            Label1(6).SetCaption("Ex GST");
            summary = core::PriceLevel == 1 ? "Trade : " : "W'sale: ";
        }
        // Shown without the trimming that field does, because this caption is handed to the save
        // as the party code.
        Label1(12).SetCaption(party_.party->layout.get(r, "CODE"));
        Label1(14).SetCaption(party_.party->layout.get(r, "NAME"));
        Label1(15).SetCaption(summary + field("ADDR1") + " " + field("ADDR2") + "\r" + "Current $" +
                              field("CURRENT") + "   30d $" + field("DAYS30") + "   60d $" + field("DAYS60") +
                              "   90d $" + field("DAYS90"));
        GetAdjustments();
    }
    List1.SetVisible(false);
}

std::string Adjust::PartyCode() const {
    // Padding to the full record width keeps the field within the text when MasterRecord is short
    // or empty; the code is then blank.
    return party_.party->layout.get(core::PadRight(core::MasterRecord, party_.party->layout.recordWidth()),
                                    "CODE");
}

void Adjust::GetAdjustments() {
    List2.Clear();
    for (const std::string& line : party_.lines(PartyCode()))
        List2.AddItem(line);
}

// --- save and delete -------------------------------------------------------------------------

void Adjust::Command1_Click() {
    core::AdjustmentEntry b;
    b.code = Label1(12).Caption();
    b.date = Text1(1).Text();
    b.taxInvoice = Text1(2).Text();
    b.amount = Text1(3).Text();
    b.gst = Text1(4).Text();
    b.details = Text1(5).Text();
    b.type = Combo1(0).ListIndex();
    b.period = Combo1(1).ListIndex();
    // The account is the first four characters of the list line, such as "5020". With no account
    // selected, or for a customer, the entry keeps its default.
    if (Supplier(party_) && Combo1(2).ListIndex() >= 0)
        b.account = Combo1(2).List(Combo1(2).ListIndex()).substr(0, 4);
    const core::AdjustmentSaveResult r = party_.save(b);
    core::MsgBox(r.message);
    // After a refusal the boxes stay as typed, so the clerk can correct them and save again.
    if (!r.saved) return;
    PickListState = 3;
    // Details, type, period and account are kept for the next entry; only boxes 0 to 4 are
    // emptied.
    for (int i = 0; i <= 4; ++i)
        Text1(i).SetText("");
    PickListState = 0;
    Label1(12).SetCaption("");
    Label1(14).SetCaption("Not selected");
    Label1(15).SetCaption("");
    Label1(party_.nextNumberLabel).SetCaption(core::NextNumber(party_.counter, 0));
    Text1(0).SetFocus();
}

void Adjust::Command3_Click() {
    const int selected = List2.ListIndex();
    std::string message;
    if (selected < 0) message = "No adjustment selected!";
    // Tested second so that it wins: a user of level 3 with nothing selected is told about access,
    // not about the selection.
    if (core::UserLevel > 2) message = "You have No Access to this function!";
    if (!message.empty()) {
        core::MsgBox(message);
        return;
    }
    const std::string line = List2.List(selected);
    const core::AdjustmentListEntry entry = core::ReadAdjustmentLine(line);
    // A date equal to EarliestOpenDate is still open; only earlier ones are refused.
    if (core::DateToKey(entry.date) < core::EarliestOpenDate) {
        core::MsgBox("Closed Period!");
        return;
    }
    if (core::MsgBox("Delete Adjustment " + entry.date + " ($" + core::Trim(entry.total) + ")", ui::vbYesNo) !=
        ui::vbYes)
        return;
    // The code comes from MasterRecord, not from the label, so that record must still be the party
    // whose adjustments are listed. The whole list line identifies the adjustment.
    if (!party_.remove(line, PartyCode())) {
        core::MsgBox("Data reference Error (1)! Adjustment not deleted!");
        return;
    }
    core::MsgBox("Adjustment deleted!");
    // The search key is still in its box, so leaving it runs PartyLookup again and reloads the
    // list without the deleted line.
    Text1(0).SetFocus();
}

} // namespace receivables
