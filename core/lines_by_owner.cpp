#include "lines_by_owner.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>
#include <string_view>

#include "core/table_access.h"
#include "platform/table/table.h"

namespace core {

namespace {

// The owner field of a record, fewer characters at a short record's end (as records::Mid).
std::string_view OwnerOf(std::string_view record, int position, int width) {
    const std::size_t from = std::min(record.size(), static_cast<std::size_t>(position - 1));
    return record.substr(from, static_cast<std::size_t>(width));
}

} // namespace

bool LinesByOwner::Holds(const std::string& owner) {
    line_ = GetRecord(slot_);
    if (OwnerOf(line_, ownerPosition_, ownerWidth_) != owner) return false;
    if (keptWidth_ > 0 && line_.size() > keptWidth_) line_.resize(keptWidth_);
    return true;
}

bool LinesByOwner::Seek(const std::string& owner) {
    table::Data4* d = Slot(slot_);
    return d && Positioned(table::d4seek(d, owner)) && Holds(owner);
}

bool LinesByOwner::Next(const std::string& owner) {
    return Positioned(table::d4skip(Slot(slot_), 1)) && Holds(owner);
}

bool LinesByOwner::ReadWhole() {
    if (whole_) {
        table::Data4* d = Slot(slot_);
        return d == table_ && AllTablesClosedCount() == closedCount_ && table::d4tagSelected(d) == tag_;
    }
    if (asked_ < std::numeric_limits<std::size_t>::max()) ++asked_;
    if (asked_ <= readWholeAfter_) return false;
    // However it ends, the table is read at most once.
    readWholeAfter_ = std::numeric_limits<std::size_t>::max();
    return Read();
}

bool LinesByOwner::Read() {
    table::Data4* d = Slot(slot_);
    table::Tag4* tag = d ? table::d4tagSelected(d) : nullptr;
    if (!tag || ownerPosition_ < 2 || ownerWidth_ < 1) return false;
    const std::size_t recordWidth = static_cast<std::size_t>(std::max(table::d4recWidth_v(d), 0));
    width_ = keptWidth_ > 0 ? std::min(keptWidth_, recordWidth) : recordWidth;
    const std::size_t ownerFrom = static_cast<std::size_t>(ownerPosition_ - 1);
    const std::size_t ownerWidth = static_cast<std::size_t>(ownerWidth_);
    if (ownerFrom + ownerWidth > recordWidth || width_ == 0) return false;

    // Every record the tag holds, with its key; the seek of an owner finds its lines only where
    // the key begins with the owner field, so a tag that does not keeps the seeks.
    std::string keys, key;
    bool keyLeads = true;
    records_.reserve(static_cast<std::size_t>(std::max(table::d4recCount(d), 0L)) * width_);
    table::d4tagSelect(d, nullptr);
    for (int rc = table::d4top(d); keyLeads && Positioned(rc); rc = table::d4skip(d, 1)) {
        const std::string& record = table::d4recordLow(d);
        if (record.size() != recordWidth || !table::TagKeyOf(tag, record, key)) continue;
        keyLeads = key.size() >= ownerWidth && key.compare(0, ownerWidth, record, ownerFrom, ownerWidth) == 0;
        records_.append(record, 0, width_);
        keys.append(key);
    }
    table::d4tagSelect(d, tag);
    const std::size_t count = width_ ? records_.size() / width_ : 0;
    if (!keyLeads || count > std::numeric_limits<std::uint32_t>::max()) {
        records_.clear();
        records_.shrink_to_fit();
        return false;
    }

    // The tag's order: key, then record number (the order read in).
    const std::size_t keyWidth = count ? keys.size() / count : 0;
    order_.resize(count);
    std::iota(order_.begin(), order_.end(), 0u);
    auto before = [&](std::uint32_t x, std::uint32_t y) {
        const int c = std::memcmp(keys.data() + x * keyWidth, keys.data() + y * keyWidth, keyWidth);
        return c != 0 ? c < 0 : x < y;
    };
    if (!std::is_sorted(order_.begin(), order_.end(), before))
        std::sort(order_.begin(), order_.end(), before);

    // The key begins with the owner field, so each owner's lines stand together.
    for (std::uint32_t first = 0; first < count;) {
        const std::string_view owner(keys.data() + order_[first] * keyWidth, ownerWidth);
        std::uint32_t end = first + 1;
        while (end < count && std::string_view(keys.data() + order_[end] * keyWidth, ownerWidth) == owner)
            ++end;
        owners_.emplace(std::string(owner), std::make_pair(first, end));
        first = end;
    }
    whole_ = true;
    table_ = d;
    tag_ = tag;
    closedCount_ = AllTablesClosedCount();
    return true;
}

} // namespace core
