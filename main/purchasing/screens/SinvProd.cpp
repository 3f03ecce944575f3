/*
 * Gives the order product editor its supplier invoice caption and column heading, and replaces
 * what its F3 and F4 keys look up.
 */
#include "SinvProd.h"

#include "core/screens/picklists/party_search.h"
#include "core/run_state.h"
#include "order_lookups.h"

namespace purchasing {
namespace {

constexpr int kPickListCaller = 8;

} // namespace

SinvProd::SinvProd()
    : OrdProds("SinvProd", "Supplier Invoice  Products   F3=Supplier   F4=Product",
               "Prod Code  Description                               Qty  Unit Pr  Total ex Total inc", kPickListCaller,
               false) {}

// A nonzero core::SupplierNotes opens the supplier search, and zero opens the customer search.
void SinvProd::F3Search() {
    if (core::SupplierNotes != 0)
        core::LookUpInPartySearch(core::kSupplierParty, core::SearchTable::Callers);
    else
        core::LookUpInPartySearch(core::kCustomerParty, core::SearchTable::Own);
}

std::string SinvProd::F4Search() {
    return LookUpProduct(true);
}

} // namespace purchasing
