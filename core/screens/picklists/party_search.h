#pragma once
// F3 on a party box: the customer or supplier search opened, and the party picked there taken.
// The pick is read afresh from the caller's table, since another desk may have deleted the party
// while the search was open.
#include <functional>
#include <optional>
#include <string>

#include "core/party.h"
#include "platform/ui/controls.h"

namespace core {

// Where a screen holds its customer or supplier table, as the pick lists take it: table slot 1,
// its code tag in tag slot 1.
inline constexpr int kPartySlot = 1;
inline constexpr int kPartyCodeTag = 1;

// The search screen of the `party` side opened; the code picked there (handed back in PickedCode)
// found along the code tag of the party table, which stays selected. The party's record
// (RecordBuffer holds it too), or none when nothing was picked or the party picked is stored no
// more, which is said.
std::optional<std::string> PartyFromSearch(const Party& party);

// Where a look-only search finds its party table.
enum class SearchTable {
    Own,     // opened by the search itself, the caller's slot 1 set aside while it is shown
    Callers, // the caller's party table in slot 1, its code tag left selected
};

// F3 on a screen that takes nothing from the customer or supplier search: the search of the
// `party` side shown over `table`, for looking only. The side's caller flag and PickedCode are
// given back as they were, so neither this screen nor the one it was opened from sees the look.
void LookUpInPartySearch(const Party& party, SearchTable table);

// The search key of a party's record.
std::string SearchKeyOf(const Party& party, const std::string& record);

// PartyFromSearch, and the party found taken into `box`: the type-ahead `list` hidden, its search
// key written with PickListState 3, the box left through `leave` and the focus put on `next`.
// False, nothing taken, when there is no party.
bool TakePartyFromSearch(const Party& party, ui::ListBox& list, ui::TextBox& box,
                         const std::function<void()>& leave, ui::Control& next);

// A line of a customer or supplier type-ahead list taken (a click, a tick or a hot key), as
// TakeTypeAheadEntry takes it: the party's search key, the line's first characters, into `box`.
void TakePartyPick(const Party& party, ui::ListBox& list, int place, ui::TextBox& box, ui::Control& next,
                   const std::function<void()>& leave);

} // namespace core
