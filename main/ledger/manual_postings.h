#pragma once
// Manual postings: an amount moved between two ledger accounts, kept as a posting record and
// added to both accounts' month cells at once; a delete takes both back out. The posting screen
// holds genled in table slot 7 (CODE in tag slot 7) and posting in slot 2 (CODE1 in tag slot 2,
// selected whenever no handler runs; CODE2 in tag slot 3).
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "core/answers.h"
#include "core/ledger_posting.h"

namespace ledger {

inline constexpr int kPostingSlot = 2;
inline constexpr int kCode1TagSlot = 2;
inline constexpr int kCode2TagSlot = 3;

// The signs of a posting's amount in its two ledgers; the ledger rebuild counts them alike.
using core::PostingSigns;

// Saves a posting on the date box's date (dd-mm-yyyy) between the two accounts and posts it to
// both. Returns the message to show: a refusal (nothing written; an amount that comes to 0.00 is
// refused too) or "Information Saved!"; empty when the user's level refused (already shown).
std::string SaveManualPosting(std::string_view date, std::string_view flag, std::string_view code1,
                              std::string_view code2, std::string_view amountText, std::string_view details);

// Deletes the posting a list line shows, taking its amount back out of both accounts, once the
// question of `answers` was answered Yes. Returns the message to show, empty for none: nothing
// happens above level 1, without a line, or when the stored posting no longer is the one listed.
std::string DeleteManualPosting(std::string_view listLine, const core::Answers& answers);

// The list line of a posting record: date, flag, both codes, amount, details and, from column
// 68, the record number.
std::string PostingListLine(std::string_view record, long recordNo);

// The list lines of the postings of `code`: as ledger 1 in date order, then as ledger 2. Leaves
// CODE1 selected.
void ForEachPostingLine(std::string_view code, const std::function<void(const std::string& line)>& add);

} // namespace ledger
