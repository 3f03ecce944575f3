#pragma once
// The writes of the customer side screens and the rep screen, as plain functions over the tables
// their openers hold: customer in slot 1 (search-key tag in tag slot 21), a delivery-instruction
// table (Cdeliv or Sdeliv) in slot 11 with its code tag selected, reps in slot 2.
#include <array>
#include <string>
#include <string_view>

namespace customers {

// Puts `amount` (FormatMoney, 10) at 485 of the customer whose search key is `searchKey` padded to
// 10, read afresh under the update lock, and rewrites it; nothing else of the record changes.
// Returns the record written, or "" when no stored customer has the key.
std::string SaveConsignment(std::string_view searchKey, double amount);

// Writes the delivery instruction of `ownerCode` under the update lock: over its own record, else
// over a free ("000000") record, else appended. An empty text (trailing blanks aside) frees the
// record.
void WriteDeliveryInstruction(std::string_view ownerCode, std::string_view text);

struct RepSaveResult {
    bool saved = false;
    std::string message; // "No Name!", "Information Saved!" or the gone message; empty when the level refused
    std::string code;    // the code the code box shows afterwards
};

// Saves the rep of Text1(0) .. Text1(10) under the update lock: a code other than 0 is that rep
// (rewritten, or new), 0 or empty takes the first free code 1..999. A new rep overwrites a "000"
// record before anything is appended. With `shown` (the boxes as the screen showed a stored rep)
// only the boxes changed since are written over the rep as stored now; a rep of that code freed
// meanwhile is not written again (core::kRecordGoneMessage).
RepSaveResult SaveRep(const std::array<std::string, 11>& text, const std::array<std::string, 11>* shown = nullptr);

} // namespace customers
