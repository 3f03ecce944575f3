/*
 * Carries a report screen's code box from typing to a chosen record, and fills its group and rep
 * combo boxes from open tables. Typed text goes to the given pick list; a click or hot key ends in
 * TakeTypeAheadEntry, which writes the key and moves the focus on. The form's PickListState ties
 * these steps together: 3 while code writes the box, 2 after a single match, 0 when done.
 */
#include "report_boxes.h"

#include "core/screens/editor_rows.h"
#include "core/formats.h"
#include "core/screens/picklists/pick_lists.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "platform/table/table.h"
#include "records/prodgrp.h"
#include "records/reps.h"

namespace core {

void TypeAheadTyped(ui::Form& form, ui::TextBox& box, ui::ListBox& list, const TypeAheadPickList& pickList,
                    int caller, ui::Control& next) {
    PlaceTypeAheadList(list, box, form, 6000);
    pickList(box.Text(), list, caller, &box);
    // State 2 means the key is already in the box; otherwise the focus stays here for more typing.
    if (form.PickListState == 2) next.SetFocus();
}

void TakeTypeAheadEntry(ui::ListBox& list, int place, ui::TextBox& box, size_t width, ui::Control& next,
                        const std::function<void()>& leave) {
    if (place < 0 || place >= list.ListCount()) return;
    box.form().PickListState = 3;
    box.SetText(list.List(place).substr(0, width));
    if (!box.HasFocus()) leave();
    next.SetFocus();
    list.SetVisible(false);
    box.form().PickListState = 0;
}

bool LookUpProductCode(ui::TextBox& box, int slot) {
    box.form().PickListState = 3;
    box.SetText(UpperCase(PadRight(box.Text(), 9)));
    SelectTag(slot, slot);
    const bool found = FindRecord(box.Text(), slot) == 0;
    // Copied on a miss as well, so callers have to go by the returned value.
    WorkRecord = RecordBuffer;
    box.form().PickListState = 0;
    return found;
}

void TypeAheadHotKey(int& KeyCode, ui::ControlArray<ui::ListBox>& lists,
                     const std::function<void(int, int)>& take) {
    const int list = lists(0).Visible() ? 0 : 1;
    const int picked = PickListHotKey(KeyCode, lists(list));
    if (picked >= 0) take(list, picked);
}

void FillGroupList(ui::ComboBox& combo, int slot, const char* first) {
    combo.Clear();
    combo.AddItem(first);
    table::Data4* groups = Slot(slot);
    // The walk follows the tag selected on the slot, which sets the order of the entries.
    for (int rc = table::d4top(groups); Positioned(rc); rc = table::d4skip(groups, 1)) {
        const std::string group = GetRecord(slot);
        combo.AddItem(records::ProdGrp.get(group, "GROUPNUM") + " " +
                      records::ProdGrp.get(group, "DESCRIPTN"));
    }
    combo.SetListIndex(0);
}

void FillRepList(ui::ComboBox& combo, int slot) {
    combo.Clear();
    combo.AddItem("No Rep Specified");
    table::Data4* reps = Slot(slot);
    for (int rc = table::d4top(reps); Positioned(rc); rc = table::d4skip(reps, 1)) {
        const std::string rep = GetRecord(slot);
        combo.AddItem(records::Reps.get(rep, "CODE") + " " + records::Reps.get(rep, "NAME"));
    }
    combo.SetListIndex(0);
}

} // namespace core
