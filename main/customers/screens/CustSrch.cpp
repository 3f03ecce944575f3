/*
 * Supplies the shared found-list search with what is particular to customers: the slot, the
 * starting code and the record fields that make up a line.
 */
#include "CustSrch.h"

#include "core/run_state.h"
#include "main/customers/customer_slots.h"
#include "records/customer.h"

namespace customers {
namespace {

constexpr std::string_view kFirstCustomerCode = "000001";

// Built on the first call and then shared by FoundLine and SearchCustomers, so both give the same
// line.
const core::FoundListFields& CustomerLineFields() {
    static const core::FoundListFields fields(records::Customer, "ADDR4");
    return fields;
}

} // namespace

std::string FoundLine(std::string_view record) {
    return CustomerLineFields().Line(record);
}

void SearchCustomers(std::string_view first, std::string_view second,
                     const std::function<void(const std::string& line)>& found) {
    core::SearchRecordTexts(kCustomerSlot, kFirstCustomerCode, first, second, CustomerLineFields(), found);
}

CustSrch::CustSrch()
    : core::FoundListSearch("CustSrch", "Customer  List  Search Screen",
                            {"customer", &core::CustSrchCaller, SearchCustomers}) {}

} // namespace customers
