#pragma once
// What the customer and supplier editors do alike, told the side they edit: the search-key box
// (box 0) with its type-ahead list, Find along the tag of the box last entered and the browse
// buttons, the search screen on F3 and the towns on F9, and the questions before the shown record
// or the screen is left. Each editor keeps its own boxes, function keys, saves and tables.
#include <functional>
#include <string>
#include <string_view>

#include "core/party.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace core {

// The side an editor works on: the party table in its slot, with the tag slots of its code, search
// key and post code, and its side.
struct PartySide {
    int slot;
    int codeTagSlot;
    int searchKeyTagSlot;
    int postcodeTagSlot;
    // Chooses F3's search and the pick list.
    const Party& party;
    // Set: F3's search finds the party table in the editor's slot, the search's caller flag 1 while
    // it runs and restored after.
    bool searchUsesEditorTable = false;
    // Set: a search key shows only the record whose SEARCHKEY is that whole key. Clear: the first
    // record whose key begins with it.
    bool wholeKey = false;
};

// A tag of Find that only one side has: the key sought along it and the tag's name.
struct OwnFindTag {
    std::string key;
    const char* name = nullptr;
};

class PartyEditor {
  public:
    // The editor's boxes (0 the search key, 1 the next, 5 the post code), its type-ahead list, its
    // labels (0 the code shown, `tagLabel` the name of Find's tag), the tag slot its Find uses, and
    // `show`, which shows the record the party table stands on.
    PartyEditor(const PartySide& side, ui::Form& form, ui::ControlArray<ui::TextBox>& boxes,
                ui::ListBox& list, ui::ControlArray<ui::Label>& labels, int tagLabel, int& findTag,
                std::function<void()> show);

    // The shown record may be left: nothing changed, or "Discard Changes?" answered yes.
    bool MayLeaveShown() const;

    // A box changed (ignored while PickListState is 3): box 0 refills the type-ahead list, any
    // other marks the record changed.
    void BoxChanged(int index);
    // Leaving box 0: its key is looked up, unless the focus went to the list (a click there takes
    // the entry itself).
    void SearchKeyLeft();
    // Box 0 upper-cased and sought along the search-key tag: the record found is shown, otherwise
    // the code reads "**New**" and the boxes stay as typed. The list is hidden after.
    void LookUpSearchKey();
    // Takes entry `place` of the list as a click does: its key into box 0, looked up, the focus on
    // box 1.
    void TakePick(int place);

    // Find goes by the code, as the screen opens.
    void FindByCode();
    // Entering box `index` makes Find go by it: the search key, the post code, else the code.
    void BoxEntered(int index);
    void SelectFindTag() const;
    // Find: the key of the box last entered (the code shown for the code tag; `ownTag` gives the
    // key and name of a tag of the screen's own, a null name when the tag is not one) sought along
    // its tag, whose name is shown; the record found, or the next after it, is shown. An empty key
    // finds nothing.
    void Find(const std::function<OwnFindTag(int tagSlot)>& ownTag = nullptr);
    // Browse button `index` (next, previous, first, last).
    void Browse(int index);

    // F3, F9 and the type-ahead hot keys; the end of the editor's Form_KeyDown, after its own keys.
    void KeyDown(int& KeyCode);

    // At the unload: true when the user keeps the editor open (changes not saved); otherwise the
    // list is hidden and RecordChanged cleared.
    bool KeepOpen();

  private:
    PartySide side_;
    ui::Form& form_;
    ui::ControlArray<ui::TextBox>& boxes_;
    ui::ListBox& list_;
    ui::ControlArray<ui::Label>& labels_;
    int tagLabel_;
    int& findTag_;
    std::function<void()> show_;
};

} // namespace core
