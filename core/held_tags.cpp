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
    table::Tag4* tag = d ? table::d4tagSelected(d) : nullptr;
    if (!tag) return;
    held_ = true;
    width_ = static_cast<std::size_t>(std::max(table::d4recWidth_v(d), 0));
    if (keptWidth > 0) width_ = std::min(width_, keptWidth);
    table::d4tagSelect(d, nullptr);
    const auto count = static_cast<std::size_t>(std::max(table::d4recCount(d), 0L));
    // The records' bytes are taken at once with their pages in place: touched one by one, each
    // page would cost a fault of its own.
    const std::size_t bytes = std::max<std::size_t>(count * width_, 1);
    void* mapped = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    records_ = std::unique_ptr<char, Unmap>(static_cast<char*>(mapped), Unmap{bytes});
    recordNos_.reserve(count);
    std::string key;
    for (int rc = table::d4top(d); Positioned(rc); rc = table::d4skip(d, 1)) {
        const std::string& record = table::d4recordLow(d);
        if (!table::TagKeyOf(tag, record, key)) continue;
        // A table grown since its count was taken holds the records counted.
        if (recordNos_.size() == count) break;
        keyWidth_ = key.size();
        keys_ += key;
        char* into = records_.get() + recordNos_.size() * width_;
        const std::size_t n = std::min(record.size(), width_);
        std::memcpy(into, record.data(), n);
        std::memset(into + n, ' ', width_ - n);
        recordNos_.push_back(table::d4recNoLow(d));
    }
    table::d4tagSelect(d, tag);
    order_.resize(recordNos_.size());
    for (std::uint32_t i = 0; i < order_.size(); ++i)
        order_[i] = i;
    // Held in record order, so equal keys keep their record numbers' order.
    std::stable_sort(order_.begin(), order_.end(),
                     [this](std::uint32_t x, std::uint32_t y) { return Key(x) < Key(y); });
}

void HeldTag::Unmap::operator()(char* p) const {
    if (p) ::munmap(p, bytes);
}

std::size_t HeldTag::Seek(std::string_view key) const {
    const std::string_view text = key.substr(0, std::min(key.size(), keyWidth_));
    const auto at = std::partition_point(order_.begin(), order_.end(), [this, text](std::uint32_t held) {
        return Key(held).substr(0, text.size()) < text;
    });
    return static_cast<std::size_t>(at - order_.begin());
}

HeldTags::HeldTags(std::initializer_list<int> slots) {
    for (int slot : slots) {
        auto tag = std::make_unique<HeldTag>(slot);
        if (tag->held()) tags_.push_back(std::move(tag));
    }
}

const HeldTag* HeldTags::Of(int slot) const {
    for (const auto& tag : tags_)
        if (tag->slot() == slot) return tag.get();
    return nullptr;
}

} // namespace core
