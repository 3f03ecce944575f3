/*
 * Splits an e-mail address over two customer fields and turns the stored address-type letter into
 * a list index, but only for records in the current layout.
 */
#include "customer.h"

namespace records {
namespace {

constexpr size_t kEmailFirstPart = 40;

} // namespace

void SetCustomerEmail(std::string& record, std::string_view email) {
    Customer.set(record, "EMAIL", email.substr(0, std::min(email.size(), kEmailFirstPart)));
    Customer.set(record, "EMAIL2",
                 email.size() > kEmailFirstPart ? email.substr(kEmailFirstPart) : std::string_view{});
}

bool IsCurrentCustomerLayout(std::string_view record) {
    return Customer.get(record, "LAYOUT") == "*";
}

int AddressTypeIndex(std::string_view record, int listCount) {
    if (!IsCurrentCustomerLayout(record)) return 0;
    const std::string letter = Customer.get(record, "ADDRTYPE");
    // "A" (65) gives 1 and "C" gives 3; a blank (32) gives -32, which ends as 0.
    const int number = letter.empty() ? 0 : static_cast<unsigned char>(letter[0]) - 64;
    if (number < 0) return 0;
    return number < listCount ? number : -1;
}

} // namespace records
