#pragma once
// Values of a customer record (records/customer.h) as the screens, reports and runs read them.
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The balance: the four age buckets added, current first.
double CustomerBalance(std::string_view record);

// The credit limit: CREDLIMIT, whole dollars as typed; 0.1 or less sets no limit.
double CustomerCreditLimit(std::string_view record);
bool HasCreditLimit(std::string_view record);

// How far a document of `total` (incl. GST) takes the customer beyond its credit limit, to the
// cent (0 or less: within it): the total plus the balance, less `leftOut` (a stored document's
// amount already in the balance), less the limit.
double CreditExcess(std::string_view record, double total, double leftOut = 0);

// The e-mail address: the trimmed first 40 characters joined with the trimmed rest.
std::string CustomerEmail(std::string_view record);

// The place of the customer's rep in a rep list ("No Rep Specified" first, then entries that
// begin with a rep's 3-character code): the first entry whose first three characters read as the
// same number as REPCODE; 0 when none does.
int RepListIndex(const std::vector<std::string>& repList, std::string_view record);

// The place of the customer type in a list of `listCount` entries ("No Customer Type Specified",
// then types 1..): the number at 281-282 (a character other than a blank or a digit counts as a
// blank), or 0 when it is not below `listCount`.
int CustomerTypeIndex(std::string_view record, int listCount);

} // namespace core
