/*
 * Reads a table in one pass and builds an index in memory, so that Of needs only a hash lookup.
 * The constructor copies the kept records into one string, groups them by owner with a counting
 * sort, then sorts each group by its order key. What remains are views into that string, so the
 * spans handed out are valid only as long as this object lives.
 */
#include "records_by_owner.h"

#include <algorithm>

#include "core/table_access.h"
#include "platform/table/table.h"

namespace core {

RecordsByOwner::RecordsByOwner(int slot, const records::Layout& layout, std::string_view owner,
                               std::initializer_list<std::string_view> order, const Keep& keep) {
    table::Data4* d = Slot(slot);
    // Without a table the object stays empty and Of finds nothing for any owner.
    if (!d) return;
    const records::Field& ownerField = layout.field(owner);
    std::vector<const records::Field*> orderFields;
    for (std::string_view name : order)
        orderFields.push_back(&layout.field(name));

    // Per kept record: where it and its order key stand, and its owner's index (the owners in
    // the order first met).
    struct Kept {
        std::size_t at, size, owner;
    };
    std::vector<Kept> kept;
    std::string orders;
    std::size_t orderWidth = 0;
    for (const records::Field* f : orderFields)
        orderWidth += static_cast<std::size_t>(f->length);
    std::unordered_map<std::string, std::size_t> owners;
    std::vector<std::size_t> counts;
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // reservation.
    const auto expected = static_cast<std::size_t>(std::max(table::d4recCount(d), 0L));
    records_.reserve(expected * static_cast<std::size_t>(std::max(table::d4recWidth_v(d), 0)));
    kept.reserve(expected);
    orders.reserve(expected * orderWidth);
    std::string ownerOf;
    table::Tag4* tag = table::d4tagSelected(d);
    // With no tag selected the walk follows record numbers, the order that equal keys must keep
    // later.
    table::d4tagSelect(d, nullptr);
    for (int rc = table::d4top(d); Positioned(rc); rc = table::d4skip(d, 1)) {
        const std::string& record = table::d4recordLow(d);
        if (record.empty() || record[0] == '*') continue;
        if (keep && !keep(record)) continue;
        ownerOf.assign(records::Mid(record, ownerField.position, ownerField.length));
        // A new owner gets the number of owners met so far, a known one keeps its own. The numbers
        // thus run from 0 without gaps and can index counts.
        const auto id = owners.try_emplace(ownerOf, owners.size()).first->second;
        if (id == counts.size()) counts.push_back(0);
        ++counts[id];
        for (const records::Field* f : orderFields) {
            // As wide as the field, also at a short record's end.
            const std::string part = records::Mid(record, f->position, f->length);
            orders.append(part).append(static_cast<std::size_t>(f->length) - part.size(), '\0');
        }
        // Offsets are kept rather than views, because records_ may move in memory while it grows.
        kept.push_back({records_.size(), record.size(), id});
        records_ += record;
    }
    table::d4tagSelect(d, tag);

    // Each owner's records together, in record order, then by the rest of the key: equal keys stay
    // in record order, as the tag keeps them.
    std::vector<std::size_t> starts(counts.size() + 1, 0);
    // Turns counts into ranges: counts of 2 and 3 give starts of 0, 2 and 5, so the second owner
    // has places 2 to 4.
    for (std::size_t id = 0; id < counts.size(); ++id)
        starts[id + 1] = starts[id] + counts[id];
    std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
    std::vector<std::size_t> byOwner(kept.size());
    // Going through the records in reading order fills each owner's range in record order.
    for (std::size_t i = 0; i < kept.size(); ++i)
        byOwner[next[kept[i].owner]++] = i;
    // Taken only after the last append, so the views made from it stay valid.
    const std::string_view all = records_;
    sorted_.reserve(kept.size());
    owners_.reserve(counts.size());
    for (std::size_t id = 0; id < counts.size(); ++id) {
        const auto first = byOwner.begin() + static_cast<std::ptrdiff_t>(starts[id]);
        const auto last = byOwner.begin() + static_cast<std::ptrdiff_t>(starts[id + 1]);
        auto byOrder = [&](std::size_t x, std::size_t y) {
            return std::string_view(orders).substr(x * orderWidth, orderWidth) <
                   std::string_view(orders).substr(y * orderWidth, orderWidth);
        };
        // The sort must be stable to leave equal keys in record order; a group already in order is
        // not sorted.
        if (orderWidth > 0 && !std::is_sorted(first, last, byOrder)) std::stable_sort(first, last, byOrder);
        for (auto k = first; k != last; ++k)
            sorted_.push_back(all.substr(kept[*k].at, kept[*k].size));
        // An owner is numbered only when one of its records is kept, so its range has at least one
        // entry.
        const Kept& any = kept[*first];
        // The map's key must point into records_, since the strings in the local owners map go
        // when the constructor ends. The limits keep the view inside a record that is too short
        // for the field.
        const std::size_t ownerAt = std::min(static_cast<std::size_t>(ownerField.position - 1), any.size);
        owners_.emplace(all.substr(any.at + ownerAt, std::min(static_cast<std::size_t>(ownerField.length),
                                                              any.size - ownerAt)),
                        std::make_pair(starts[id], starts[id + 1]));
    }
}

std::span<const std::string_view> RecordsByOwner::Of(std::string_view owner) const {
    const auto found = owners_.find(owner);
    if (found == owners_.end()) return {};
    return std::span<const std::string_view>(sorted_).subspan(found->second.first,
                                                              found->second.second - found->second.first);
}

} // namespace core
