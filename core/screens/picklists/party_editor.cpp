/*
 * Runs the search-key box, Find, browsing and shared keys of a party editor on controls and a find
 * tag that belong to the screen. Whichever way a record is reached, the table is positioned on it
 * first and the screen's show callback then displays it. Lookups work along the table's selected
 * tag, so the methods select tags before seeking and restore them afterwards where needed.
 * PickListState 3 marks text written by code, and RecordChanged carries unsaved edits to the exit
 * question.
 */
#include "party_editor.h"

#include <utility>

#include "core/screens/editor_rows.h"
#include "core/formats.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "core/screen_seams.h"
#include "party_search.h"
#include "pick_lists.h"
#include "platform/table/table.h"
#include "platform/ui/controls.h"
#include "platform/ui/vb.h"
#include "records/layout.h"

namespace core {
namespace {

// The pick lists' caller code of the editors: a single match shows as a one-entry list.
constexpr int kEditorCaller = 20;
constexpr int kPostcodeBox = 5;

} // namespace

// The side is copied, but the controls and findTag are held by reference: the screen must outlive
// this object, and both see the same find tag.
PartyEditor::PartyEditor(const PartySide& side, ui::Form& form, ui::ControlArray<ui::TextBox>& boxes,
                         ui::ListBox& list, ui::ControlArray<ui::Label>& labels, int tagLabel, int& findTag,
                         std::function<void()> show)
    : side_(side), form_(form), boxes_(boxes), list_(list), labels_(labels), tagLabel_(tagLabel),
      findTag_(findTag), show_(std::move(show)) {}

bool PartyEditor::MayLeaveShown() const {
    return RecordChanged == 0 || core::MsgBox("Discard Changes?", ui::vbYesNo) == ui::vbYes;
}

void PartyEditor::BoxChanged(int index) {
    if (form_.PickListState == 3) return;
    if (index != 0) {
        RecordChanged = 1;
        return;
    }
    PlaceTypeAheadList(list_, boxes_(0), form_);
    PartyPickList(side_.party, boxes_(0).Text(), list_, kEditorCaller, &boxes_(0));
}

void PartyEditor::SearchKeyLeft() {
    if (!list_.HasFocus()) LookUpSearchKey();
}

// State 3 lasts until the end, so neither the upper-cased text nor boxes written by show_ refill
// the list or mark the record changed. An empty key seeks nothing and leaves the shown record
// alone, but still resets the state and hides the list.
void PartyEditor::LookUpSearchKey() {
    form_.PickListState = 3;
    ui::TextBox& box = boxes_(0);
    const std::string text = UpperCase(box.Text());
    if (text != box.Text()) box.SetText(text);
    if (!text.empty()) {
        SelectTag(side_.slot, side_.searchKeyTagSlot);
        // With wholeKey, a seek that matches only the beginning is refused: "SMITH" is padded to
        // ten characters and so differs from a stored "SMITHSON  ".
        const bool found =
            FindRecord(text, side_.slot) == 0 &&
            (!side_.wholeKey || side_.party.layout.get(RecordBuffer, "SEARCHKEY") == PadRight(text, 10));
        // The code tag is selected again whether or not the key was found, and before show_ runs.
        SelectTag(side_.slot, side_.codeTagSlot);
        if (found)
            show_();
        else
            labels_(0).SetCaption("**New**");
    }
    form_.PickListState = 0;
    list_.SetVisible(false);
}

void PartyEditor::TakePick(int place) {
    TakePartyPick(side_.party, list_, place, boxes_(0), boxes_(1), [this] { LookUpSearchKey(); });
}

void PartyEditor::SelectFindTag() const {
    SelectTag(side_.slot, findTag_);
}

void PartyEditor::FindByCode() {
    findTag_ = side_.codeTagSlot;
    labels_(tagLabel_).SetCaption(" Tag : Code");
}

// Only the tag is noted here; the label keeps its old name until Find runs.
void PartyEditor::BoxEntered(int index) {
    if (index == 0)
        findTag_ = side_.searchKeyTagSlot;
    else if (index == kPostcodeBox)
        findTag_ = side_.postcodeTagSlot;
    else
        findTag_ = side_.codeTagSlot;
}

void PartyEditor::Find(const std::function<OwnFindTag(int tagSlot)>& ownTag) {
    // The seek below follows the selected tag, so this has to come first.
    SelectFindTag();
    OwnFindTag find = ownTag ? ownTag(findTag_) : OwnFindTag{};
    if (!find.name) {
        if (findTag_ == side_.searchKeyTagSlot)
            find = {Trim(boxes_(0).Text()), " Tag : Searchkey"};
        else if (findTag_ == side_.postcodeTagSlot)
            find = {Trim(boxes_(kPostcodeBox).Text()), " Tag : PostCode"};
        else
            find = {labels_(0).Caption(), " Tag : Code"};
    }
    // The label is set before the empty-key test, so it names the tag even when nothing is sought.
    labels_(tagLabel_).SetCaption(find.name);
    if (find.key.empty()) return;
    if (Positioned(table::d4seek(Slot(side_.slot), find.key))) show_();
}

void PartyEditor::Browse(int index) {
    if (BrowseButton(Slot(side_.slot), index)) show_();
}

void PartyEditor::KeyDown(int& KeyCode) {
    switch (KeyCode) {
    case ui::vbKeyF3: {
        int keptCaller = 0;
        int* caller = side_.party.searchCaller;
        // The caller flag is touched only for a side that shares its table, so searchCaller must
        // not be null there.
        if (side_.searchUsesEditorTable) keptCaller = std::exchange(*caller, 1);
        const bool found = PartyFromSearch(side_.party).has_value();
        if (side_.searchUsesEditorTable) *caller = keptCaller;
        if (found) show_();
        // PartyFromSearch selects the code tag once a code was picked, so Find's tag is put back,
        // after show_ has used the record.
        SelectFindTag();
        return;
    }
    case ui::vbKeyF9:
        OpenScreen("Town");
        return;
    default:
        break;
    }
    // Every key but F3 and F9 must pass through here, since the call also counts down the Ctrl
    // state; B right after Ctrl gives place 1, and no pick gives -1.
    const int place = PickListHotKey(KeyCode, list_);
    if (place >= 0) TakePick(place);
}

bool PartyEditor::KeepOpen() {
    if (KeepEditsOnExit()) return true;
    list_.SetVisible(false);
    // The flag outlives this editor, so it is cleared only once the user has agreed to leave.
    RecordChanged = 0;
    return false;
}

} // namespace core
