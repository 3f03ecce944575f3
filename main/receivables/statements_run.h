#pragma once
// Customer transactions and statements (report 9): for each selected customer its adjustments,
// invoices and receipts of the period merged by date with a running balance from the balance
// brought forward, optionally as a statement with the statement lines. Works on the screen's
// tables: customer 1 (CODE in tag slot 1, SEARCHKEY in 21), reps 2, Adjust 3, invoice 4,
// receipt 5 (each on its CODE tag), CustAdd 12.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "customer_lists.h"

namespace receivables {

inline constexpr int kStatementReportNumber = 9;

struct StatementChoice {
    enum class Mode { All, One, Range } mode = Mode::All;
    std::string firstKey;  // Text1(0) as typed: the start key of a run by name
    std::string lastKey;   // Text1(4): a range ends after the customer of this search key
    std::string firstCode; // the code of the customer of firstKey: the start key of a run by code
    bool byCode = false;
    std::string dateFrom, dateTo; // the boxes' texts
    bool minimumCheck = false;
    double minimum = 0;
    int ageOption = 0; // 0 no check, 1 current .. 4 90 days or older
    bool statement = false, tradeOnly = false, wholesaleOnly = false, lastMonth = false;
    bool emailTickedOnly = false, accountEmailOnly = false, eitherEmail = false, pdf = false;
    bool remittance = false, ageAnalysis = false, noBranches = false, useBranch = false;
    TypeAndRepChoice lists;
    std::string emailText;         // the statement e-mail's body (statement and PDF)
};

// Whether the customer record passes the run's tests; with PDF, EmailAddress is set to its
// recipient. CustAdd is sought in slot 12.
bool StatementSelects(const StatementChoice& choice, const std::string& customer);

// Writes report 9 to the open report file. `progress` gets each customer's name as it is read.
// After `holdAfter` listed customers the adjustments, invoices and receipts are read whole once
// and held (the same lines, fewer calls); by default at once for every customer, after 2,000 for
// a range.
void WriteStatements(const StatementChoice& choice, const std::function<void(const std::string&)>& progress,
                     std::optional<std::size_t> holdAfter = std::nullopt);

} // namespace receivables
