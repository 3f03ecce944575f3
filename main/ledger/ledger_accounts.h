#pragma once
// The chart of accounts: the save and delete of an account. The screens hold genled in table
// slot 7 with its CODE tag in tag slot 7.
#include <string>
#include <string_view>

namespace ledger {

inline constexpr int kGenledSlot = 7;
inline constexpr int kGenledCodeTagSlot = 7;

// "Ledger type is " + the kind of the code's number + ".".
std::string LedgerTypeLabel(std::string_view code);

// Saves the account of the typed code (made 4 digits) with the description (cut to 32): an
// existing account keeps every other byte, a new one is appended with blank cells. Returns the
// message to show: a refusal ("Protected Account!", "Must have a code!", "You have No Access to
// this function!", nothing written) or "Information Saved".
std::string SaveLedgerAccount(std::string_view typedCode, std::string_view description);

// Deletes the account of the code (made 4 digits) under the update lock, unless it is missing,
// protected or used by a posting (either side) or an expense. Returns the message to show; empty
// when the user's level refused (already shown).
std::string DeleteLedgerAccount(std::string_view typedCode);

} // namespace ledger
