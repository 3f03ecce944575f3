#pragma once
// Posting to the ledger accounts (genled) and the roll-over of their three financial years.
#include <string_view>
#include <utility>

namespace core {

// Whether an account is of credit nature (equity, liabilities and income: codes "1000" to "1999"
// and "3000" to "4999", compared as text): an amount that debits it lowers its cells.
bool CreditNatureAccount(std::string_view code);

// -1 for an account of credit nature, else 1: the sign a debit to the account takes in its cells.
double AccountSign(std::string_view code);

// The signs a manual posting's amount takes in ledger 1 and ledger 2, from the accounts' natures (by
// code number: credit 1000-1999 and 3000-4999, debit 2000-2999 and above 5000, neither below
// 1000 and 5000) and the flag ("T" add to ledger 1, "F" take from it).
std::pair<int, int> PostingSigns(std::string_view code1, std::string_view code2, std::string_view flag);

// Adds `amount`, rounded to cents, to the cell of `code`'s account for the month of `date`
// (yyyymmdd) in the block of the date's financial year, and carries a posting dated in an earlier
// financial year into the July cell of each newer year, as the year-end roll-over opens it: codes
// up to "3999" into their own cells; above "3999" into account 1020 (negated above "4999"); 4910
// also into 4910 and 5010 before 1020. `slot` holds
// genled with its CODE tag selected. An account that is not there receives nothing (a carry to a
// missing 1020, 4910 or 5010 is left out, the rest of the posting goes on); so does a date whose
// month is not 1..12.
void PostToLedger(std::string_view code, std::string_view date, int slot, double amount);

// The standard double postings of stock and sales, each made only when its amount is not 0:
// 4010 and 2140 with amount1, 6510 and 3120 with amount2, 2160 and 4910 with amount3.
void PostStandardPairs(double amount1, double amount2, double amount3, std::string_view date, int slot);

// Moves every account one financial year on: the previous year over the year before, the current
// year over the previous one, the current year blank. Balance accounts ("0000".."3999") and 4910
// open July with the total of the year just ended; 5010 opens with 4910's total; 1020 opens with
// its own total and the year's profit (the year's totals of "4000".."4999" less those above "4999").
// Opens genled in table slot 1 (tag CODE in tag slot 1) and closes it again.
void YearEndRollover();

} // namespace core
