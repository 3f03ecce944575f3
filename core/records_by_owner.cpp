#include "records_by_owner.h"

#include <algorithm>

#include "core/table_access.h"
#include "platform/table/table.h"

namespace core {

RecordsByOwner::RecordsByOwner(int slot, const records::Layout& layout, std::string_view owner,
                               std::initializer_list<std::string_view> order, const Keep& keep) {
    table::Data4* d = Slot(slot);
    if (!d) return;
    const records::Field& ownerField = layout.field(owner);
    std::vector<const records::Field*> orderFields;
    for (std::string_view name : order)
        orderFields.push_back(&layout.field(name));

    struct Kept {
        std::size_t at, size, owner;
        std::string order;
    };
    std::vector<Kept> kept;
    // The owners in the order first met; a record's owner is its index.
    std::unordered_map<std::string, std::size_t> owners;
    std::vector<std::size_t> counts;
    records_.reserve(static_cast<std::size_t>(std::max(table::d4recCount(d), 0L)) *
                     static_cast<std::size_t>(std::max(table::d4recWidth_v(d), 0)));
    table::Tag4* tag = table::d4tagSelected(d);
    table::d4tagSelect(d, nullptr);
    for (int rc = table::d4top(d); Positioned(rc); rc = table::d4skip(d, 1)) {
        const std::string& record = table::d4recordLow(d);
        if (record.empty() || record[0] == '*') continue;
        if (keep && !keep(record)) continue;
        const auto id = owners.try_emplace(records::Mid(record, ownerField.position, ownerField.length), owners.size())
                            .first->second;
        if (id == counts.size()) counts.push_back(0);
        ++counts[id];
        Kept k{records_.size(), record.size(), id, {}};
        for (const records::Field* f : orderFields)
            k.order += records::Mid(record, f->position, f->length);
        kept.push_back(std::move(k));
        records_ += record;
    }
    table::d4tagSelect(d, tag);

    // Each owner's records together, in record order, then by the rest of the key: equal keys stay
    // in record order, as the tag keeps them.
    std::vector<std::size_t> starts(counts.size() + 1, 0);
    for (std::size_t id = 0; id < counts.size(); ++id)
        starts[id + 1] = starts[id] + counts[id];
    std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
    std::vector<const Kept*> byOwner(kept.size());
    for (const Kept& k : kept)
        byOwner[next[k.owner]++] = &k;
    const std::string_view all = records_;
    sorted_.reserve(kept.size());
    owners_.reserve(counts.size());
    for (std::size_t id = 0; id < counts.size(); ++id) {
        const auto first = byOwner.begin() + static_cast<std::ptrdiff_t>(starts[id]);
        const auto last = byOwner.begin() + static_cast<std::ptrdiff_t>(starts[id + 1]);
        auto byOrder = [](const Kept* x, const Kept* y) { return x->order < y->order; };
        if (!orderFields.empty() && !std::is_sorted(first, last, byOrder)) std::stable_sort(first, last, byOrder);
        for (auto k = first; k != last; ++k)
            sorted_.push_back(all.substr((*k)->at, (*k)->size));
        const Kept& any = **first;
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
