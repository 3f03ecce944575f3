#pragma once
// Customer balances at a past date (report 8): each chosen customer's current balance beside
// the balance its adjustments, standard finished invoices and receipts make up to the date.
// Works on the screen's tables: customer 1 (SEARCHKEY in tag slot 21), reps 2, invoice 4,
// Adjust 5, receipt 6 (each on its CODE tag).
#include <functional>
#include <string>

#include "customer_lists.h"

namespace receivables {

inline constexpr int kBalancesAtReportNumber = 8;

struct BalancesAtChoice {
    std::string date; // the box's text, as typed
    bool active = true, inactive = true;
    bool wholesale = true, retail = true;
    TypeAndRepChoice lists;
};

// The balance from the customer's transactions dated up to `periodTo` (yyyymmdd).
double BalanceAtDate(const std::string& code, const std::string& periodTo);

// Writes report 8 to the open report file; `progress` gets each customer's name. Returns the
// number of customers listed.
long WriteBalancesAt(const BalancesAtChoice& choice, const std::function<void(const std::string&)>& progress);

} // namespace receivables
