/*
 * Gives the shared found-list search form its titles, its caller flag and the walk over the
 * supplier table.
 */
#include "SuppSrch.h"

#include "core/run_state.h"
#include "main/purchasing/purchasing_slots.h"
#include "records/supplier.h"

namespace purchasing {

void SearchSuppliers(std::string_view first, std::string_view second,
                     const std::function<void(const std::string& line)>& found) {
    // Static, so the fields are set up on the first search and reused by later ones.
    static const core::FoundListFields fields(records::Supplier, "POSTCODE");
    core::SearchRecordTexts(kSupplierSlot, "000001", first, second, fields, found);
}

SuppSrch::SuppSrch()
    : core::FoundListSearch("SuppSrch", "Supplier  List  Search Screen",
                            {"supplier", &core::SuppSrchCaller, SearchSuppliers}) {}

} // namespace purchasing
