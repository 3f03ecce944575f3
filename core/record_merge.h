#pragma once
// How an editor of a stored record saves without undoing what another desk stored meanwhile.
//
// When the editor shows a stored record it keeps `loaded`: the record as the screen would write it
// with nothing touched (the stored record with the boxes as first shown put in). On save it builds
// `edited` the same way from the boxes as they stand now, takes the update lock and calls
// WriteMerged: the record is read afresh, only the fields where `edited` differs from `loaded` take
// the screen's value, every other field keeps what is stored now (a balance, a counter, a field
// another desk changed). A field both desks changed holds the later save's value. A record deleted
// (or its place taken by another record) meanwhile is not written: show kRecordGoneMessage after
// releasing the lock.
//
//   loaded_ = BuildRecord(storedRecord, ShownBoxes());            // when the record is shown
//   ...
//   core::LockUpdates();
//   const auto outcome = core::WriteMerged(slot, recordNo, layout, "CODE", loaded_,
//                                          BuildRecord(loaded_, ShownBoxes()));
//   core::CloseFile(core::kUpdateLockFile);
//   if (outcome == core::MergeOutcome::Gone) core::MsgBox(core::kRecordGoneMessage);
//
// Building both images with the same function matters: a box that shows a field in another form
// than it is stored (a number trimmed, a code padded) then counts as changed only when typed over.
#include <optional>
#include <string>
#include <string_view>

#include "records/layout.h"

namespace core {

inline constexpr const char* kRecordGoneMessage = "Record deleted at another workstation - nothing saved!";

// `stored` with every field of `layout` in which `edited` differs from `loaded` taken from `edited`;
// the deletion flag and every other field as in `stored`.
std::string MergeEdits(const records::Layout& layout, std::string_view loaded, std::string_view edited,
                       std::string_view stored);

// True when `edited` differs from `loaded` in the field.
bool FieldEdited(const records::Layout& layout, std::string_view field, std::string_view loaded,
                 std::string_view edited);

// Record `recordNo` of the table in `slot`, read afresh, when it is live and its `keyField` still
// holds what `loaded` holds there (an empty `keyField`: any live record); nothing when it was deleted
// or the place holds another record.
// The table stands on the record afterwards.
std::optional<std::string> ReadAfresh(int slot, long recordNo, const records::Layout& layout,
                                      std::string_view keyField, std::string_view loaded);

enum class MergeOutcome { Written, Gone };

// With the update lock held: reads record `recordNo` afresh (ReadAfresh), writes the merge of the
// screen's changes over it (no write when that changes nothing) and leaves the record as now stored
// in RecordBuffer. Gone: nothing written.
MergeOutcome WriteMerged(int slot, long recordNo, const records::Layout& layout, std::string_view keyField,
                         std::string_view loaded, std::string_view edited);

} // namespace core
