#pragma once
// A table's live records read once in record order and handed out by owner (a customer's
// invoices, a supplier invoice's lines), each owner's in the order a walk along the tag whose key
// is the owner's field followed by other fields gives them: by key, equal keys by record number.
// A run over most owners would otherwise seek the tag once an owner, a lock pair and a read or
// more each.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "records/layout.h"

namespace core {

class RecordsByOwner {
  public:
    using Keep = std::function<bool(std::string_view record)>;

    // Reads the table in `slot` (laid out as `layout`) whole, keeping the live records that `keep`
    // keeps (all of them without it), each owned by its field `owner` and ordered by the fields
    // `order` (the rest of the tag's key); the slot's selected tag is left as it was. The tags
    // keep deleted records out, and so does this.
    RecordsByOwner(int slot, const records::Layout& layout, std::string_view owner,
                   std::initializer_list<std::string_view> order = {}, const Keep& keep = {});

    RecordsByOwner(const RecordsByOwner&) = delete;
    RecordsByOwner& operator=(const RecordsByOwner&) = delete;

    // The kept records of `owner` (at its field's full width) in the tag's order; none for an
    // owner without any.
    std::span<const std::string_view> Of(std::string_view owner) const;

  private:
    std::string records_; // the kept records one after another, in record order
    std::vector<std::string_view> sorted_;
    std::unordered_map<std::string_view, std::pair<std::size_t, std::size_t>> owners_;
};

} // namespace core
