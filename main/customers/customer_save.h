#pragma once
// The customer editor's save and delete, as plain functions over the editor's tables: customer
// in slot 1 (code tag in tag slot 1, search key 21), CustAdd in slot 12 (code tag in tag slot 12).
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/answers.h"

namespace customers {

// What the editor's controls hold when it saves.
struct CustomerEntry {
    std::array<std::string, 27> text; // Text1(0) .. Text1(26); there is no box 17
    int repIndex = 0;                 // Combo1(0): 0 "No Rep Specified"
    std::string repEntry;             // its selected entry, the code in the first 3 characters
    int typeIndex = 0;                // Combo1(1): the customer type's number
    int addressTypeIndex = 0;         // Combo1(2): the address type's number
    bool trade = false;               // Check1
    bool inactive = false;            // Check2
    bool mustCheckNotes = false;      // Check3
    double shownTotal = 0;            // the four buckets added as last shown
    // The bucket boxes' values as last shown: a bucket left as shown keeps what is stored when the
    // save comes, so a balance moved at another desk meanwhile stays.
    std::array<double, 4> shownBuckets{};
    int findTagSlot = 1; // CustomerFindTag, selected again afterwards
    // The customer and CustAdd records as this screen would have written them when the customer was
    // shown (CustomerRecordOf, CustAddRecordOf): the save then writes only what was changed since,
    // over the records as stored now. Empty: no image (a new customer, no CustAdd record), the
    // entry is written whole.
    std::string loadedRecord;
    std::string loadedAdd;
};

struct CustomerSaveResult {
    bool saved = false;
    // The message to show: a failed check's, "No POWER to change Credit Limit!" or
    // "Information Saved!". Empty after a refusal that has already been shown.
    std::string message;
    std::string code;                                        // the customer's code after a save
    std::string record;                                      // the customer record as now stored
    std::string addRecord;                                   // its CustAdd record as now stored
    std::optional<std::string> creditLimitBox;               // what the credit-limit box shows again
    std::optional<std::array<std::string, 4>> storedBuckets; // the stored buckets, to show again
};

// Checks, then under the update lock writes the customer of the search key (a new one with the
// next code when the key is not stored) and its CustAdd record. Nothing is written when a check
// fails or the user's level may not save. With a loaded image and the search key as loaded, the
// customer is the loaded one, found by its code: when another desk deleted it meanwhile nothing is
// written (core::kRecordGoneMessage).
CustomerSaveResult SaveCustomer(const CustomerEntry& entry);

// `record` with the entry's boxes put in, as a save writes them (the buckets only when the entry
// changed them from those shown, the credit limit only at level 1).
std::string CustomerRecordOf(std::string record, const CustomerEntry& entry);

// The CustAdd record `record` (the customer's head when empty) with the entry's check boxes and the
// account fields `addFields` (core::CustAddFields) put in.
std::string CustAddRecordOf(std::string record, const std::string& customer, const CustomerEntry& entry,
                            const std::array<std::string, 4>& addFields);

// Deletes the customer of `code` (marks its record deleted) when it has no balance above 0.01 and
// no adjustment, invoice (as customer or as branch) or receipt; "About to delete <stored name>!
// Proceed ?" is asked first through `answers`. Returns the message to show ("" when the user
// declined or the level refused, which showed its own); "Customer deleted!" when done. CustAdd,
// Cdeliv and the notes file stay. The checks and the deletion are made under the update lock, taken
// once the user has confirmed; the lock is let go before the message returns.
std::string DeleteCustomer(std::string_view code, const core::Answers& answers);

// True when an adjustment, invoice or receipt of the customer exists: each table is opened in
// turn into slot 10 (the caller's table there is set aside and comes back) and closed again.
bool CustomerHasTransactions(std::string_view code);

} // namespace customers
