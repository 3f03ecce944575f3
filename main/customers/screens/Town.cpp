/*
 * Looks up towns and postcodes without writing to the table. Loading sets the opener's slots
 * aside, opens the town table and takes a second tag for the postcode order; the buttons then move
 * the record, and ShowTown copies it into the boxes. The form remembers the box focused last,
 * since the focus has usually gone to the button by the time a search starts.
 */
#include "Town.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/browse.h"
#include "core/formats.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "platform/table/table.h"
#include "platform/ui/vb.h"
#include "records/town.h"

namespace customers {
namespace {

constexpr int kTownSlot = 9;
constexpr int kTownTagSlot = 9;
constexpr int kPostcodeTagSlot = 19;
constexpr int kPostcodeBox = 1;

// Fetched from the slot at each use, because Form_Load replaces what the slot holds.
table::Data4* Towns() {
    return core::DataHandles[kTownSlot];
}

} // namespace

Town::Town() : ui::Form("Town") {
    SetCaption("Towns and  Postcodes ");
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(16, 16, 16, 16);
    page->setSpacing(14);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    Label1.Add(0).SetCaption("Town Name *");
    Label1.Add(1).SetCaption("Post Code *");
    Text1.Add(0).SetMaxLength(34);
    Text1.Add(1).SetMaxLength(4);
    Text1(0).widget()->setMinimumWidth(280);
    Text1(1).widget()->setFixedWidth(60);
    grid->addWidget(Label1(0).widget(), 0, 0);
    grid->addWidget(Text1(0).widget(), 0, 1, Qt::AlignLeft);
    grid->addWidget(Label1(1).widget(), 1, 0);
    grid->addWidget(Text1(1).widget(), 1, 1, Qt::AlignLeft);
    auto* buttons = new QHBoxLayout;
    const char* captions[] = {"F&ind", "&First", "&Next", "&Last", "&Prev"};
    for (int i = 0; i < 5; ++i) {
        Command1.Add(i).SetCaption(captions[i]);
        buttons->addWidget(Command1(i).widget());
    }
    Command3.SetCaption("E&xit");
    buttons->addSpacing(16);
    buttons->addWidget(Command3.widget());
    grid->setColumnStretch(2, 1);
    page->addLayout(grid);
    page->addLayout(buttons);

    Command1.On().Click = [this](int Index) { Command1_Click(Index); };
    Command3.On().Click = [this](int) { Unload(); };
    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
}

void Town::Form_Load() {
    lastFocusedBox_ = 0;
    // Has to come before OpenTable, which would otherwise put the town table over whatever the
    // opener keeps in these slots.
    ownTable_.emplace(std::initializer_list<int>{kTownSlot},
                      std::initializer_list<int>{kTownTagSlot, kPostcodeTagSlot});
    core::OpenTable("town", kTownSlot, "TOWN", kTownTagSlot);
    // Without the table or its postcode tag the boxes stay as they are.
    if (!Towns() || !core::TakeTag(kTownSlot, "PCODE", kPostcodeTagSlot)) return;
    (void)table::d4top(Towns());
    ShowTown();
}

void Town::Form_Unload(int&) {
    ownTable_.reset();
}

void Town::ShowTown() {
    const std::string record = core::GetRecord(kTownSlot);
    Text1(0).SetText(core::TrimRight(records::Town.get(record, "TOWN")));
    Text1(1).SetText(core::TrimRight(records::Town.get(record, "PCODE")));
}

void Town::Command1_Click(int Index) {
    table::Data4* towns = Towns();
    if (!towns) return;
    int rc = table::r4success;
    switch (Index) {
    case 0: {
        // The box that had the focus last is the one to find by.
        const int box = lastFocusedBox_ == kPostcodeBox ? kPostcodeBox : 0;
        // d4seek searches the selected tag, so the tag has to match the box first. Nothing in this
        // form selects another one until the next search.
        table::d4tagSelect(towns, core::TagHandles[box == kPostcodeBox ? kPostcodeTagSlot : kTownTagSlot]);
        const std::string key = core::Trim(Text1(box).Text());
        if (key.empty()) return;
        rc = table::d4seek(towns, key);
        // r4after means there is no such key but the table stands on the next higher one. That
        // counts as a hit, so a misspelt town shows its nearest follower in the order.
        if (rc == table::r4after) rc = table::r4success;
        break;
    }
    case 1:
        rc = core::BrowseTable(towns, core::BrowseStep::First);
        break;
    case 2:
        rc = core::BrowseTable(towns, core::BrowseStep::Next);
        break;
    case 3:
        rc = core::BrowseTable(towns, core::BrowseStep::Last);
        break;
    default:
        rc = core::BrowseTable(towns, core::BrowseStep::Previous);
        break;
    }
    // With any other result, such as a key beyond the last town, the boxes keep their text.
    if (rc == table::r4success) ShowTown();
}

void Town::Text1_GotFocus(int Index) {
    lastFocusedBox_ = Index;
    Text1(Index).SelectAll();
}

// Enter leads only from the name to the postcode; in the postcode box the key is left alone.
void Town::Text1_KeyPress(int Index, int& KeyAscii) {
    if (Index != 0 || KeyAscii != ui::vbKeyReturn) return;
    KeyAscii = 0;
    Text1(kPostcodeBox).SetFocus();
}

// Raises the name to capitals when the box is left: "perth" becomes "PERTH". The text is set only
// if it differs.
void Town::Text1_LostFocus(int Index) {
    if (Index != 0) return;
    const std::string upper = core::UpperCase(Text1(0).Text());
    if (upper != Text1(0).Text()) Text1(0).SetText(upper);
}

} // namespace customers
