/*
 * Browses and edits sales reps one at a time in slot 2. Moves, code searches and the New button
 * all end in DisplayRep, which fills the boxes from the current record or lays out an empty rep,
 * and keeps a snapshot of a stored one in shown_. Saving passes boxes and snapshot to SaveRep,
 * which can then tell edited fields from untouched ones. MasterRecord carries the wish for an
 * empty rep into DisplayRep, which uses it up.
 */
#include "RepDetails.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <array>

#include "core/formats.h"
#include "core/screens/picklists/party_search.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "core/screen_seams.h"
#include "platform/table/table.h"
#include "platform/ui/vb.h"
#include "records/reps.h"
#include "main/customers/side_saves.h"

namespace customers {
namespace {

constexpr int kRepSlot = 2;
constexpr int kRepTagSlot = 2;
constexpr int kBoxes = 11;
constexpr const char* kNew = "new";

struct Box {
    const char* caption;
    const char* field;
    int length;
};
// SaveRep takes its array in this same order, code at 0 and name at 1, and pads to a list of
// widths equal to these lengths, so a change here has to be made there too.
constexpr Box kRepBoxes[kBoxes] = {
    {"Code", "CODE", 3},        {"Name", "NAME", 25},           {"Address 1", "ADDR1", 25},
    {"Address 2", "ADDR2", 25}, {"Address 3", "ADDR3", 25},     {"Postcode", "POSTCODE", 10},
    {"Tel 1", "PHONE1", 12},    {"Tel 2", "PHONE2", 12},        {"Fax", "FAX", 12},
    {"Owed", "OWED", 10},       {"Email Address", "EMAIL", 40},
};

} // namespace

RepDetails::RepDetails() : ui::Form("RepDetails") {
    KeyPreview = true;
    SetCaption("Rep   Details");
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(16, 16, 16, 16);
    page->setSpacing(12);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    for (int i = 0; i < kBoxes; ++i) {
        Label1.Add(i).SetCaption(kRepBoxes[i].caption);
        Text1.Add(i).SetMaxLength(kRepBoxes[i].length);
        // Nine pixels a character, but at least 60: the 3-character code box gets 60, a
        // 25-character name box 225.
        Text1(i).widget()->setMinimumWidth(std::max(60, kRepBoxes[i].length * 9));
        grid->addWidget(Label1(i).widget(), i, 0);
        grid->addWidget(Text1(i).widget(), i, 1, Qt::AlignLeft);
    }
    page->addLayout(grid);
    auto* browse = new QHBoxLayout;
    const char* captions[] = {"&First", "&Last", "N&ext", "&Prev"};
    for (int i = 0; i < 4; ++i) {
        Command4.Add(i).SetCaption(captions[i]);
        browse->addWidget(Command4(i).widget());
    }
    page->addLayout(browse);
    auto* buttons = new QHBoxLayout;
    Command1.SetCaption("Sa&ve");
    Command2.SetCaption("&New");
    Command3.SetCaption("E&xit");
    Command3.SetCancel(true);
    buttons->addStretch(1);
    for (ui::CommandButton* b : {&Command1, &Command2, &Command3})
        buttons->addWidget(b->widget());
    page->addLayout(buttons);

    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) {
        // Set before DisplayRep, which reads it. The success code passed along then carries no
        // weight, as the marker alone is enough for an empty rep.
        core::MasterRecord = kNew;
        DisplayRep(table::r4success);
    };
    Command3.On().Click = [this](int) { Unload(); };
    Command4.On().Click = [this](int Index) { Command4_Click(Index); };
    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
}

void RepDetails::Form_Load() {
    core::OpenTable("reps", kRepSlot, "CODE", kRepTagSlot);
    if (!core::DataHandles[kRepSlot]) return;
    DisplayRep(table::d4top(core::DataHandles[kRepSlot]));
}

void RepDetails::Form_Unload(int&) {
    core::CloseAllTables();
}

void RepDetails::DisplayRep(int moved) {
    std::string record;
    // Only the end of the table counts as having no record; a move that stops at the beginning
    // still shows the current rep.
    const bool stored = core::MasterRecord != kNew && moved != table::r4eof;
    if (stored)
        record = core::GetRecord(kRepSlot);
    else
        record = " " + core::RightAlignNum(Text1(0).Text(), 3) + std::string(200, ' ');
    for (int i = 0; i < kBoxes; ++i)
        Text1(i).SetText(core::Trim(records::Reps.get(record, kRepBoxes[i].field)));
    shown_.reset();
    // A record with code 0 is a free one, so it gets no snapshot and a save from it is handled as
    // a new rep.
    if (stored && core::ParseInt(Text1(0).Text()) != 0) {
        shown_.emplace();
        for (int i = 0; i < kBoxes; ++i)
            (*shown_)[static_cast<size_t>(i)] = Text1(i).Text();
    }
    // Left standing, the marker would turn the next browse step into an empty rep as well.
    core::MasterRecord.clear();
}

void RepDetails::Command1_Click() {
    std::array<std::string, kBoxes> text;
    for (int i = 0; i < kBoxes; ++i)
        text[static_cast<size_t>(i)] = Text1(i).Text();
    const RepSaveResult result = SaveRep(text, shown_ ? &*shown_ : nullptr);
    if (result.saved) {
        // SaveRep may have picked the code itself, so the box takes the one written. The snapshot
        // moves on to the saved texts; a second save then compares against these and not against
        // the older ones.
        Text1(0).SetText(core::Trim(result.code));
        shown_ = text;
        (*shown_)[0] = Text1(0).Text();
    }
    if (!result.message.empty()) core::MsgBox(result.message);
}

void RepDetails::Command4_Click(int Index) {
    table::Data4* reps = core::DataHandles[kRepSlot];
    int rc = table::r4success;
    switch (Index) {
    case 0:
        rc = table::d4top(reps);
        break;
    case 1:
        rc = table::d4bottom(reps);
        break;
    case 2:
        rc = table::d4skip(reps, 1);
        break;
    default:
        rc = table::d4skip(reps, -1);
        break;
    }
    DisplayRep(rc);
}

void RepDetails::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    // Both searches only look: nothing picked there is taken over, and each opens tables of its
    // own, handing this screen's reps back when it closes.
    if (KeyCode == ui::vbKeyF3) {
        core::LookUpInPartySearch(core::kCustomerParty, core::SearchTable::Own);
        KeyCode = 0;
    } else if (KeyCode == ui::vbKeyF4) {
        core::PickedText.clear();
        core::LookUpInProductSearch();
        KeyCode = 0;
    }
}

void RepDetails::Text1_GotFocus(int Index) {
    Text1(Index).SelectAll();
}

void RepDetails::Text1_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii != ui::vbKeyReturn) return;
    KeyAscii = 0;
    if (Index < kBoxes - 1)
        Text1(Index + 1).SetFocus();
    else
        Command1.SetFocus();
}

// Leaving the code box searches for its code. The aligned code goes back into the box before
// DisplayRep runs, because an empty rep takes its code from there; a code not found is thus kept
// for a new rep.
void RepDetails::Text1_LostFocus(int Index) {
    if (Index != 0) return;
    const std::string code = core::RightAlignNum(Text1(0).Text(), 3);
    const int found = core::FindRecord(code, kRepSlot);
    if (found != 0) core::MasterRecord = kNew;
    Text1(0).SetText(code);
    DisplayRep(found);
}

} // namespace customers
