#pragma once
// Report 35, "Postings and Expenses Report": the run frame both kinds share (checks, header) and
// the postings of one ledger account with their balancing ledgers. The screen holds its tables in
// the slots below for its life.
#include <string>
#include <string_view>

namespace ledger {

inline constexpr int kPostingsReport = 35;

namespace postrep_slots {
inline constexpr int kGenled = 1; // CODE in tag slot 1
inline constexpr int kGenledCodeTag = 1;
inline constexpr int kExpense = 2;
inline constexpr int kExpenseGlCodeTag = 2;
inline constexpr int kExpenseDateTag = 3;
inline constexpr int kPosting = 3;
inline constexpr int kCode1Tag = 5;
inline constexpr int kCode2Tag = 6;
inline constexpr int kPostingDateTag = 7;
inline constexpr int kSinvoice = 9; // DATE in tag slot 9
inline constexpr int kSinvoiceDateTag = 9;
inline constexpr int kSinvServ = 10; // INVNUM in tag slot 10
inline constexpr int kSinvServInvNumTag = 10;
} // namespace postrep_slots

// post.dat, the postings run's scratch file, while a run holds it.
inline constexpr int kPostScratchFile = 2;
inline constexpr int kPostScratchRecord = 128;

// Opens genled, expense, posting, sinvoice and sinvserv into their slots.
void OpenPostRepTables();

// What the screen holds when "&Produce Report" is pressed.
struct PostRepChoice {
    std::string from, to;  // the date boxes, dd-mm-yyyy
    std::string ledger;    // the chosen ledger list entry ("     All Ledgers" or code, blank, name)
    bool postings = false; // else expenses
};

// The checks of a run in their order, one message kept: a date box empty, "All Ledgers" for
// postings, then the files: post.dat for a postings run and the report file. Empty when the run
// may start, with report 35 open and, for postings, post.dat held as file 2.
std::string BeginPostRepRun(const PostRepChoice& choice);

// The ledger code of the chosen entry; empty for "All Ledgers".
std::string ChosenLedgerCode(std::string_view entry);

// The four header lines of the kind.
void WritePostRepHeader(const PostRepChoice& choice);

// Writes the postings of `code` from `from` to `to` (yyyymmdd): as ledger 1, and as ledger 2
// with their signs turned to this ledger's side, merged by date through post.dat (held as file 2,
// closed at the end), then the rule and the total.
void ProducePostingsReport(std::string_view code, std::string_view from, std::string_view to);

// True when both codes have the same nature for the report (credit 1000-1999 and 3000-4999,
// debit 2000-2999 and 5000-9999); a code outside 1000-9999 has none.
bool SameNature(std::string_view code1, std::string_view code2);

} // namespace ledger
