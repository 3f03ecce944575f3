#include "sought_records.h"

#include <algorithm>

#include "core/run_state.h"
#include "core/table_access.h"
#include "platform/table/table.h"
#include "records/customer.h"
#include "records/product.h"

namespace core {

const std::string& SoughtRecords::Find(const std::string& key, bool* found) {
    // Without a whole read, what is kept stays bounded.
    constexpr std::size_t kMostKept = 20000;
    auto known = records_.find(key);
    if (known == records_.end()) {
        if (keyOf_ && !whole_ && ++sought_ > readWholeAfter_) ReadWhole();
        if (whole_ && key.size() == keyWidth_) {
            // Every live record of the table was read: the key has none.
            known = records_.emplace(key, Sought{false, blank_}).first;
        } else {
            const bool got = FindRecord(key, slot_) == 0;
            if (!whole_ && records_.size() >= kMostKept) records_.clear();
            known = records_.emplace(key, Sought{got, RecordBuffer}).first;
        }
    }
    RecordBuffer = known->second.record;
    if (found) *found = known->second.found;
    return known->second.record;
}

void SoughtRecords::ReadWhole() {
    whole_ = true;
    table::Data4* d = Slot(slot_);
    if (!d) return;
    table::Tag4* tag = table::d4tagSelected(d);
    table::d4tagSelect(d, nullptr);
    records_.reserve(records_.size() + static_cast<std::size_t>(std::max(table::d4recCount(d), 0L)));
    for (int rc = table::d4top(d); Positioned(rc); rc = table::d4skip(d, 1)) {
        const std::string& record = table::d4recordLow(d);
        // The tags keep deleted records out.
        if (record.empty() || record[0] == '*') continue;
        std::string key = keyOf_(record);
        keyWidth_ = key.size();
        // Of equal keys a seek finds the first record; one sought before keeps its record.
        if (const auto [at, added] = records_.try_emplace(std::move(key)); added) {
            at->second.found = true;
            at->second.record = record;
        }
    }
    table::d4tagSelect(d, tag);
    blank_.assign(static_cast<std::size_t>(std::max(table::d4recWidth_v(d), 0)), ' ');
    // An empty table gives no key width: every key is still sought.
    if (keyWidth_ == 0) {
        whole_ = false;
        keyOf_ = {};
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
