#include "sought_records.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <numeric>

#include "core/run_state.h"
#include "core/table_access.h"
#include "platform/table/table.h"
#include "records/customer.h"
#include "records/product.h"

namespace core {

std::string_view SoughtRecords::WholeRecord(const std::string& key, bool& found) const {
    // Every live record of the table was read: a key it lacks has none.
    const long place = Place(key);
    found = place >= 0;
    if (!found) return blank_;
    return std::string_view(wholeRecords_).substr(static_cast<std::size_t>(place) * recordWidth_, recordWidth_);
}

std::optional<std::string_view> SoughtRecords::WholeAnswer(const std::string& key, bool* found) const {
    // Only where the whole read answers alone: nothing sought before it answers otherwise.
    if (!whole_ || !records_.empty() || key.size() != keyWidth_) return std::nullopt;
    bool got;
    const std::string_view record = WholeRecord(key, got);
    if (found) *found = got;
    return record;
}

std::string_view SoughtRecords::View(const std::string& key, bool* found) {
    if (const auto answer = WholeAnswer(key, found)) return *answer;
    return Find(key, found);
}

const std::string& SoughtRecords::Find(const std::string& key, bool* found) {
    // Without a whole read, what is kept stays bounded.
    constexpr std::size_t kMostKept = 20000;
    bool got;
    if (const auto answer = WholeAnswer(key, &got)) {
        RecordBuffer.assign(*answer);
    } else if (const auto known = records_.find(key); known != records_.end()) {
        RecordBuffer = known->second.record;
        got = known->second.found;
    } else {
        if (keyOf_ && !whole_ && ++sought_ > readWholeAfter_) ReadWhole();
        if (whole_ && key.size() == keyWidth_) {
            RecordBuffer.assign(WholeRecord(key, got));
        } else {
            got = FindRecord(key, slot_) == 0;
            if (!whole_ && records_.size() >= kMostKept) records_.clear();
            records_.emplace(key, Sought{got, RecordBuffer});
        }
    }
    if (found) *found = got;
    return RecordBuffer;
}

long SoughtRecords::Place(const std::string& key) const {
    const std::size_t count = places_.size();
    std::size_t low = 0, high = count;
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (std::memcmp(sortedKeys_.data() + mid * keyWidth_, key.data(), keyWidth_) < 0)
            low = mid + 1;
        else
            high = mid;
    }
    if (low == count || std::memcmp(sortedKeys_.data() + low * keyWidth_, key.data(), keyWidth_) != 0)
        return -1;
    return static_cast<long>(places_[low]);
}

void SoughtRecords::ReadWhole() {
    whole_ = true;
    table::Data4* d = Slot(slot_);
    if (!d) return;
    recordWidth_ = static_cast<std::size_t>(std::max(table::d4recWidth_v(d), 0));
    blank_.assign(recordWidth_, ' ');
    // The records one after another and their keys, in one piece each: a record apiece would cost
    // an allocation and scattered memory for every record of the table.
    wholeRecords_.reserve(static_cast<std::size_t>(std::max(table::d4recCount(d), 0L)) * recordWidth_);
    std::string keys;
    table::Tag4* tag = table::d4tagSelected(d);
    table::d4tagSelect(d, nullptr);
    for (int rc = table::d4top(d); Positioned(rc); rc = table::d4skip(d, 1)) {
        const std::string& record = table::d4recordLow(d);
        // The tags keep deleted records out.
        if (record.size() != recordWidth_ || record.empty() || record[0] == '*') continue;
        const std::string key = keyOf_(record);
        if (keyWidth_ == 0) keyWidth_ = key.size();
        if (key.size() != keyWidth_) continue;
        wholeRecords_ += record;
        keys += key;
    }
    table::d4tagSelect(d, tag);
    // An empty table gives no key width: every key is still sought.
    if (keyWidth_ == 0) {
        whole_ = false;
        keyOf_ = {};
        return;
    }
    // Of equal keys a seek finds the first record; one sought before keeps its record.
    const std::size_t count = keys.size() / keyWidth_;
    std::vector<std::uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    auto before = [&](std::uint32_t x, std::uint32_t y) {
        const int c = std::memcmp(keys.data() + x * keyWidth_, keys.data() + y * keyWidth_, keyWidth_);
        return c != 0 ? c < 0 : x < y;
    };
    if (!std::is_sorted(order.begin(), order.end(), before)) std::sort(order.begin(), order.end(), before);
    sortedKeys_.resize(count * keyWidth_);
    places_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::memcpy(sortedKeys_.data() + i * keyWidth_, keys.data() + order[i] * keyWidth_, keyWidth_);
        places_[i] = order[i];
    }
    // A key sought before answers as it did then. Where the whole read would answer the same, or
    // holds the key's record at its place, the kept answer goes into the whole read, so that a
    // look-up needs no search of what was kept; what is left (a key changed, added or removed
    // since, or of another width) is kept and asked first.
    for (auto it = records_.begin(); it != records_.end();) {
        const Sought& kept = it->second;
        const long place = it->first.size() == keyWidth_ ? Place(it->first) : -1;
        bool same = false;
        if (it->first.size() == keyWidth_ && !kept.found && place < 0) {
            same = kept.record == blank_;
        } else if (kept.found && place >= 0 && kept.record.size() == recordWidth_) {
            kept.record.copy(wholeRecords_.data() + static_cast<std::size_t>(place) * recordWidth_, recordWidth_);
            same = true;
        }
        it = same ? records_.erase(it) : std::next(it);
    }
}

std::string CustomerCodeKey(std::string_view customer) {
    static const records::Field& code = records::Customer.field("CODE");
    return records::Mid(customer, code.position, code.length);
}

std::string ProductCodeKey(std::string_view product) {
    static const records::Field& code = records::Product.field("CODE");
    return records::Mid(product, code.position, code.length);
}

} // namespace core
