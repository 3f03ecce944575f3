#pragma once
// Tables held in memory in the order of the tag selected on their slots, each read once in record
// order: a run that would seek and walk the same tags once per customer or supplier (tens of
// thousands of seeks) seeks and walks the held entries instead, with no call to the table. The
// entries are those the tag walk gives (its filter applied), in its order: key, then record number.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The entries of a tag as a run holds them: each record's key and number, added in record order,
// and their order along the tag (key, then record number, as the tag orders equal keys).
class TagEntries {
  public:
    void Clear();
    void Reserve(std::size_t n) { recordNos_.reserve(n); }
    // Adds the record `recordNo` with its tag key; every key has the width of the first.
    void Add(std::string_view key, long recordNo);
    // Puts the entries added into the tag's order; the accessors below read that order.
    void Sort();
    // After Sort: the record `recordNo` now holds `key` in the tag, or is left out of it (null),
    // its entry moved to its place in the tag's order (a record not held yet is added). Which
    // record added it is (as AddedAt gives it), or added() when it is left out.
    std::size_t Update(long recordNo, const std::string* key);

    std::size_t size() const { return order_.size(); }
    // How many entries were added (the index Add gives the next one).
    std::size_t added() const { return recordNos_.size(); }
    // The first entry whose key, cut to the length of `key` (and `key` to the key width), is not
    // below `key`: where d4seek positions; size() when there is none.
    std::size_t Seek(std::string_view key) const;
    // Whether the entry at `at` begins with `key` (cut to the key width): a d4seek that found it.
    bool Begins(std::size_t at, std::string_view key) const;
    // The first entry past the entry (key, record number) in the tag's order: where a skip from it
    // goes.
    std::size_t After(std::string_view key, long recordNo) const;
    // The entry of that record, or size() when the tag leaves it out.
    std::size_t OfRecord(long recordNo) const;
    std::string_view KeyAt(std::size_t at) const { return Key(order_[at]); }
    long RecordNo(std::size_t at) const { return recordNos_[order_[at]]; }
    // Which record added (0 for the first) stands at `at` in the tag's order.
    std::uint32_t AddedAt(std::size_t at) const { return order_[at]; }

  private:
    // Where the record added as `i` stands in the order, or size() when it is not there.
    std::size_t PlaceOf(std::uint32_t i) const;
    // Which record added is `recordNo`, or added() when none is.
    std::uint32_t AddedOf(long recordNo) const;
    std::string_view Key(std::uint32_t i) const {
        return std::string_view(keys_).substr(static_cast<std::size_t>(i) * keyWidth_, keyWidth_);
    }

    std::size_t keyWidth_ = 0;
    std::string keys_;
    std::vector<long> recordNos_;
    std::vector<std::uint32_t> order_;
    // Whether recordNos_ still rises (records are added in record order, appended ones last).
    bool rising_ = true;
};

// Reads the table of `slot` once in record order, its selected tag set aside meanwhile, and gives
// `take` each record the tag holds (its filter applied) with its key and number; `take` returning
// false stops the read. Returns the code the walk ended on (r4eof when it read to the end).
int ReadAlongTag(
    int slot,
    const std::function<bool(const std::string& record, std::string_view key, long recordNo)>& take);

class HeldTag {
  public:
    // Reads the table of `slot` along the tag selected on it; nothing is held when the slot has no
    // table or no tag selected (held() false). With `keptWidth`, only the first `keptWidth`
    // characters of each record are kept (Record gives them), for a run that needs no more.
    explicit HeldTag(int slot, std::size_t keptWidth = 0);

    bool held() const { return held_; }
    int slot() const { return slot_; }
    std::size_t size() const { return entries_.size(); }
    // The first entry whose key, cut to the length of `key` (and `key` to the key width), is not
    // below `key`, as d4seek positions; size() when there is none.
    std::size_t Seek(std::string_view key) const { return entries_.Seek(key); }
    // The record of the entry, as d4recordLow holds it (deletion flag first).
    std::string_view Record(std::size_t at) const {
        return std::string_view(records_.get() + static_cast<std::size_t>(entries_.AddedAt(at)) * width_,
                                width_);
    }
    long RecordNo(std::size_t at) const { return entries_.RecordNo(at); }
    // The tag's key of the entry.
    std::string_view KeyAt(std::size_t at) const { return entries_.KeyAt(at); }

  private:
    int slot_;
    bool held_ = false;
    std::size_t width_ = 0;
    // Each record of the tag once, in record order (width_ bytes each); entries_ places them in the
    // tag's order.
    struct Unmap {
        std::size_t bytes;
        void operator()(char* p) const;
    };
    std::unique_ptr<char, Unmap> records_{nullptr, Unmap{0}};
    TagEntries entries_;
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
