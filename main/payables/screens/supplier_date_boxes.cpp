/*
 * Turns typing, picks and leaving a box into one supplier look-up for a report screen. The
 * constructor hooks the controls to the private handlers: typing goes through Change to fill the
 * list, a pick hands LookUp on to TakePartyPick, and leaving the supplier box calls LookUp itself.
 * The form's PickListState ties them together: at 3 Change does nothing, and LookUp sets it back
 * to 0.
 */
#include "supplier_date_boxes.h"

#include <utility>

#include "core/dates.h"
#include "core/screens/editor_rows.h"
#include "core/screens/picklists/party_search.h"
#include "core/screens/picklists/pick_lists.h"
#include "core/run_state.h"
#include "platform/ui/app.h"
#include "main/payables/supplier_lookup.h"

namespace payables {

SupplierDateBoxes::SupplierDateBoxes(ui::Form& form, ui::ControlArray<ui::TextBox>& text, ui::ListBox& list,
                                     ui::ControlArray<ui::Label>& labels, int foundLabel, ui::CommandButton& produce,
                                     int caller)
    : form_(form), text_(text), list_(list), labels_(labels), foundLabel_(foundLabel), produce_(produce),
      caller_(caller) {
    core::PrepareTypeAheadList(list_);
    list_.SetStyle(ui::ListBox::Checkbox);
    // The handlers capture this, so the object must stay in place for as long as the controls can
    // raise events.
    text_.On().Change = [this](int Index) { Change(Index); };
    text_.On().GotFocus = [this](int Index) { text_(Index).SelectAll(); };
    text_.On().KeyPress = [this](int Index, int& KeyAscii) { KeyPress(Index, KeyAscii); };
    text_.On().LostFocus = [this](int Index) { LostFocus(Index); };
    list_.On().Click = [this](int) {
        if (list_.ListIndex() >= 0) ItemCheck(list_.ListIndex());
    };
    list_.On().ItemCheck = [this](int, int Item) { ItemCheck(Item); };
}

void SupplierDateBoxes::TakeSupplier(const std::string& searchKey) {
    list_.SetVisible(false);
    // State 3 comes before SetText, or the Change it raises would refill the list just hidden;
    // LookUp then returns the state to 0.
    form_.PickListState = 3;
    text_(0).SetText(searchKey);
    LookUp();
    text_(1).SetFocus();
}

void SupplierDateBoxes::HotKey(int& KeyCode) {
    const int picked = core::PickListHotKey(KeyCode, list_);
    if (picked >= 0) ItemCheck(picked);
}

void SupplierDateBoxes::Change(int Index) {
    if (Index != 0 || form_.PickListState == 3) return;
    core::PlaceTypeAheadList(list_, text_(0), form_);
    core::SupplierPickList(text_(0).Text(), list_, caller_, &text_(0));
    if (form_.PickListState == 2) text_(1).SetFocus();
}

void SupplierDateBoxes::KeyPress(int Index, int& KeyAscii) {
    if (Index > 2) return;
    ui::MoveOnEnter(KeyAscii, Index < 2 ? static_cast<ui::Control*>(&text_(Index + 1)) : &produce_);
}

void SupplierDateBoxes::LostFocus(int Index) {
    // Focus can also be lost while the form is going away; nothing is touched then.
    if (!form_.IsLoaded()) return;
    if (Index == 0) {
        // A click on the type-ahead list takes the entry itself.
        if (!list_.HasFocus()) LookUp();
    } else if (Index <= 2) {
        // The earlier state is put back after the date is rewritten, whereas LookUp would force 0.
        const int state = std::exchange(form_.PickListState, 3);
        text_(Index).SetText(core::ValidateDate(text_(Index).Text()));
        form_.PickListState = state;
    }
}

void SupplierDateBoxes::ItemCheck(int Item) {
    core::TakePartyPick(core::kSupplierParty, list_, Item, text_(0), text_(1), [this] { LookUp(); });
}

void SupplierDateBoxes::LookUp() {
    labels_(foundLabel_).SetCaption(LookUpReportSupplier(text_(0).Text()));
    list_.SetVisible(false);
    form_.PickListState = 0;
}

} // namespace payables
