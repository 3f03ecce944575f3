#pragma once
// Keeping the product groups: the checks of a save and of a delete, the save and delete on ProdGrp
// (slot 3, tag GROUPNUM), and the batch operations that rewrite one field of every product of a
// group (Product in slot 2 with its GROUP tag in tag slot 32).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace products {

// "GROUPNUM DESCRIPTN" of every group of slot 3, in the order of its selected tag: the lines of
// the group lists.
std::vector<std::string> GroupLines();

// The message of the last failing check of a save, or "" when the group may be saved.
std::string GroupSaveFault(std::string_view number, std::string_view description);

// Rewrites the group of that number or appends it, under the update lock; a number whose value
// is 0 (blank, empty or zero) takes the first free one of 1..9999. `fields`: the description, the
// two markups and the two commissions as typed. With `shown` (the number and fields as the screen
// showed a stored group) only the fields changed since are written over the group as stored now,
// and a group of that number deleted meanwhile is not written again.
struct ShownGroup {
    std::string number;
    std::array<std::string, 5> fields;
};
struct GroupSaveResult {
    std::string number; // the saved number right-aligned in 4; empty when nothing was written
    std::string message; // "Group n Saved!", "No numbers available!" or core::kRecordGoneMessage
};
GroupSaveResult SaveProductGroup(std::string_view number, const std::array<std::string, 5>& fields,
                                 const ShownGroup* shown = nullptr);

// The message of the last failing check of a delete, or "" when the group may be deleted; on ""
// slot 3 stands on the group.
std::string GroupDeleteFault(std::string_view number);
// Deletes the group as one update: under the update lock GroupDeleteFault is made again and, when it
// finds nothing, the group's record is marked deleted. The fault found then, or "" when deleted (or
// the program ended); the lock is let go on return.
std::string DeleteProductGroup(std::string_view number);

// The batch operations, by the index of their button.
enum GroupBatch { kClearStockOnOrder = 0, kSetCostProtected = 1, kSetCostNotProtected = 2, kZeroCurrentStock = 3 };

// The question that asks for a batch operation on the group record `group`.
std::string GroupBatchQuestion(int batch, std::string_view group);

// Rewrites the one field of the operation in every product of group `number` (right-aligned 4),
// under the update lock.
void RunGroupBatch(int batch, std::string_view number);

} // namespace products
