/*
 * Opens a party search screen and brings its result back to the caller through the shared
 * PickedCode. A pick is either taken into a box, by search or from the type-ahead list, or
 * discarded when the search was only for looking.
 */
#include "party_search.h"

#include <utility>

#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "core/screen_seams.h"
#include "records/layout.h"
#include "report_boxes.h"

namespace core {
std::optional<std::string> PartyFromSearch(const Party& party) {
    // Cleared first, so a code left by an earlier search is not mistaken for a pick when the user
    // chooses nothing.
    PickedCode.clear();
    OpenScreen(party.searchScreen);
    if (PickedCode.empty()) return std::nullopt;
    SelectTag(kPartySlot, kPartyCodeTag);
    if (FindRecord(PickedCode, kPartySlot) != 0) {
        core::MsgBox(party.notFound);
        return std::nullopt;
    }
    return RecordBuffer;
}

void LookUpInPartySearch(const Party& party, SearchTable table) {
    int& caller = *party.searchCaller;
    const int callerWas = std::exchange(caller, table == SearchTable::Own ? 0 : 1);
    // Saved and put back because a pick made while looking would otherwise reach the screen
    // waiting for its own.
    const std::string picked = PickedCode;
    OpenScreen(party.searchScreen);
    PickedCode = picked;
    caller = callerWas;
}

std::string SearchKeyOf(const Party& party, const std::string& record) {
    return party.layout.get(record, "SEARCHKEY");
}

bool TakePartyFromSearch(const Party& party, ui::ListBox& list, ui::TextBox& box,
                         const std::function<void()>& leave, ui::Control& next) {
    const auto record = PartyFromSearch(party);
    if (!record) return false;
    list.SetVisible(false);
    // Keeps SetText from starting a new type-ahead search. The state is not reset here, so that is
    // left to the code run by leave or by the focus change.
    box.form().PickListState = 3;
    box.SetText(SearchKeyOf(party, *record));
    leave();
    next.SetFocus();
    return true;
}

void TakePartyPick(const Party& party, ui::ListBox& list, int place, ui::TextBox& box, ui::Control& next,
                   const std::function<void()>& leave) {
    // A line begins with the party's search key.
    const int keyWidth = party.layout.field("SEARCHKEY").length;
    TakeTypeAheadEntry(list, place, box, static_cast<size_t>(keyWidth), next, leave);
}

} // namespace core
