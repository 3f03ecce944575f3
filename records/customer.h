#pragma once
// customer: one record per customer, with its four age buckets (405-444, their sum is the balance),
// the copy of them as at the last month end and the consignment amount. A record whose code is
// "000000" is free: the next new customer overwrites it. Positions 299-344 of a record without "*"
// at 299 hold an older card block (type 299, name 301, number 325, expiry mmyy 341).
#include <string>
#include <string_view>

#include "layout.h"

namespace records {

inline const Layout Customer("customer", {
                                             {"CODE", 'C', 6},
                                             {"SEARCHKEY", 'C', 10},
                                             {"NAME", 'C', 32},
                                             {"ADDR1", 'C', 25},
                                             {"ADDR2", 'C', 25},
                                             {"ADDR3", 'C', 25},
                                             {"ADDR4", 'C', 10},
                                             {"PHONE1", 'C', 14},
                                             {"PHONE2", 'C', 14},
                                             {"FAX", 'C', 14},
                                             {"EMAIL", 'C', 40},
                                             {"CONTACT", 'C', 30},
                                             {"ABN", 'C', 14},
                                             {"TERMS", 'C', 16},
                                             {"REPCODE", 'C', 3},
                                             {"FILL280", 'C', 1},
                                             {"CUSTTYPE", 'C', 2},
                                             {"CREDLIMIT", 'C', 5},
                                             {"FILL288", 'C', 1},
                                             {"EMAIL2", 'C', 4},
                                             {"HEADOFFICE", 'C', 6},
                                             {"LAYOUT", 'C', 1},
                                             {"ADDRTYPE", 'C', 1},
                                             {"NOTE1", 'C', 20},
                                             {"NOTE2", 'C', 20},
                                             {"FILL341", 'C', 4},
                                             {"BANK", 'C', 14},
                                             {"BRANCH", 'C', 20},
                                             {"DRAWER", 'C', 25},
                                             {"TRADE", 'C', 1},
                                             {"CURRENT", 'C', 10},
                                             {"DAYS30", 'C', 10},
                                             {"DAYS60", 'C', 10},
                                             {"DAYS90", 'C', 10},
                                             {"LMCURRENT", 'C', 10},
                                             {"LMDAYS30", 'C', 10},
                                             {"LMDAYS60", 'C', 10},
                                             {"LMDAYS90", 'C', 10},
                                             {"ONCONSIGN", 'C', 10},
                                             {"REPCOMM", 'C', 4},
                                             {"INACTIVE", 'C', 1},
                                             {"ZONE", 'C', 1},
                                         });

// The code of a free record, and the cash customer's code.
inline constexpr std::string_view kFreeCustomerCode = "000000";
inline constexpr std::string_view kCashCustomerCode = "$$$$$$";
// How the web customer's search key begins: the web import files its quotes under the first
// customer whose key does.
inline constexpr std::string_view kWebCustomerSearchKey = "PENCUSINP";

// Positions of the four age buckets, current first.
inline constexpr int kCustomerBucketPositions[4] = {405, 415, 425, 435};

// Puts an e-mail address of up to 44 characters into the record: the first 40 at EMAIL, the rest
// at EMAIL2 (blank when there is no rest).
void SetCustomerEmail(std::string& record, std::string_view email);

// True when positions 299-344 are in the current layout ("*" at 299).
bool IsCurrentCustomerLayout(std::string_view record);

// The address type's place in the list of types ("No Address type" first, then types 1..):
// 0 for a record in the older layout or a character below "A"; -1 when the number is not below
// `listCount` (the list stays where it was).
int AddressTypeIndex(std::string_view record, int listCount);

} // namespace records
