/*
 * Opens the customer or supplier search screen and turns what was picked there into a record for
 * the calling screen. The choice travels through the shared PickedCode: it is cleared before the
 * screen opens, so a code found there afterwards is a fresh pick, which is then looked up in the
 * party table.
 */
#include "party_search.h"

#include <utility>

#include "core/run_state.h"
#include "core/screen_registry.h"
#include "core/table_access.h"
#include "platform/ui/dialogs.h"
#include "records/customer.h"
#include "records/supplier.h"
#include "report_boxes.h"

namespace core {
namespace {

const records::Layout& PartyLayout(PartyKind party) {
    return party == PartyKind::Supplier ? records::Supplier : records::Customer;
}

} // namespace

std::optional<std::string> PartyFromSearch(PartyKind party) {
    const bool supplier = party == PartyKind::Supplier;
    PickedCode.clear();
    OpenScreen(supplier ? "SuppSrch" : "CustSrch");
    if (PickedCode.empty()) return std::nullopt;
    SelectTag(kPartySlot, kPartyCodeTag);
    if (FindRecord(PickedCode, kPartySlot) != 0) {
        ui::MsgBox(supplier ? "Supplier not selected!" : "Customer Not Found!");
        return std::nullopt;
    }
    return RecordBuffer;
}

// Opens the search for looking only. PickedCode and the caller flag are both put back afterwards,
// so a pick made during the visit does not reach the screen that opened it.
void LookUpInPartySearch(PartyKind party, SearchTable table) {
    const bool supplier = party == PartyKind::Supplier;
    int& caller = supplier ? SuppSrchCaller : CustSrchCaller;
    const int callerWas = std::exchange(caller, table == SearchTable::Own ? 0 : 1);
    const std::string picked = PickedCode;
    OpenScreen(supplier ? "SuppSrch" : "CustSrch");
    PickedCode = picked;
    caller = callerWas;
}

std::string SearchKeyOf(PartyKind party, const std::string& record) {
    return PartyLayout(party).get(record, "SEARCHKEY");
}

bool TakePartyFromSearch(PartyKind party, ui::ListBox& list, ui::TextBox& box,
                         const std::function<void()>& leave, ui::Control& next) {
    const auto record = PartyFromSearch(party);
    // Without a pick nothing has been touched yet: list, box and focus stay as they were.
    if (!record) return false;
    list.SetVisible(false);
    // State and text are set before leave() runs, so the handler already finds the new key in the
    // box.
    PickListState = 3;
    box.SetText(SearchKeyOf(party, *record));
    leave();
    next.SetFocus();
    return true;
}

void TakePartyPick(PartyKind party, ui::ListBox& list, int place, ui::TextBox& box, ui::Control& next,
                   const std::function<void()>& leave) {
    // A line begins with the party's search key.
    const int keyWidth = PartyLayout(party).field("SEARCHKEY").length;
    TakeTypeAheadEntry(list, place, box, static_cast<size_t>(keyWidth), next, leave);
}

} // namespace core
