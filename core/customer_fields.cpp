/*
 * Reads balance, credit, email and list choices out of a customer record's text, changing nothing.
 */
#include "customer_fields.h"

#include "ageing.h"
#include "formats.h"
#include "records/customer.h"

namespace core {

namespace {

// A limit up to this value counts as none.
constexpr double kNoCreditLimit = 0.1;

} // namespace

double CustomerBalance(std::string_view record) {
    return AccountBalance(record, kCustomerParty);
}

double CustomerCreditLimit(std::string_view record) {
    return NumericValue(records::Customer.get(record, "CREDLIMIT"));
}

bool HasCreditLimit(std::string_view record) {
    return CustomerCreditLimit(record) > kNoCreditLimit;
}

// Positive means over the limit: 500 + 300 - 100 - 600 gives 100. The limit is not checked for
// being set, which is what HasCreditLimit tells.
double CreditExcess(std::string_view record, double total, double leftOut) {
    return RoundCents(total + CustomerBalance(record) - leftOut - CustomerCreditLimit(record));
}

std::string CustomerEmail(std::string_view record) {
    return core::Trim(records::Customer.get(record, "EMAIL")) +
           core::Trim(records::Customer.get(record, "EMAIL2"));
}

// No match gives 0, the same as a match on the first entry.
int RepListIndex(const std::vector<std::string>& repList, std::string_view record) {
    const int code = core::ParseInt(records::Customer.get(record, "REPCODE"));
    for (size_t i = 0; i < repList.size(); ++i)
        if (core::ParseInt(repList[i].substr(0, 3)) == code) return static_cast<int>(i);
    return 0;
}

int CustomerTypeIndex(std::string_view record, int listCount) {
    std::string type = records::Customer.get(record, "CUSTTYPE");
    // Stray characters become blanks before the number is read; one outside the list selects entry
    // 0.
    for (char& c : type)
        if (c != ' ' && (c < '0' || c > '9')) c = ' ';
    const int number = core::ParseInt(type);
    return number >= 0 && number < listCount ? number : 0;
}

} // namespace core
