#pragma once
// The supervisor's deletions of what nothing uses any more: products (unless a keep-list names
// them) and product groups, customers without transactions, old quote and invoice notes files, and
// every product of group 6666. The table runs return how many they deleted, or -1 when a table
// could not be opened (the program has then ended). Each product or customer is tested and deleted under the update
// lock, so no desk saves a document on it as it goes; every pack is the pack run's one-table step,
// which passes over a table another desk holds open (its marked records stay out of every tag
// until the next pack).
#include <functional>
#include <string>
#include <string_view>

namespace supervisor {

// The text of a keep-list file of the data folder, each line made by `line` and all joined; a
// missing file gives an empty text. `unreadable`, when given, is set when a file is there that
// cannot be read (not a plain file, or far too long for a list), which keeps nothing.
std::string ReadKeepList(std::string_view fileName, const std::function<std::string(std::string_view)>& line,
                         bool* unreadable = nullptr);

// The joined codes of NewProd.txt (upper case, 9 characters) and groups of Group.txt (trimmed,
// right-aligned in 4).
std::string ProductKeepList(bool* unreadable = nullptr);
std::string GroupKeepList(bool* unreadable = nullptr);

using DeletionProgress = std::function<void(const std::string&)>;

// Deletes every product in code order whose stock is 0.2 or less, that no keep-list protects and
// that nothing uses: no invoice line (finished or unfinished), supplier invoice line or purchase
// order line, no line of an open quote, no task of an unfinished job (as its finished item or a
// component); with its prodmore record. Packs both tables. `progress` gets each description.
// Returns how many were deleted. A keep-list that is there but cannot be read ends the program
// before anything is deleted (-1).
int DeleteUnusedProducts(const DeletionProgress& progress);

// Deletes every product group, in number order, that no product belongs to and no job's task
// names; packs ProdGrp.
int DeleteUnusedGroups();

// Deletes every customer, in code order, without an adjustment, invoice, receipt or job, that no
// customer names as head office and no invoice as branch, and whose balance is 0.00; with its
// delivery instruction and its notes file. The cash customer and the web customer always stay.
// Packs customer and Cdeliv. `progress` gets each name.
int DeleteCustomersWithoutTransactions(const DeletionProgress& progress);

// Deletes the notes files of the data folder named `letter`, eight characters and ".txt" (listed
// whatever their case) whose names sort below `letter` + the number as 8 digits. Returns how many.
int DeleteNotesBelow(char letter, std::string_view number);

// Deletes every product of group 6666 with its prodmore and Product3 records, under the update
// lock held to the end (waiting for it), and packs the three tables. `progress` gets each code, a
// blank and the description. Returns how many.
int DeleteGroup6666(const DeletionProgress& progress);

} // namespace supervisor
