#pragma once
// The expenses kind of report 35: direct expenses and supplier invoice services of a period by
// ledger account, alone or collated ledger by ledger with the postings, over the tables the
// postings report screen holds open.
#include <functional>
#include <string>
#include <string_view>

namespace ledger {

struct ExpensesChoice {
    std::string code;                // the chosen ledger; empty for all ledgers
    bool collate = false;            // all ledgers from 5001 on, each with its postings
    bool expenseLedgersOnly = false; // leave out ledgers below 5000 (not when collated)
};

// Shows the progress text and lets the screen update; true when the run is to stop (a close was
// asked for). Once it said stop, no later scan lists anything.
using ExpensesProgress = std::function<bool(const std::string& text)>;

// Writes the expenses listing of `from` to `to` (yyyymmdd) into the open report file.
void ProduceExpensesReport(const ExpensesChoice& choice, std::string_view from, std::string_view to,
                           const ExpensesProgress& progress);

} // namespace ledger
