/*
 * Joins a party box to its type-ahead list, so that typing, clicks, ticks and keys all end in the
 * same pick. The form's PickListState steers it: 3 silences the box's change event, and 2 says a
 * single match was already taken. Prepare has to run before the list can answer a click or a tick.
 */
#include "party_box.h"

#include <utility>

#include "core/screens/editor_rows.h"
#include "core/run_state.h"
#include "party_search.h"
#include "pick_lists.h"
#include "platform/ui/vb.h"

namespace core {

// Puts back the state it found rather than 0, so a call made while the state is already 3 leaves
// the list silenced.
void SetTextQuietly(ui::TextBox& box, const std::string& text) {
    const int state = std::exchange(box.form().PickListState, 3);
    box.SetText(text);
    box.form().PickListState = state;
}

PartyBox::PartyBox(PartyBoxSide side, ui::Form& form, ui::ControlArray<ui::TextBox>& boxes, int box, int next,
                   ui::ListBox& list, std::function<void()> lookup)
    : side_(std::move(side)), form_(form), boxes_(boxes), box_(box), next_(next), list_(list),
      lookup_(std::move(lookup)) {}

// The handlers capture this object, so it must stay in place for as long as the list can call
// them.
void PartyBox::Prepare() {
    PrepareTypeAheadList(list_);
    list_.SetStyle(ui::ListBox::Checkbox);
    list_.On().Click = [this](int) {
        if (list_.ListIndex() >= 0) ItemCheck(list_.ListIndex());
    };
    list_.On().ItemCheck = [this](int, int Item) { ItemCheck(Item); };
}

void PartyBox::Changed(int Index) {
    if (Index != box_ || form_.PickListState == 3) return;
    PlaceTypeAheadList(list_, boxes_(box_), form_, side_.listWidth);
    PartyPickList(side_.party, boxes_(box_).Text(), list_, side_.caller, &boxes_(box_));
    // State 2 means PartyPickList found one match and hid the list, so the focus goes straight on.
    if (form_.PickListState == 2) boxes_(next_).SetFocus();
}

void PartyBox::ItemCheck(int Item) {
    TakePartyPick(side_.party, list_, Item, boxes_(box_), boxes_(next_), lookup_);
}

void PartyBox::SearchWithF3(int& KeyCode) {
    KeyCode = 0;
    TakePartyFromSearch(side_.party, list_, boxes_(box_), lookup_, boxes_(next_));
}

void PartyBox::HotKey(int& KeyCode) {
    const int picked = PickListHotKey(KeyCode, list_);
    if (picked >= 0 && list_.Visible()) ItemCheck(picked);
}

void PartyBox::Keys(int& KeyCode) {
    switch (KeyCode) {
    case ui::vbKeyF3:
        SearchWithF3(KeyCode);
        return;
    case ui::vbKeyEscape:
        KeyCode = 0;
        form_.Unload();
        return;
    default:
        HotKey(KeyCode);
    }
}

} // namespace core
