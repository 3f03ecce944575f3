#pragma once
// Tables held in memory in the order of the tag selected on their slots, each read once in record
// order: a run that would seek and walk the same tags once per customer or supplier (tens of
// thousands of seeks) seeks and walks the held entries instead, with no call to the table. The
// entries are those the tag walk gives (its filter applied), in its order: key, then record number.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class HeldTag {
  public:
    // Reads the table of `slot` along the tag selected on it; nothing is held when the slot has no
    // table or no tag selected (held() false). With `keptWidth`, only the first `keptWidth`
    // characters of each record are kept (Record gives them), for a run that needs no more.
    explicit HeldTag(int slot, std::size_t keptWidth = 0);

    bool held() const { return held_; }
    int slot() const { return slot_; }
    std::size_t size() const { return order_.size(); }
    // The first entry whose key, cut to the length of `key` (and `key` to the key width), is not
    // below `key`, as d4seek positions; size() when there is none.
    std::size_t Seek(std::string_view key) const;
    // The record of the entry, as d4recordLow holds it (deletion flag first).
    std::string_view Record(std::size_t at) const {
        return std::string_view(records_.get() + static_cast<std::size_t>(order_[at]) * width_, width_);
    }
    long RecordNo(std::size_t at) const { return recordNos_[order_[at]]; }
    // The tag's key of the entry.
    std::string_view KeyAt(std::size_t at) const { return Key(order_[at]); }

  private:
    std::string_view Key(std::uint32_t held) const {
        return std::string_view(keys_).substr(static_cast<std::size_t>(held) * keyWidth_, keyWidth_);
    }

    int slot_;
    bool held_ = false;
    std::size_t keyWidth_ = 0;
    std::size_t width_ = 0;
    // Each record of the tag once, in record order: its bytes (width_ each), key (keyWidth_ each)
    // and number; order_ places them in the tag's order.
    struct Unmap {
        std::size_t bytes;
        void operator()(char* p) const;
    };
    std::unique_ptr<char, Unmap> records_{nullptr, Unmap{0}};
    std::string keys_;
    std::vector<long> recordNos_;
    std::vector<std::uint32_t> order_;
};

// The held tags of a run's slots.
class HeldTags {
  public:
    explicit HeldTags(std::initializer_list<int> slots);
    // The held tag of `slot`; nullptr when it is not held (the slot is then sought as before).
    const HeldTag* Of(int slot) const;

  private:
    std::vector<std::unique_ptr<HeldTag>> tags_;
};

} // namespace core
