/*
 * Copies a table's records into memory in one pass in record order, then answers seeks from the
 * copy. ReadAlongTag supplies each record with its key, HeldTag stores the bytes, and TagEntries
 * stores key and record number under the same index, counted from 0 as added. Sorting moves only
 * order_, a list of those indexes, so records and keys stay where they were put. The searches are
 * binary searches over order_ and need Sort to have run first.
 */
#include "held_tags.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/table/table.h"
#include "table_access.h"

namespace core {

HeldTag::HeldTag(int slot, std::size_t keptWidth) : slot_(slot) {
    table::Data4* d = Slot(slot);
    if (!d || !table::d4tagSelected(d)) return;
    held_ = true;
    width_ = static_cast<std::size_t>(std::max(table::d4recWidth_v(d), 0));
    if (keptWidth > 0) width_ = std::min(width_, keptWidth);
    const auto count = static_cast<std::size_t>(std::max(table::d4recCount(d), 0L));
    // The records' bytes are taken at once with their pages in place: touched one by one, each
    // page would cost a fault of its own.
    const std::size_t bytes = std::max<std::size_t>(count * width_, 1);
    // mmap refuses a length of zero, so an empty table still asks for one byte.
    void* mapped =
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    // Owned before the read starts, so an exception from here on still unmaps it; munmap needs the
    // length, which the deleter carries.
    records_ = std::unique_ptr<char, Unmap>(static_cast<char*>(mapped), Unmap{bytes});
    entries_.Reserve(count);
    ReadAlongTag(slot, [&](const std::string& record, std::string_view key, long recordNo) {
        // A table grown since its count was taken holds the records counted.
        if (entries_.added() == count) return false;
        // added() is the index Add is about to give, so bytes and entry share it: with a width of
        // 20 the third record starts at byte 40.
        char* into = records_.get() + entries_.added() * width_;
        const std::size_t n = std::min(record.size(), width_);
        std::memcpy(into, record.data(), n);
        std::memset(into + n, ' ', width_ - n);
        entries_.Add(key, recordNo);
        return true;
    });
    entries_.Sort();
}

void HeldTag::Unmap::operator()(char* p) const {
    if (p) ::munmap(p, bytes);
}

void TagEntries::Clear() {
    keys_.clear();
    recordNos_.clear();
    order_.clear();
    rising_ = true;
}

void TagEntries::Add(std::string_view key, long recordNo) {
    // An equal number counts as not rising too; from then on AddedOf searches from the front
    // instead of by halves.
    if (!recordNos_.empty() && recordNo <= recordNos_.back()) rising_ = false;
    keyWidth_ = key.size();
    keys_ += key;
    recordNos_.push_back(recordNo);
}

void TagEntries::Sort() {
    // Starts again from every entry added, including those Update had taken out of the order.
    order_.resize(recordNos_.size());
    for (std::uint32_t i = 0; i < order_.size(); ++i)
        order_[i] = i;
    // Added in record order: a stable sort keeps equal keys in it, as the tag does.
    std::stable_sort(order_.begin(), order_.end(),
                     [this](std::uint32_t x, std::uint32_t y) { return Key(x) < Key(y); });
}

// Cutting sorted keys to one length leaves them sorted, so halving works on the cut keys. With
// AB1, AC2 and AC9 held, "AC" gives 1 and "AD" gives 3, the size.
std::size_t TagEntries::Seek(std::string_view key) const {
    const std::string_view text = key.substr(0, std::min(key.size(), keyWidth_));
    const auto at = std::partition_point(order_.begin(), order_.end(), [this, text](std::uint32_t i) {
        return Key(i).substr(0, text.size()) < text;
    });
    return static_cast<std::size_t>(at - order_.begin());
}

bool TagEntries::Begins(std::size_t at, std::string_view key) const {
    const std::string_view text = key.substr(0, std::min(key.size(), keyWidth_));
    return at < size() && KeyAt(at).substr(0, text.size()) == text;
}

// The entry itself need not be there. With (A,1), (A,3), (B,2) held, After("A", 2) gives 1, the
// place of (A,3), and After("A", 3) gives 2.
std::size_t TagEntries::After(std::string_view key, long recordNo) const {
    const auto at = std::partition_point(order_.begin(), order_.end(), [&](std::uint32_t i) {
        const std::string_view k = Key(i);
        return k < key || (k == key && recordNos_[i] <= recordNo);
    });
    return static_cast<std::size_t>(at - order_.begin());
}

std::size_t TagEntries::PlaceOf(std::uint32_t i) const {
    const std::string_view key = Key(i);
    const long recordNo = recordNos_[i];
    const auto at = std::partition_point(order_.begin(), order_.end(), [&](std::uint32_t j) {
        const std::string_view k = Key(j);
        return k < key || (k == key && recordNos_[j] < recordNo);
    });
    // The search gives a place even for an entry left out of the order, so the index found there
    // must be the one asked for.
    return at != order_.end() && *at == i ? static_cast<std::size_t>(at - order_.begin()) : size();
}

std::uint32_t TagEntries::AddedOf(long recordNo) const {
    if (rising_) {
        const auto it = std::lower_bound(recordNos_.begin(), recordNos_.end(), recordNo);
        if (it != recordNos_.end() && *it == recordNo)
            return static_cast<std::uint32_t>(it - recordNos_.begin());
    } else {
        const auto it = std::find(recordNos_.begin(), recordNos_.end(), recordNo);
        if (it != recordNos_.end()) return static_cast<std::uint32_t>(it - recordNos_.begin());
    }
    return static_cast<std::uint32_t>(recordNos_.size());
}

std::size_t TagEntries::Update(long recordNo, const std::string* key) {
    std::uint32_t i = AddedOf(recordNo);
    if (i < recordNos_.size()) {
        // Found by its old key, so it must leave the order before the new key is written over the
        // old.
        if (const std::size_t at = PlaceOf(i); at < size())
            order_.erase(order_.begin() + static_cast<long>(at));
    } else {
        if (!key) return added();
        // Add appends at the index i already holds, the former count, so i now names the new
        // entry.
        Add(*key, recordNo);
    }
    // A record left out keeps its key and number in storage, so the indexes of the others do not
    // shift.
    if (!key) return added();
    std::memcpy(keys_.data() + static_cast<std::size_t>(i) * keyWidth_, key->data(),
                std::min(key->size(), keyWidth_));
    const auto at = std::partition_point(order_.begin(), order_.end(), [&](std::uint32_t j) {
        const std::string_view k = Key(j);
        return k < *key || (k == *key && recordNos_[j] < recordNo);
    });
    order_.insert(at, i);
    return i;
}

std::size_t TagEntries::OfRecord(long recordNo) const {
    // Found by its key in the order rather than walked to: a run asks for each record it visits.
    const std::uint32_t i = AddedOf(recordNo);
    if (i == recordNos_.size()) return size();
    if (const std::size_t at = PlaceOf(i); at < size()) return at;
    // Left out of the tag, or among equal keys out of record order: walked to, as it always was.
    for (std::size_t at = 0; at < order_.size(); ++at)
        if (order_[at] == i) return at;
    return size();
}

int ReadAlongTag(
    int slot,
    const std::function<bool(const std::string& record, std::string_view key, long recordNo)>& take) {
    table::Data4* d = Slot(slot);
    table::Tag4* tag = d ? table::d4tagSelected(d) : nullptr;
    if (!tag) return table::e4parameter;
    // With no tag selected, top and skip go through the table in record order; the tag is selected
    // again after the walk.
    table::d4tagSelect(d, nullptr);
    // One string refilled for each record: the view handed to take lasts only for that call, and a
    // key to be kept must be copied.
    std::string key;
    int rc = table::d4top(d);
    for (; rc == table::r4success; rc = table::d4skip(d, 1)) {
        const std::string& record = table::d4recordLow(d);
        // No key means the tag's filter leaves the record out.
        if (!table::TagKeyOf(tag, record, key)) continue;
        if (!take(record, key, table::d4recNoLow(d))) break;
    }
    table::d4tagSelect(d, tag);
    return rc;
}

HeldTags::HeldTags(std::initializer_list<int> slots) {
    for (int slot : slots) {
        auto tag = std::make_unique<HeldTag>(slot);
        // A slot without a table or selected tag is dropped here, which is why Of gives null for
        // it.
        if (tag->held()) tags_.push_back(std::move(tag));
    }
}

const HeldTag* HeldTags::Of(int slot) const {
    for (const auto& tag : tags_)
        if (tag->slot() == slot) return tag.get();
    return nullptr;
}

} // namespace core
