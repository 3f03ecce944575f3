/*
 * Puts the factors of the formula record in a box each and writes the changes back. The box number
 * is the field's position in the record, and loading, saving and box lengths all rest on that one
 * numbering, so fields and boxes must keep the same order. loaded_ holds the record the user
 * started from; a save passes it together with the edited one, so that a change made meanwhile at
 * another desk can be told from a change made here.
 */
#include "FrameFormula.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <algorithm>
#include <cctype>
#include <string>

#include "core/formula_file.h"
#include "core/run_state.h"
#include "platform/ui/vb.h"
#include "records/formula.h"
#include "supervisor/screens/entry_boxes.h"
#include "supervisor/screens/form_layout.h"

namespace supervisor {
namespace {

constexpr int kBoxes = 51;
constexpr int kLastBox = kBoxes - 1;
constexpr int kLabourRate = 0;
constexpr int kSalvage = 1;
constexpr int kMinMouldingWidth = 2;
// Boxes 0-16 stand in the left column; Right moves from there to the box 16 further on.
constexpr int kLeftColumnEnd = 16;
constexpr int kEnter = 13;

// The labels of the left column, boxes 0 to 16.
constexpr const char* kLeftLabels[] = {
    "Labour Rate (Cents per min)",   "Matt Board Salvage   (Y/N)",     "Minimum Moulding Width (mm)",
    "Matt Board Labourl (a) Factor", "Matt Board Labourl (b) Factor",  "Matt Board Material (a) Factor",
    "Moulding Labour (a) Factor",    "Moulding Wisth (a) Factor",      "Moulding Width (b) Factor",
    "Fillet Labour (a) Factor",      "Fillet Labour (b) Factor",       "Glass Labour (a) Factor",
    "Glass Labour (b) Factor",       "Back Board Labour (a) Factor",   "Back Board Labour (b) Factor",
    "Back Board  (a) Factor >3mm",   "Back Board  (b) Factor >3mm",
};

// The rows of the right-hand table: a label, its (a) box and its (b) box (-1: none).
struct FactorRow {
    const char* label;
    int a, b;
};
// Each box from 17 to 47 has to appear here exactly once, since the constructor places the
// right-hand factor boxes from this table alone.
constexpr FactorRow kFactorRows[] = {
    {"Wet Mounting/Hinging", 17, 18},
    {"Brush Stroke Finish", 19, 20},
    {"Brush Stroke Finish Materials", 21, -1},
    {"Stretching Embroid. & Canvass", 22, 23},
    {"Single V Groove", 24, 25},
    {"Double V Groove", 26, 27},
    {"Triple V Groove", 28, 29},
    {"Fabric Wrapped Matt", 30, 31},
    {"Block Mounting", 32, 33},
    {"Clips", 34, 35},
    {"Reglazing", 36, 37},
    {"Misc. Consumables Trade", 38, 39},
    {"Misc. Consumables W'sale", 40, 41},
    {"Frame Fitting No Glass", 42, 43},
    {"Frame Fitting with Glass", 44, 45},
    {"Spacer Basic Formula", 46, 47},
};
constexpr int kSpacerBasic = 48;

// The record field a box edits.
const records::Field& FieldOf(int box) { return records::Formula.fields()[static_cast<size_t>(box)]; }

} // namespace

FrameFormula::FrameFormula() : ui::Form("FrameFormula") {
    SetCaption("Edit  Task  Formulas");
    for (int k = 0; k < kBoxes; ++k) {
        auto& box = Text1.Add(k);
        // The labour rate takes any length and keeps its first 4 characters when saved.
        if (k != kLabourRate) box.SetMaxLength(FieldOf(k).length);
        // The factors line up in columns of one width; the two short boxes stay short.
        box.widget()->setFixedWidth(12 + 9 * std::max(FieldOf(k).length, k <= kMinMouldingWidth ? 0 : 6));
    }
    // The loop sized the first three boxes by their field length alone; the labour rate is widened
    // again to match the 6-character factors, 12 + 9 * 6 = 66 pixels.
    Text1(kLabourRate).widget()->setFixedWidth(12 + 9 * 6);

    auto* page = EditorPage(*this);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(28);
    page->addLayout(columns);

    auto* left = BoxGrid();
    for (int k = 0; k <= kLeftColumnEnd; ++k) {
        auto& label = Label1.Add(k);
        label.SetCaption(kLeftLabels[k]);
        left->addWidget(label.widget(), k, 0);
        left->addWidget(Text1(k).widget(), k, 1, Qt::AlignLeft);
    }
    left->setRowStretch(kLeftColumnEnd + 1, 1);
    columns->addLayout(left);

    // Labels 17 onwards: the headings and row labels of the right-hand table.
    auto* right = BoxGrid();
    // The counter runs on from the left column: 17 is the heading, 18 to 33 the sixteen rows, 34
    // and 35 the spacer heading and label.
    int label = kLeftColumnEnd + 1;
    Label1.Add(label).SetCaption(" (a) Factor        (b) Factor");
    right->addWidget(Label1(label++).widget(), 0, 1, 1, 2);
    int row = 1;
    for (const FactorRow& r : kFactorRows) {
        Label1.Add(label).SetCaption(r.label);
        right->addWidget(Label1(label++).widget(), row, 0);
        right->addWidget(Text1(r.a).widget(), row, 1, Qt::AlignLeft);
        if (r.b >= 0) right->addWidget(Text1(r.b).widget(), row, 2, Qt::AlignLeft);
        ++row;
    }
    Label1.Add(label).SetCaption("  Basic      Premium        Deluxe            ");
    right->addWidget(Label1(label++).widget(), row++, 1, 1, 3);
    Label1.Add(label).SetCaption("Spacer Materials: ");
    right->addWidget(Label1(label++).widget(), row, 0);
    auto* spacers = new QHBoxLayout;
    for (int k = kSpacerBasic; k <= kLastBox; ++k)
        spacers->addWidget(Text1(k).widget());
    spacers->addStretch(1);
    right->addLayout(spacers, row, 1, 1, 3);
    right->setRowStretch(row + 1, 1);
    right->setColumnStretch(3, 1);
    columns->addLayout(right);

    Command1.SetCaption("Sa&ve");
    Command2.SetCaption("E&xit");
    AddButtonRow(page, {&Command1, &Command2});

    // Gives the Y/N box an answer for the case where no record is loaded over it.
    Text1(kSalvage).SetText("Y");
    Text1.On().GotFocus = [this](int Index) { Text1(Index).SelectAll(); };
    Text1.On().KeyDown = [this](int Index, int& KeyCode, int Shift) { Text1_KeyDown(Index, KeyCode, Shift); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { Unload(); };
}

void FrameFormula::Form_Load() {
    // No record yet: the boxes keep their first texts.
    if (core::LoadFormulaRecord())
        for (int k = 0; k < kBoxes; ++k)
            Text1(k).SetText(records::Formula.get(core::FormulaRecord, FieldOf(k).name));
    // Taken whether or not a record was found, so the first save compares against what the shared
    // record held at this point.
    loaded_ = core::FormulaRecord;
}

std::string FrameFormula::BoxesRecord() const {
    std::string record = records::Formula.blankRecord();
    for (int k = 0; k < kBoxes; ++k)
        records::Formula.set(record, FieldOf(k).name, Text1(k).Text());
    // The spare bytes are on no box: they go back as they were read.
    records::Formula.set(record, "FormulaSpare", records::Formula.get(core::FormulaRecord, "FormulaSpare"));
    return record;
}

// Saves the differences between loaded_ and the boxes, then brings the boxes into line with
// FormulaRecord. Say a factor was read as 10 and another desk has since saved 12: if this user
// left it at 10 it counts as unchanged, the file keeps 12, and the loop below puts 12 in the box.
void FrameFormula::Command1_Click() {
    const std::string edited = BoxesRecord();
    core::SaveFormulaRecord(loaded_, edited);
    // A factor another desk saved meanwhile, kept by the save, is shown: the boxes show the file.
    for (int k = 0; k < kBoxes; ++k) {
        const std::string stored = records::Formula.get(core::FormulaRecord, FieldOf(k).name);
        if (stored != records::Formula.get(edited, FieldOf(k).name)) Text1(k).SetText(stored);
    }
    // The next save must measure against what the boxes now show; with the old baseline, this
    // save's edits would count as changes again.
    loaded_ = BoxesRecord();
}

// Up and Down follow the box numbers, so Down from 16 enters the right-hand table at 17. Right
// adds 16, which takes box 2 to 18. Left halves the distance past 16 and drops the remainder, so
// 20 and 21 both lead to 2.
int FrameFormula::NextBox(int k, int KeyCode) {
    switch (KeyCode) {
    case ui::vbKeyDown:
        return k + 1; // from the last box: the button
    case ui::vbKeyUp:
        return k > 0 ? k - 1 : -1;
    case ui::vbKeyRight:
        return k <= kLeftColumnEnd ? k + kLeftColumnEnd : -1;
    case ui::vbKeyLeft:
        if (k <= kLeftColumnEnd) return -1;
        return k == kLeftColumnEnd + 1 ? 0 : (k - kLeftColumnEnd) / 2;
    default:
        return -1;
    }
}

void FrameFormula::Text1_KeyDown(int Index, int& KeyCode, int Shift) {
    (void)Shift;
    const int next = NextBox(Index, KeyCode);
    // -1 leaves the key code alone, so the box still handles the key itself, for instance Left
    // inside a left-column box.
    if (next < 0) return;
    KeyCode = 0;
    // 51, one past the last box, stands for the Save button.
    if (next > kLastBox)
        Command1.SetFocus();
    else
        Text1(next).SetFocus();
}

void FrameFormula::Text1_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii != kEnter) return;
    if (Index == kLastBox)
        EnterMovesTo(KeyAscii, Command1);
    else
        EnterMovesTo(KeyAscii, Text1(Index + 1));
}

void FrameFormula::Text1_LostFocus(int Index) {
    if (Index != kSalvage) return;
    std::string answer = Text1(kSalvage).Text();
    for (char& c : answer) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // "y" becomes "Y"; an empty box or any other text becomes "N", so the box holds one of two
    // values once it has been left.
    Text1(kSalvage).SetText(answer == "Y" ? "Y" : "N");
}

} // namespace supervisor
