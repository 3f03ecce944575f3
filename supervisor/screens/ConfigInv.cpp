/*
 * Edits the document layout, config1.dat record 2, through a grid of heading items, a column of
 * position boxes and two font lists. The constructor builds the controls from the tables below and
 * puts proposed values in the position boxes. Form_Load then reads the record into
 * core::ConfigRecord2, fills the boxes from it and keeps a copy in loaded_. On a save,
 * Command1_Click completes the two compulsory items, BoxesRecord turns the boxes back into a
 * record, and SaveDocumentLayout gets that together with loaded_.
 */
#include "ConfigInv.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/configuration.h"
#include "core/formats.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "platform/print/printer.h"
#include "platform/ui/vb.h"
#include "records/config1.h"
#include "supervisor/configuration_saves.h"
#include "supervisor/screens/entry_boxes.h"
#include "supervisor/screens/form_layout.h"

namespace supervisor {
namespace {

const records::Layout& kRecord2 = records::DocumentLayout;
constexpr int kItems = records::kHeadingItems;
// Items 1 (the business name) and 2 (the ABN) always print, on lines 1 and 2 unless placed.
constexpr int kAlwaysShown[] = {1, 2};
// Entry 0 of both font lists. It stands for a blank font field: BoxesRecord stores an empty text
// when the selected index is 0, so these words do not reach the record.
constexpr char kNoFont[] = "Not Soecified!";
constexpr int kFontWidth = 40;

// The position in this table is the item number k, and with it the character of HeadingShow and
// HeadingAlign and the pair of characters in HeadingRow that belong to the item, so a reordering
// here would mislabel stored settings.
constexpr const char* kItemLabels[kItems] = {
    "Tax Invoice Heading", "Title",      "A.B.N.",      "Address 1",    "Address 2", "Telephone",
    "Mobile",              "Fax",        "Email",       "Invoice Number", "Date",    "Invoice Type",
    "Order No.",           "Department", "Reference",   "Page Number",
};

// The position boxes: the value they hold before loading, kept while the field reads as 0.
struct PositionBox {
    int box;
    const char* label;
    const char* field;
    // Sets the box's length limit and its width: 4 gives 16 + 9 * 4 = 52 pixels.
    int takes;
    const char* proposed;
    bool twips;
};
constexpr PositionBox kPositions[] = {
    {16, "Twips per Line", "TwipsPerLine", 4, "225", true},
    {17, "Invoice To", "InvoiceToY", 4, "2000", true},
    {18, "Heading Offset", "HeadingOffset", 4, "200", true},
    {19, "Start Product Lines", "ProductLinesY", 4, "200", true},
    {20, "Products per Page", "ProductsPerPage", 2, "20", false},
    {21, "Start Totals ", "TotalsY", 5, "10000", true},
};
constexpr int kTotalsBox = 21;

struct FontList {
    int list;
    const char* label;
    const char* field;
};
constexpr FontList kFonts[] = {
    {0, "Invoice Font", "InvoiceFont"},
    {1, "Invoice Font -  Products", "ProductFont"},
};

// Label numbers: 0-15 the item rows, then the column heads, the boxes, units and the note.
constexpr int kHeadLabels = 16;
// Box and unit labels count from the first position box, number 16: box 21 has its label at 30 +
// 21 - 16 = 35 and its unit at 45. The ranges must stay apart, since a number names one control in
// Label1.
constexpr int kBoxLabels = 30;
constexpr int kUnitLabels = 40;
constexpr int kFontLabels = 50;
constexpr int kNoteLabel = 60;

} // namespace

ConfigInv::ConfigInv() : ui::Form("ConfigInv") {
    KeyPreview = true;
    SetCaption("Configure Invoice Form");
    auto* page = EditorPage(*this);
    Label1.Add(kNoteLabel).SetCaption("1mm  = 56 Twips");
    page->addWidget(Label1(kNoteLabel).widget());
    auto* columns = new QHBoxLayout;
    columns->setSpacing(28);
    page->addLayout(columns);

    auto* grid = BoxGrid();
    grid->setVerticalSpacing(2);
    const char* heads[] = {"Show", "Left", "Centre", "Right", "Line"};
    for (int c = 0; c < 5; ++c) {
        Label1.Add(kHeadLabels + c).SetCaption(heads[c]);
        grid->addWidget(Label1(kHeadLabels + c).widget(), 0, c + 1, Qt::AlignHCenter);
    }
    for (int k = 0; k < kItems; ++k) {
        Label1.Add(k).SetCaption(kItemLabels[k]);
        grid->addWidget(Label1(k).widget(), k + 1, 0);
        int column = 1;
        for (auto* boxes : {&Check1, &Check2, &Check3, &Check4})
            grid->addWidget(boxes->Add(k).widget(), k + 1, column++, Qt::AlignHCenter);
        auto& line = Text1.Add(k);
        // HeadingRow has two characters for an item's line, so a longer entry would not fit its
        // place.
        line.SetMaxLength(2);
        line.widget()->setFixedWidth(36);
        grid->addWidget(line.widget(), k + 1, column);
    }
    grid->setRowStretch(kItems + 1, 1);
    columns->addLayout(grid);

    auto* right = new QVBoxLayout;
    auto* positions = BoxGrid();
    int row = 0;
    for (const PositionBox& p : kPositions) {
        auto& box = Text1.Add(p.box);
        box.SetMaxLength(p.takes);
        box.SetText(p.proposed);
        box.widget()->setFixedWidth(16 + 9 * p.takes);
        Label1.Add(kBoxLabels + p.box - 16).SetCaption(p.label);
        positions->addWidget(Label1(kBoxLabels + p.box - 16).widget(), row, 0);
        auto* line = new QHBoxLayout;
        line->addWidget(box.widget());
        if (p.twips) {
            auto& unit = Label1.Add(kUnitLabels + p.box - 16);
            unit.SetCaption("Twips");
            unit.SetToolTipText("1mm = 57 twips");
            line->addSpacing(6);
            line->addWidget(unit.widget());
        }
        line->addStretch(1);
        positions->addLayout(line, row++, 1);
    }
    for (const FontList& f : kFonts) {
        auto& list = Combo1.Add(f.list);
        list.SetStyle(ui::ComboBox::DropDownList);
        list.widget()->setMinimumWidth(220);
        Label1.Add(kFontLabels + f.list).SetCaption(f.label);
        positions->addWidget(Label1(kFontLabels + f.list).widget(), row, 0);
        positions->addWidget(list.widget(), row++, 1);
    }
    positions->setColumnStretch(1, 1);
    right->addLayout(positions);
    right->addStretch(1);
    columns->addLayout(right, 1);

    Command1.SetCaption("Sa&ve");
    Command2.SetCaption("E&xit");
    AddButtonRow(page, {&Command1, &Command2});

    Text1.On().GotFocus = [this](int Index) { Text1(Index).SelectAll(); };
    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { Unload(); };
}

void ConfigInv::Form_Load() {
    auto record2 = core::ReadConfigRecord(2);
    if (!record2) return;
    core::ConfigRecord2 = std::move(*record2);
    const std::string& r2 = core::ConfigRecord2;

    const std::string show = kRecord2.get(r2, "HeadingShow");
    const std::string align = kRecord2.get(r2, "HeadingAlign");
    const std::string rows = kRecord2.get(r2, "HeadingRow");
    // One digit per item gives the column: '1' ticks Centre alone, and a character other than 0, 1
    // or 2 leaves the three column boxes empty. The line numbers come in pairs, item 3 being
    // characters 6 and 7.
    for (int k = 0; k < kItems; ++k) {
        Check1(k).SetValue(show[static_cast<size_t>(k)] == '1' ? ui::vbChecked : ui::vbUnchecked);
        const char column = align[static_cast<size_t>(k)];
        Check2(k).SetValue(column == '0' ? ui::vbChecked : ui::vbUnchecked);
        Check3(k).SetValue(column == '1' ? ui::vbChecked : ui::vbUnchecked);
        Check4(k).SetValue(column == '2' ? ui::vbChecked : ui::vbUnchecked);
        const std::string line = rows.substr(static_cast<size_t>(2 * k), 2);
        // find_first_not_of gives npos for a blank pair; the min turns that into the pair's
        // length, so substr returns an empty text instead of throwing.
        Text1(k).SetText(line.substr(std::min(line.find_first_not_of(' '), line.size())));
    }
    for (const PositionBox& p : kPositions) {
        const std::string value = kRecord2.get(r2, p.field);
        // A position that reads as 0 keeps its proposed value.
        const bool set = p.box == kTotalsBox ? core::NumericValue(value) != 0 : core::ParseInt(value) != 0;
        if (set) Text1(p.box).SetText(value);
    }
    const std::vector<std::string> fonts = print::ThePrinter().Fonts();
    for (const FontList& f : kFonts) {
        auto& list = Combo1(f.list);
        list.Clear();
        list.AddItem(kNoFont);
        const std::string stored = core::Trim(kRecord2.get(r2, f.field));
        // Stays at 0, the entry for no font, when the stored name matches none of the printer's
        // fonts.
        int selected = 0;
        for (const std::string& font : fonts) {
            list.AddItem(font);
            if (font == stored) selected = list.ListCount() - 1;
        }
        list.SetListIndex(selected);
    }
    // A box that shows its field otherwise than stored (a proposed position, a font the printer
    // does not offer) is written by a save as though typed.
    loaded_ = r2;
}

void ConfigInv::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    ConfigurationEditorKey(*this, KeyCode, [this] { Command1_Click(); });
}

std::string ConfigInv::BoxesRecord() const {
    std::string show, align, rows;
    // The three column boxes can be ticked together: Right wins over Centre, and without either
    // the item is stored as left. Ticks in Left and Centre thus give '1'. The line is aligned to
    // two characters to keep the later items' pairs in place.
    for (int k = 0; k < kItems; ++k) {
        show += Check1(k).Value() == ui::vbChecked ? '1' : '0';
        align += Check4(k).Value() == ui::vbChecked ? '2' : Check3(k).Value() == ui::vbChecked ? '1' : '0';
        rows += core::RightAlignNum(Text1(k).Text(), 2);
    }
    // Starting from the shared record keeps the fields this form does not show. The resize brings
    // it to the layout's full width before the fields are set.
    std::string record2 = core::ConfigRecord2;
    record2.resize(static_cast<size_t>(kRecord2.recordWidth()), ' ');
    kRecord2.set(record2, "HeadingShow", show);
    kRecord2.set(record2, "HeadingAlign", align);
    kRecord2.set(record2, "HeadingRow", rows);
    for (const PositionBox& p : kPositions) kRecord2.set(record2, p.field, Text1(p.box).Text());
    for (const FontList& f : kFonts) {
        auto& list = Combo1(f.list);
        kRecord2.set(record2, f.field, list.ListIndex() > 0 ? core::PadRight(list.Text(), kFontWidth) : "");
    }
    return record2;
}

void ConfigInv::Command1_Click() {
    for (int item : kAlwaysShown)
        Check1(item).SetValue(ui::vbChecked);
    for (int item : kAlwaysShown)
        if (core::ParseInt(Text1(item).Text()) == 0) Text1(item).SetText(std::to_string(item));
    const std::string edited = BoxesRecord();
    SaveDocumentLayout(loaded_, edited);
    // A later save writes what is changed after this one.
    loaded_ = edited;
    core::MsgBox("Configuration saved");
}

} // namespace supervisor
