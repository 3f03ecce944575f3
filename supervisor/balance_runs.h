#pragma once
// The balance recomputation of the Readjust screen: every customer's (or one customer's) and every
// supplier's four age buckets worked out again from the account's transactions, aged by calendar
// month against today, and written back. Accounts whose total moved are listed in Check.lst /
// CheckS.lst of the data folder. A run over every account reads the tables whole under the update
// lock and keeps what it needs of them (supervisor/run_tables.h); each hold of the lock first checks
// that no table moved since it was read, and reads again one that did, so a document saved at
// another desk meanwhile counts and is never overwritten. Only an account whose buckets change is
// written. A chosen account is read afresh and written under the lock.
#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace supervisor {

// The first days (yyyymmdd) of today's month and of the three months before it.
struct MonthStartDates {
    std::string s1, s2, s3, s4;
};
MonthStartDates MonthStarts(std::string_view today);

// 0 when `date` is not before a1, 1 when not before a2, 2 when not before a3, else 3; dates compare
// as texts, so a blank date is 3 and a future date 0.
int AgeOfDate(std::string_view date, std::string_view a1, std::string_view a2, std::string_view a3);

// Current, 30, 60, 90 days and older.
using Buckets = std::array<double, 4>;

// Each negative bucket from the current to the 60-day one moves into the next older one; then each
// negative one from the oldest to the 30-day one into the next newer one. The total stays.
void MoveNegativeBuckets(Buckets& buckets);

struct BalanceRunHooks {
    // The account being handled (code, blank, name); the screen repaints here.
    std::function<void(const std::string&)> progress;
    // A check line just written to the check list.
    std::function<void(const std::string&)> checkLine;
};

// The check list files, in the data folder.
inline constexpr std::string_view kCustomerCheckList = "Check.lst";
inline constexpr std::string_view kSupplierCheckList = "CheckS.lst";

// The runs work on the screen's open tables: customer in table slot 1 and Supplier in slot 2, each
// with its CODE tag selected. They open their transaction tables into slots 3 to 5 (6) and close
// them at the end. The result is empty when the run went through, or the message of a check list
// that could not be created (nothing written then). A table that cannot be opened ends the program.

// `chosenCode`: one customer's code, or empty for all customers in code order. `lastMonth`: also
// rebuild the last-month buckets.
std::string RecomputeCustomerBalances(std::string_view chosenCode, bool lastMonth, const BalanceRunHooks& hooks);

std::string RecomputeSupplierBalances(const BalanceRunHooks& hooks);

} // namespace supervisor
