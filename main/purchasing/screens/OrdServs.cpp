/*
 * Keeps the service lines of a document as rows of fixed-column text. Form_Load copies
 * core::ServiceLines into the list of lines, a click on a row spreads its columns over the boxes
 * and remembers the row in EditLineIndex, and AddServ checks the boxes and puts the rebuilt row
 * back. The list is the working copy: core::ServiceLines is written when Form_Unload hands the
 * rows back. Form_Load has to run before any entry, because it sets the GST rate, the edit index
 * and the account list that the other methods rely on.
 */
#include "OrdServs.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/screens/line_editing.h"
#include "core/screens/picklists/party_search.h"
#include "core/run_state.h"
#include "core/screens/screen_keys.h"
#include "core/table_access.h"
#include "core/screen_seams.h"
#include "main/purchasing/order_lines.h"
#include "order_lookups.h"
#include "platform/ui/vb.h"
#include "main/purchasing/purchasing_slots.h"
#include "records/layout.h"

namespace purchasing {
namespace {

constexpr int kServiceBox = 0;
constexpr int kQuantityBox = 1;
constexpr int kPriceBox = 2;
constexpr int kGstBox = 3;
constexpr int kSaved = 0;
constexpr int kLines = 1;
// One fewer than the places in the array, so that an empty string can stand behind the last line;
// Form_Load stops reading at the first empty one.
constexpr int kMostLines = static_cast<int>(core::kServiceLinePlaces) - 1;
constexpr const char* kPreferredAccount = "6160";

using records::Mid;

// The accounts a service line may be booked to: 2001 to 2999 and above 5000, as text.
bool OfferedAccount(const std::string& code) {
    // Text comparison agrees with numeric order here because FillAccounts cuts the codes to four
    // characters. The upper bound is exclusive: 5000 is left out and 5001 is offered, as are 2001
    // and 2999, but not 3000.
    return (code >= "2001" && code <= "2999") || code > "5000";
}

} // namespace

OrdServs::OrdServs() : OrdServs("OrdServs", "Order Services") {}

OrdServs::OrdServs(const char* name, const char* caption) : ui::Form(name) {
    SetCaption(caption);
    KeyPreview = true;
    Text1.Add(kServiceBox).SetMaxLength(55);
    Text1.Add(kQuantityBox).SetMaxLength(4);
    Text1.Add(kPriceBox).SetMaxLength(8);
    Text1.Add(kGstBox).SetMaxLength(8);
    const char* captions[] = {"Service", "Quantity", "Unit Price", "GST ea", "ex GST", "Assign to  General Ledger ",
                              "Service for this Order", "Saved Service ",
                              "Service                                                 Qty  GL    Price  Total Ex Total Inc"};
    for (int i = 0; i < 9; ++i)
        Label1.Add(i).SetCaption(captions[i]);
    List1.Add(kSaved);
    List1.Add(kLines);
    Command3.Add(0).SetCaption("&Add");
    Command3.Add(1).SetCaption("&Delete");
    Command1.SetCaption("Sa&ve Service ");
    Command2.SetCaption("&Back");
    Combo1.SetStyle(ui::ComboBox::DropDownList);

    // Rows are read back by character position and shown under a heading label, so the columns
    // line up only in a fixed-pitch font.
    for (ui::Control* c : std::initializer_list<ui::Control*>{&Text1(kServiceBox), &List1(kSaved), &List1(kLines),
                                                              &Label1(8)})
        c->SetFontName("Courier New");
    const QFontMetrics fixed(List1(kLines).widget()->font());
    const int charWidth = fixed.horizontalAdvance('0');
    Text1(kServiceBox).widget()->setFixedWidth(charWidth * 56 + 10);
    // The last column read from a row, the GST each, ends at character 101 (94 + 8 - 1), so this
    // width shows a whole row.
    List1(kLines).widget()->setMinimumWidth(charWidth * 102 + 24);
    List1(kLines).widget()->setMinimumHeight(200);
    List1(kSaved).widget()->setMinimumHeight(140);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    auto* entry = new QGridLayout;
    entry->setHorizontalSpacing(8);
    entry->addWidget(Label1(0).widget(), 0, 0);
    entry->addWidget(Text1(kServiceBox).widget(), 0, 1, 1, 4);
    entry->addWidget(Command1.widget(), 0, 5);
    entry->addWidget(Label1(1).widget(), 1, 0);
    entry->addWidget(Text1(kQuantityBox).widget(), 1, 1);
    entry->addWidget(Label1(2).widget(), 1, 2);
    entry->addWidget(Text1(kPriceBox).widget(), 1, 3);
    entry->addWidget(Label1(4).widget(), 1, 4);
    entry->addWidget(Label1(3).widget(), 2, 2);
    entry->addWidget(Text1(kGstBox).widget(), 2, 3);
    entry->addWidget(Command3(0).widget(), 2, 4);
    entry->addWidget(Command3(1).widget(), 2, 5);
    entry->addWidget(Label1(5).widget(), 3, 0, 1, 2);
    entry->addWidget(Combo1.widget(), 3, 2, 1, 4);
    entry->setColumnStretch(6, 1);
    page->addLayout(entry);
    page->addWidget(Label1(6).widget());
    page->addWidget(Label1(8).widget());
    page->addWidget(List1(kLines).widget(), 2);
    page->addWidget(Label1(7).widget());
    page->addWidget(List1(kSaved).widget(), 1);
    page->addWidget(Command2.widget(), 0, Qt::AlignRight);

    Text1.On().GotFocus = [this](int Index) { Text1(Index).SelectAll(); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) {
        // Enter steps through the boxes and adds the line from the GST box, the last one, so Index
        // + 1 stays within the array. Zeroing KeyAscii swallows the key.
        if (KeyAscii != ui::vbKeyReturn) return;
        KeyAscii = 0;
        if (Index == kGstBox)
            AddServ();
        else
            Text1(Index + 1).SetFocus();
    };
    // The virtual method is called when the event comes, so a derived editor's own Text1_LostFocus
    // is the one that runs.
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
    core::LoadOnEveryClick(List1(kLines));
    List1.On().Click = [this](int Index) { List1_Click(Index); };
    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { Unload(); };
    Command3.On().Click = [this](int Index) {
        if (Index == 0) {
            AddServ();
            return;
        }
        core::DeleteSelectedLine(List1(kLines), EditLineIndex);
    };
}

void OrdServs::Form_Load() {
    // The rate goes by the document's date and must be loaded before the price box is first left,
    // since Text1_LostFocus multiplies by it.
    core::GetGstRate(core::DocumentDate);
    EditLineIndex = -1;
    FillSavedServices();
    for (const std::string& line : core::ServiceLines) {
        if (line.empty()) break;
        List1(kLines).AddItem(line);
    }
    FillAccounts();
}

void OrdServs::FillSavedServices() {
    core::FillServiceDescriptions(List1(kSaved), kServDesSlot);
}

void OrdServs::FillAccounts() {
    Combo1.Clear();
    int preferred = -1;
    core::ForEachLedgerEntry(
        [&](const std::string& entry) {
            const std::string code = entry.substr(0, 4);
            if (!OfferedAccount(code)) return;
            // The count before AddItem is the index this entry is about to get: with three entries
            // already listed it is 3, the fourth place.
            if (code == kPreferredAccount) preferred = Combo1.ListCount();
            Combo1.AddItem(entry);
        },
        kGenledSlot);
    // Without the preferred account the first one offered is selected. An empty list leaves
    // nothing selected, and AddServ then refuses the line.
    if (Combo1.ListCount() > 0) Combo1.SetListIndex(std::max(preferred, 0));
}

void OrdServs::Form_Unload(int&) {
    // An order loaded with more lines than the editor adds gets every one of them back.
    const size_t lines = static_cast<size_t>(List1(kLines).ListCount());
    // One place more than the rows is asked for, so the end mark that Form_Load looks for still
    // fits behind a long list.
    core::HandBackLines(List1(kLines), core::ServiceLines, std::max(core::kServiceLinePlaces, lines + 1));
    AfterHandBack();
}

void OrdServs::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    core::RunScreenKey(KeyCode, *this,
                       {{ui::vbKeyF2, [this] { Command1_Click(); }},
                        {ui::vbKeyF3, [this] { F3Search(); }},
                        {ui::vbKeyF4, [this] { F4Search(); }}});
}

// Recalculates the GST per unit whenever the price box is left: at a rate of 0.1 a price of 25
// gives 2.5. A GST amount typed by hand is replaced if the price box is visited again.
void OrdServs::Text1_LostFocus(int Index) {
    if (Index == kPriceBox)
        Text1(kGstBox).SetText(core::GeneralNumber(core::NumericValue(Text1(kPriceBox).Text()) * core::GstRate));
}

void OrdServs::F3Search() {
    core::LookUpInPartySearch(core::kSupplierParty, core::SearchTable::Callers);
}

void OrdServs::F4Search() {
    LookUpProduct();
}

void OrdServs::List1_Click(int Index) {
    const int index = List1(Index).ListIndex();
    if (index < 0) return;
    const std::string item = List1(Index).List(index);
    if (Index == kSaved) {
        // A saved service fills in just the description and leaves EditLineIndex alone, so it can
        // also reword the row being edited.
        Text1(kServiceBox).SetText(item);
        Text1(kQuantityBox).SetFocus();
        return;
    }
    EditLineIndex = index;
    // Mid counts from 1. The positions here must match the layout BuildOrderServiceLine produces:
    // service 1-55, quantity 57-60, account 62-65, price 67-74 and GST each 94-101. The characters
    // between price and GST are not read back, as they are not entry fields.
    Text1(kServiceBox).SetText(core::Trim(Mid(item, 1, 55)));
    Text1(kQuantityBox).SetText(core::Trim(Mid(item, 57, 4)));
    Text1(kPriceBox).SetText(core::Trim(Mid(item, 67, 8)));
    Text1(kGstBox).SetText(core::Trim(Mid(item, 94, 8)));
    const std::string account = Mid(item, 62, 4);
    // If the row's account is not among those offered, the combo keeps its earlier selection.
    for (int i = 0; i < Combo1.ListCount(); ++i) {
        if (Combo1.List(i).substr(0, 4) == account) {
            Combo1.SetListIndex(i);
            break;
        }
    }
}

void OrdServs::AddServ() {
    if (core::Trim(Text1(kServiceBox).Text()).empty()) return;
    if (Combo1.ListIndex() < 0) {
        core::MsgBox("No GL account selected!");
        return;
    }
    const int q = core::ParseInt(Text1(kQuantityBox).Text());
    const double p = core::NumericValue(Text1(kPriceBox).Text());
    const double g = core::NumericValue(Text1(kGstBox).Text());
    // The size is checked before the row is built, because the amounts have to fit columns of
    // fixed width.
    if (!OrderLineFits(q, p, g)) {
        core::MsgBox("Amount too large!");
        return;
    }
    const std::string line = BuildOrderServiceLine(Text1(kServiceBox).Text(), Text1(kQuantityBox).Text(),
                                                   Combo1.List(Combo1.ListIndex()).substr(0, 4), p, g);
    // When the row is not placed, the boxes keep their contents so that nothing has to be typed
    // again. The account stays selected after a successful add as well, ready for the next line.
    if (!core::PlaceEditedLine(List1(kLines), line, kMostLines, EditLineIndex)) return;
    for (int box : {kServiceBox, kQuantityBox, kPriceBox, kGstBox})
        Text1(box).SetText("");
    Text1(kQuantityBox).SetText("1");
    Text1(kServiceBox).SetFocus();
}

void OrdServs::Command1_Click() {
    if (core::SaveServiceDescription(Text1(kServiceBox).Text(), kServDesSlot)) FillSavedServices();
}

} // namespace purchasing
