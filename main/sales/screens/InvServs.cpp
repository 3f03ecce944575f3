/*
 * Edits the service lines of one document in a list of fixed-width text rows. Loading copies the
 * shared ServiceLines into the list, and unloading hands the list back to them, so edits made in
 * between live in the list alone. The entry boxes feed AddServ, which builds a row and places it
 * according to EditLineIndex: -1 adds a row, another value replaces the row clicked before.
 * Clicking a row cuts it back into the boxes by character position, so the row layout and the
 * cutting positions have to agree.
 */
#include "InvServs.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/formats.h"
#include "core/screens/line_editing.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "core/screen_seams.h"
#include "main/sales/document_lines.h"
#include "line_editor_keys.h"
#include "platform/ui/vb.h"
#include "records/layout.h"

namespace sales {
namespace {

constexpr int kServDesSlot = 5;
constexpr int kDescriptionBox = 0;
constexpr int kQuantityBox = 1;
constexpr int kPriceBox = 2;
constexpr int kDescriptions = 0;
constexpr int kLines = 1;
// One less than the places in ServiceLines; AddServ passes it as the limit when it places a row.
constexpr int kMostLines = static_cast<int>(kServiceLinePlaces) - 1;

using records::Mid;

} // namespace

InvServs::InvServs() : ui::Form("InvServs") {
    SetCaption("Invoice Services");
    KeyPreview = true;

    for (int i = 0; i <= 7; ++i)
        Label1.Add(i);
    Text1.Add(kDescriptionBox);
    Text1.Add(kQuantityBox).SetMaxLength(3);
    Text1.Add(kPriceBox).SetMaxLength(8);
    List1.Add(kDescriptions);
    List1.Add(kLines);
    Command3.Add(0).SetCaption("&Add");
    Command3.Add(1).SetCaption("&Delete");
    Command1.SetCaption("Sa&ve Service ");
    Command2.SetCaption("&Back");
    Label1(0).SetCaption("Service");
    Label1(1).SetCaption("Quantity");
    Label1(2).SetCaption("Unit Price");
    Label1(3).SetCaption("Service for this Invoice");
    Label1(6).SetCaption("Service                                                 Qty    Price   Amount");
    Label1(4).SetCaption("Saved Service ");

    // Rows are laid out and cut by character position, so the boxes, lists and column heading
    // share a fixed-pitch font.
    for (ui::Control* c : std::initializer_list<ui::Control*>{&Text1(0), &Text1(1), &Text1(2), &List1(0), &List1(1),
                                                              &Label1(6)})
        c->SetFontName("Courier New");
    // Measured after the font is set, since the widths below are counted in characters of that
    // font.
    const QFontMetrics fixed(Text1(0).widget()->font());
    const int charWidth = fixed.horizontalAdvance('0');
    Text1(kDescriptionBox).widget()->setFixedWidth(charWidth * 56 + 10);
    Text1(kQuantityBox).widget()->setFixedWidth(charWidth * 5 + 8);
    Text1(kPriceBox).widget()->setFixedWidth(charWidth * 10 + 8);
    List1(kLines).widget()->setMinimumWidth(charWidth * 78 + 24);
    List1(kLines).widget()->setMinimumHeight(220);
    List1(kDescriptions).widget()->setMinimumHeight(150);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(8);
    auto* entry = new QGridLayout;
    entry->setHorizontalSpacing(8);
    entry->addWidget(Label1(0).widget(), 1, 0);
    entry->addWidget(Text1(kDescriptionBox).widget(), 1, 1);
    entry->addWidget(Command1.widget(), 1, 2, 1, 4, Qt::AlignLeft);
    entry->addWidget(Label1(7).widget(), 2, 3);
    entry->addWidget(Label1(1).widget(), 3, 0);
    auto* quantityRow = new QHBoxLayout;
    quantityRow->addWidget(Text1(kQuantityBox).widget());
    quantityRow->addStretch(1);
    quantityRow->addWidget(Label1(2).widget());
    entry->addLayout(quantityRow, 3, 1);
    entry->addWidget(Text1(kPriceBox).widget(), 3, 3);
    entry->addWidget(Label1(5).widget(), 3, 4);
    entry->addWidget(Command3(0).widget(), 3, 5);
    entry->addWidget(Command3(1).widget(), 3, 6);
    entry->setColumnStretch(7, 1);
    page->addLayout(entry);
    page->addWidget(Label1(3).widget());
    page->addWidget(Label1(6).widget());
    page->addWidget(List1(kLines).widget(), 2);
    page->addWidget(Label1(4).widget());
    page->addWidget(List1(kDescriptions).widget(), 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(Command2.widget());
    page->addLayout(bottom);

    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    core::LoadOnEveryClick(List1(kLines));
    List1.On().Click = [this](int Index) { List1_Click(Index); };
    Command1.On().Click = [this](int) { Command1_Click(); };
    Command3.On().Click = [this](int Index) { Command3_Click(Index); };
    Command2.On().Click = [this](int) { Unload(); };
}

void InvServs::Form_Load() {
    if (core::DocumentKind == 1) SetCaption("Quote:  Services");
    // No row is picked yet, so the first entry is added rather than written over row 0.
    EditLineIndex = -1;
    FillDescriptions();
    // Price level 0 is shown as wholesale and every other level as trade.
    const bool trade = core::PriceLevel != 0;
    Label1(5).SetCaption(trade ? "Ex GST" : "ex GST");
    Label1(7).SetCaption(trade ? " Trade  " : " W'sale ");
    Text1(kQuantityBox).SetText("1");
    for (int i = 0; i < LineCount(ServiceLines); ++i)
        List1(kLines).AddItem(ServiceLines[static_cast<size_t>(i)]);
}

void InvServs::FillDescriptions() {
    core::FillServiceDescriptions(List1(kDescriptions), kServDesSlot);
}

// Writes the list back to ServiceLines however the screen is left; there is no path here that
// drops the edits.
void InvServs::Form_Unload(int&) {
    core::HandBackLines(List1(kLines), ServiceLines, kServiceLinePlaces);
    EditLineIndex = 0;
}

void InvServs::Text1_GotFocus(int Index) {
    Text1(Index).SelectAll();
}

// Enter walks from description to quantity to price, and on the price box it enters the line.
// Zeroing KeyAscii swallows the key, so the box does not handle it as well.
void InvServs::Text1_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii != ui::vbKeyReturn) return;
    KeyAscii = 0;
    if (Index == kPriceBox)
        AddServ();
    else
        Text1(Index + 1).SetFocus();
}

// A click on a standard description only fills the description box and leaves EditLineIndex alone,
// so a row being replaced can be given another description. A click on an entered row picks that
// row for replacement.
void InvServs::List1_Click(int Index) {
    const int index = List1(Index).ListIndex();
    if (index < 0) return;
    const std::string item = List1(Index).List(index);
    if (Index == kDescriptions) {
        Text1(kDescriptionBox).SetText(item);
        Text1(kQuantityBox).SetFocus();
        return;
    }
    EditLineIndex = index;
    // Positions count from 1: description 1 to 55, quantity 57 to 59, price 61 to 68, with a blank
    // at 56 and 60. The amount behind them is not read back, because AddServ builds the row anew.
    Text1(kDescriptionBox).SetText(core::Trim(Mid(item, 1, 55)));
    Text1(kQuantityBox).SetText(core::Trim(Mid(item, 57, 3)));
    Text1(kPriceBox).SetText(core::Trim(Mid(item, 61, 8)));
}

// Takes the three boxes as one row. A blank description is ignored without a message.
void InvServs::AddServ() {
    if (core::Trim(Text1(kDescriptionBox).Text()).empty()) return;
    const std::string line =
        BuildServiceLine(Text1(kDescriptionBox).Text(), Text1(kQuantityBox).Text(), Text1(kPriceBox).Text());
    // Checked before the list is touched, so an oversized amount leaves both the list and the
    // typed values as they were.
    if (!ServiceLineFits(line)) {
        core::MsgBox("Amount too large!");
        return;
    }
    // When the row is not placed, the boxes keep their contents; they are reset for the next entry
    // only after success.
    if (!core::PlaceEditedLine(List1(kLines), line, kMostLines, EditLineIndex)) return;
    Text1(kDescriptionBox).SetText("");
    Text1(kPriceBox).SetText("");
    Text1(kQuantityBox).SetText("1");
    Text1(kDescriptionBox).SetFocus();
}

void InvServs::Command3_Click(int Index) {
    if (Index == 0) {
        AddServ();
        return;
    }
    // EditLineIndex goes along because deleting a row affects which row, if any, the next entry
    // may replace.
    core::DeleteSelectedLine(List1(kLines), EditLineIndex);
}

void InvServs::Command1_Click() {
    // The description list is read again only when the save reports success.
    if (core::SaveServiceDescription(Text1(kDescriptionBox).Text(), kServDesSlot)) FillDescriptions();
}

void InvServs::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    LineEntryKeyDown(KeyCode, *this, [this] { Command1_Click(); });
}

} // namespace sales
