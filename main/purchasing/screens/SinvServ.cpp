/*
 * Adapts the order service editor to supplier invoices, mainly by keeping a usable quantity in box
 * 1.
 */
#include "SinvServ.h"

#include "core/formats.h"
#include "core/screens/picklists/party_search.h"
#include "core/run_state.h"
#include "order_lookups.h"

namespace purchasing {

SinvServ::SinvServ() : OrdServs("SinvServ", "Supplier Invoice Services") {}

void SinvServ::Form_Load() {
    // The base load runs first, so the 1 is what stays in the box.
    OrdServs::Form_Load();
    Text1(1).SetText("1");
}

void SinvServ::F3Search() {
    core::LookUpInPartySearch(core::kCustomerParty, core::SearchTable::Own);
}

void SinvServ::F4Search() {
    LookUpProduct(true);
}

void SinvServ::Text1_LostFocus(int Index) {
    OrdServs::Text1_LostFocus(Index);
    // A typed 0 becomes 1 too.
    if (Index == 1 && core::ParseInt(Text1(1).Text()) == 0) Text1(1).SetText("1");
}

void SinvServ::AfterHandBack() {
    EditLineIndex = 0;
}

} // namespace purchasing
