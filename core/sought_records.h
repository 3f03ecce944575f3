#pragma once
// The records a run looks up by key in one table slot, each sought once: most documents of a run
// name a customer or a product met before, and a seek costs a lock pair and a read.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace core {

class SoughtRecords {
  public:
    // The key a record has under the slot's selected tag, at the tag's full width.
    using KeyOf = std::function<std::string(std::string_view record)>;

    static constexpr std::size_t kReadWholeAfter = 2000;

    // With `keyOf`, a run that has sought more than `readWholeAfter` keys reads the slot's whole
    // table once, in record order, and seeks no more keys of the tag's width: a large run would
    // otherwise seek most of the table record by record.
    explicit SoughtRecords(int slot, KeyOf keyOf = {}, std::size_t readWholeAfter = kReadWholeAfter)
        : slot_(slot), keyOf_(std::move(keyOf)), readWholeAfter_(readWholeAfter) {}

    // The record of `key`, left in RecordBuffer as FindRecord leaves it (blanks for a key not
    // found); `found` (when given) says whether the key was found. The reference is to
    // RecordBuffer: it holds the record until RecordBuffer changes.
    const std::string& Find(const std::string& key, bool* found = nullptr);
    // The same record, for a caller that only reads it: where the whole read answers, a view of it
    // there and RecordBuffer left as it was (a detail line looks up a product for each line). The
    // view holds until the next look-up.
    std::string_view View(const std::string& key, bool* found = nullptr);

  private:
    struct Sought {
        bool found;
        std::string record;
    };
    void ReadWhole();
    // The record of `key` in the whole read (blanks when it lacks it).
    std::string_view WholeRecord(const std::string& key, bool& found) const;
    // The same when the whole read answers alone, else nothing.
    std::optional<std::string_view> WholeAnswer(const std::string& key, bool* found) const;
    // The place in whole_ of the first record of `key` (of the whole read's key width), or -1.
    long Place(const std::string& key) const;

    int slot_;
    KeyOf keyOf_;
    std::size_t readWholeAfter_;
    // The records sought, by key (those sought before a whole read keep their record).
    std::unordered_map<std::string, Sought> records_;
    std::size_t sought_ = 0;
    bool whole_ = false;
    // The whole read: the live records one after another in record order, their keys in key
    // order (equal keys in record order) and, beside each key, its record's place.
    std::string wholeRecords_;
    std::string sortedKeys_;
    std::vector<std::uint32_t> places_;
    std::size_t recordWidth_ = 0;
    std::size_t keyWidth_ = 0;
    std::string blank_;
};

// The key of a customer record under its CODE tag, and of a product record under its CODE tag.
std::string CustomerCodeKey(std::string_view customer);
std::string ProductCodeKey(std::string_view product);

} // namespace core
