/*
 * Compares and merges records field by field as raw bytes, with no regard to what a field means.
 * WriteMerged ties the steps together: ReadAfresh fetches the present record or refuses,
 * MergeEdits lays the changed fields over it, and the result goes out through RecordBuffer.
 */
#include "record_merge.h"

#include "platform/table/table.h"
#include "run_state.h"
#include "table_access.h"

namespace core {
namespace {

// Positions count from 1. A field past the record's end gives nothing and one cut off by it gives
// what is there: position 11, length 8 in a 14-byte record gives 4 bytes.
std::string_view Bytes(std::string_view record, const records::Field& f) {
    const size_t from = static_cast<size_t>(f.position - 1);
    if (from >= record.size()) return {};
    return record.substr(from, static_cast<size_t>(f.length));
}

} // namespace

std::string MergeEdits(const records::Layout& layout, std::string_view loaded, std::string_view edited,
                       std::string_view stored) {
    // If a balance was loaded as 10, left alone on screen and is now stored as 25, it stays 25.
    std::string merged(stored);
    for (const records::Field& f : layout.fields())
        if (Bytes(edited, f) != Bytes(loaded, f)) records::Put(merged, f.position, Bytes(edited, f));
    return merged;
}

bool FieldEdited(const records::Layout& layout, std::string_view field, std::string_view loaded,
                 std::string_view edited) {
    const records::Field& f = layout.field(field);
    return Bytes(edited, f) != Bytes(loaded, f);
}

std::optional<std::string> ReadAfresh(int slot, long recordNo, const records::Layout& layout,
                                      std::string_view keyField, std::string_view loaded) {
    table::Data4* d = Slot(slot);
    if (!d || recordNo < 1 || table::d4go(d, recordNo) != table::r4success) return std::nullopt;
    std::string record = table::d4recordLow(d);
    // A '*' in the first byte marks a deleted record.
    if (record.empty() || record[0] == '*') return std::nullopt;
    if (!keyField.empty() && layout.get(record, keyField) != layout.get(loaded, keyField)) return std::nullopt;
    return record;
}

MergeOutcome WriteMerged(int slot, long recordNo, const records::Layout& layout, std::string_view keyField,
                         std::string_view loaded, std::string_view edited) {
    const std::optional<std::string> stored = ReadAfresh(slot, recordNo, layout, keyField, loaded);
    if (!stored) return MergeOutcome::Gone;
    RecordBuffer = MergeEdits(layout, loaded, edited, *stored);
    if (RecordBuffer != *stored) WriteRecord(slot, recordNo);
    return MergeOutcome::Written;
}

} // namespace core
