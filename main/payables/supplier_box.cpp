/*
 * Drives the supplier box of an entry screen, with the screen passing its events in through
 * Changed and Keys. A pick by any route ends in TakeSearchKey, which fills the box, runs the
 * screen's own look-up and moves the focus on. Prepare must run before the list can report clicks
 * or ticks. The global PickListState mutes Changed while it is 3.
 */
#include "supplier_box.h"

#include <utility>

#include "core/editor_rows.h"
#include "core/picklists/pick_lists.h"
#include "core/run_state.h"
#include "platform/ui/vb.h"
#include "supplier_lookup.h"

namespace payables {

void SetTextQuietly(ui::TextBox& box, const std::string& text) {
    // The former state is restored, so a call made while the list is already muted leaves it
    // muted.
    const int state = std::exchange(core::PickListState, 3);
    box.SetText(text);
    core::PickListState = state;
}

SupplierBox::SupplierBox(ui::Form& form, ui::ControlArray<ui::TextBox>& boxes, int box, int next,
                         ui::ListBox& list, int caller, std::function<void()> lookup)
    : form_(form), boxes_(boxes), box_(box), next_(next), list_(list), caller_(caller), lookup_(std::move(lookup)) {}

void SupplierBox::Prepare() {
    core::PrepareTypeAheadList(list_);
    list_.SetStyle(ui::ListBox::Checkbox);
    list_.On().Click = [this](int) {
        if (list_.ListIndex() >= 0) ItemCheck(list_.ListIndex());
    };
    list_.On().ItemCheck = [this](int, int Item) { ItemCheck(Item); };
}

void SupplierBox::Changed(int Index) {
    if (Index != box_ || core::PickListState == 3) return;
    core::PlaceTypeAheadList(list_, boxes_(box_), form_);
    core::SupplierPickList(boxes_(box_).Text(), list_, caller_, &boxes_(box_));
    if (core::PickListState == 2) boxes_(next_).SetFocus();
}

void SupplierBox::ItemCheck(int Item) {
    if (Item < 0 || Item >= list_.ListCount()) return;
    // The first ten characters of a list line are the search key, the width SupplierBoxKey also
    // uses.
    TakeSearchKey(list_.List(Item).substr(0, 10));
    list_.SetVisible(false);
}

void SupplierBox::TakeSearchKey(const std::string& searchKey) {
    // Nothing in this class lifts state 3 again; that is left to the look-up or the screen.
    core::PickListState = 3;
    boxes_(box_).SetText(searchKey);
    lookup_();
    boxes_(next_).SetFocus();
}

void SupplierBox::SearchWithF3(int& KeyCode) {
    KeyCode = 0;
    // An empty result leaves the box and its list as they were.
    if (const auto key = SearchKeyFromSupplierSearch()) {
        list_.SetVisible(false);
        TakeSearchKey(*key);
    }
}

void SupplierBox::HotKey(int& KeyCode) {
    const int picked = core::PickListHotKey(KeyCode, list_);
    if (picked >= 0) ItemCheck(picked);
}

void SupplierBox::Keys(int& KeyCode) {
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

} // namespace payables
