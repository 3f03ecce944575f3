/*
 * Shows twelve fields of a product's prodmore record in text boxes and writes them back. Form_Load
 * looks the record up by the code in core::WorkRecord, fills the boxes and keeps in loaded_ what a
 * save would write at that moment. Command1_Click finds the record again under the update lock and
 * uses loaded_ to carry only the user's own changes into it. An empty loaded_ means that no record
 * existed when the screen was filled, and the save chooses its course by that. WithBoxes serves
 * both sides, so the two states compare like with like.
 */
#include "ProdDim.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/record_merge.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "core/screen_seams.h"
#include "main/products/product_slots.h"
#include "platform/table/table.h"
#include "records/prodmore.h"
#include "records/product.h"

namespace products {
namespace {

constexpr int kEnter = 13;
// The one box that is handled as a number: it is trimmed on both sides when shown and reformatted
// when stored.
constexpr int kVolumeBox = 3;

// Pairs a box's caption with the prodmore field it edits; the index in kBoxes is also the index in
// Text1.
struct DimensionBox {
    const char* caption;
    const char* field;
};
// The order matters beyond the layout. Boxes 0 to 2 are multiplied into box 3, the product size
// heading goes in before box 9, and Enter walks the boxes in this order, so moving an entry means
// changing those places too.
constexpr std::array<DimensionBox, 12> kBoxes = {{
    {"Length ( cm )", "CARTONLEN"},
    {"Width  ( cm )", "CARTONWID"},
    {"Depth  ( cm )", "CARTONDEP"},
    {"Volume ( m3 )", "CARTONVOL"},
    {"Weight  ( kg )", "CARTONWT"},
    {"Supplier Product Code", "SUPPPROD"},
    {"Item Weight  ( kg )", "ITEMWEIGHT"},
    {"Glass Dimensions Metric", "GLASSDIM"},
    {"Finished Weight", "FINWEIGHT"},
    {"Product Dimensions Imported", "DIMIMPORT"},
    {"Product Dimensions Manufactured", "DIMMANUF"},
    {"Classification", "CLASSIF"},
}};

// Caption labels sit in Label1 from here, clear of the code and description labels.
constexpr int kCaptionBase = 10;

} // namespace

ProdDim::ProdDim() : ui::Form("ProdDim") {
    SetCaption("Product / Carton  Dimensions  &  Other Info");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    auto fixed = [](ui::Control& c) {
        c.SetFontName("Courier New");
        c.SetFontSize(9);
    };
    auto caption = [&](int index, const char* text) {
        auto& label = Label1.Add(index);
        label.SetCaption(text);
        fixed(label);
        return label.widget();
    };
    fixed(Label1.Add(0));
    fixed(Label1.Add(6));
    grid->addWidget(Label1(0).widget(), 0, 0);
    grid->addWidget(Label1(6).widget(), 0, 1, 1, 2);
    grid->addWidget(caption(kCaptionBase, "                  Carton Size"), 1, 0, 1, 2);
    int row = 2;
    for (int i = 0; i < 12; ++i) {
        // The heading takes a grid row of its own, so from here on the row number runs one further
        // ahead of the box number.
        if (i == 9) {
            grid->addWidget(caption(kCaptionBase + 1, " Product Size"), row, 0);
            grid->addWidget(caption(kCaptionBase + 2, "Width  x  Length  x Depth  cm"), row, 1, 1, 2);
            ++row;
        }
        auto& box = Text1.Add(i);
        fixed(box);
        // The limit comes from the record layout, so typed text cannot outgrow its field. The
        // width follows from it: a field of 8 characters gives 8 * 10 + 16 = 96 pixels.
        box.SetMaxLength(records::Prodmore.field(kBoxes[static_cast<size_t>(i)].field).length);
        box.widget()->setFixedWidth(box.MaxLength() * 10 + 16);
        // Box captions take Label1 numbers 13 to 24, after the three headings at 10 to 12.
        grid->addWidget(caption(kCaptionBase + 3 + i, kBoxes[static_cast<size_t>(i)].caption), row, 0);
        grid->addWidget(box.widget(), row, 1, Qt::AlignLeft);
        if (i == kVolumeBox) {
            Command2.SetCaption("Calculate Volume");
            grid->addWidget(Command2.widget(), row, 2);
        }
        ++row;
    }
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    Command1.SetCaption("Sa&ve and Exit");
    Command4.SetCaption("E&xit");
    buttons->addStretch(1);
    buttons->addWidget(Command1.widget());
    buttons->addWidget(Command4.widget());
    grid->addLayout(buttons, row, 0, 1, 3);

    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { Command2_Click(); };
    Command4.On().Click = [this](int) { Unload(); };
    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
}

void ProdDim::Form_Load() {
    const std::string code = records::Product.get(core::WorkRecord, "CODE");
    Label1(0).SetCaption(code);
    Label1(6).SetCaption(records::Product.get(core::WorkRecord, "DESCRIPTIN"));
    table::Data4* more = core::DataHandles[kProdmoreSlot];
    const bool found = table::d4seek(more, code) == table::r4success;
    const std::string record = found ? core::GetRecord(kProdmoreSlot) : std::string();
    for (int i = 0; i < 12; ++i) {
        const std::string value = found ? records::Prodmore.get(record, kBoxes[static_cast<size_t>(i)].field) : "";
        // The volume loses its leading blanks as well; in the other fields leading blanks are
        // kept, so that they go back as they were stored.
        Text1(i).SetText(i == kVolumeBox ? core::Trim(value) : core::TrimRight(value));
    }
    // Run through WithBoxes and not kept as read. Otherwise a volume stored in a slightly
    // different layout would look like an edit at the save although nobody touched it.
    loaded_ = found ? WithBoxes(record) : std::string();
}

// Works on its own copy of the record and sets just the twelve fields, so the rest of the record
// passes through unchanged.
std::string ProdDim::WithBoxes(std::string record) const {
    for (int i = 0; i < 12; ++i) {
        const std::string typed = Text1(i).Text();
        records::Prodmore.set(record, kBoxes[static_cast<size_t>(i)].field,
                              i == kVolumeBox ? core::Format4Dec(core::NumericValue(typed), 8) : typed);
    }
    return record;
}

// Turns centimetres into cubic metres: 50 by 40 by 30 gives 60000, and divided by 1000000 that is
// 0.06. Only the box changes; the record waits for the save.
void ProdDim::Command2_Click() {
    const double cubicCentimetres = core::NumericValue(Text1(0).Text()) * core::NumericValue(Text1(1).Text()) *
                                    core::NumericValue(Text1(2).Text());
    Text1(kVolumeBox).SetText(core::Trim(core::Format4Dec(cubicCentimetres / 1000000, 8)));
}

void ProdDim::Command1_Click() {
    if (core::UserLevel >= 2) {
        core::MsgBox("You have No Access to this function!");
        return;
    }
    // Under the update lock, over the record as stored now: quote and invoice saves at other desks
    // move the commitment counters of this record meanwhile.
    const std::string code = records::Product.get(core::WorkRecord, "CODE");
    core::LockUpdates();
    // Without the lock nothing is written, and the screen stays open with its boxes as typed.
    if (!core::IsFileOpen(core::kUpdateLockFile)) return;
    bool gone = false;
    if (core::FindRecord(code, kProdmoreSlot) == 0) {
        const std::string stored = core::RecordBuffer;
        // Taken while the table still stands on the record just found, so that the write goes back
        // to that same record.
        const long recordNo = table::d4recNoLow(core::DataHandles[kProdmoreSlot]);
        // With loaded_ empty the record was added after this screen was filled, so there is no
        // earlier state to compare with and all twelve boxes go in. Otherwise the merge gets the
        // state as shown, the state as edited and the record as stored now.
        core::RecordBuffer =
            loaded_.empty() ? WithBoxes(stored) : core::MergeEdits(records::Prodmore, loaded_, WithBoxes(loaded_), stored);
        core::WriteRecord(kProdmoreSlot, recordNo);
    } else if (!loaded_.empty()) {
        // The record was there when shown and has been deleted since. It is not created anew, and
        // the message waits until the lock is released.
        gone = true;
    } else {
        // No record then and none now: a blank one gets the code, by which Form_Load will find it,
        // and is written with record number 0 in place of an existing number.
        std::string record = records::Prodmore.blankRecord();
        records::Prodmore.set(record, "CODE", code);
        core::RecordBuffer = WithBoxes(record);
        core::WriteRecord(kProdmoreSlot, 0);
    }
    // Released before any message box, so that other desks are not held up while this user reads
    // it.
    core::CloseFile(core::kUpdateLockFile);
    if (gone) {
        core::MsgBox(core::kRecordGoneMessage);
        return;
    }
    core::MsgBox("Saved ok!");
    Unload();
}

void ProdDim::Text1_GotFocus(int Index) {
    Text1(Index).SelectAll();
}

// Enter goes from box to box, through the volume box too, and from box 11 to the save button.
// Zeroing KeyAscii keeps the key from acting in the box as well.
void ProdDim::Text1_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii != kEnter) return;
    KeyAscii = 0;
    if (Index < 11) {
        Text1(Index + 1).SetFocus();
    } else {
        Command1.SetFocus();
    }
}

} // namespace products
