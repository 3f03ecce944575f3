/*
 * Serves a document's lines either by seeking the table or from one copy of it held in memory, and
 * ForEach picks the way through ReadWhole. Until the threshold is passed, Seek and Next move the
 * table itself and leave the current line in line_. Read then builds held_ and runs_ together, and
 * RunOf finds an owner's stretch in them. When Read refuses, or the table or tag has changed, the
 * walk goes back to seeks.
 */
#include "lines_by_owner.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "core/table_access.h"
#include "platform/table/table.h"

namespace core {

namespace {

// The owner field of a record, fewer characters at a short record's end (as records::Mid).
std::string_view OwnerOf(std::string_view record, int position, int width) {
    // The start is clamped because substr throws when it begins past the end; a record too short
    // for the field gives an empty owner.
    const std::size_t from = std::min(record.size(), static_cast<std::size_t>(position - 1));
    return record.substr(from, static_cast<std::size_t>(width));
}

} // namespace

// The owner is compared before the line is cut, so the seek walk works even where the owner field
// lies beyond keptWidth_.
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

// Skips from wherever the table stands, so a callback that moves the same table changes which line
// comes next.
bool LinesByOwner::Next(const std::string& owner) {
    return Positioned(table::d4skip(Slot(slot_), 1)) && Holds(owner);
}

const LinesByOwner::Run* LinesByOwner::RunOf(const std::string& owner) {
    const std::size_t width = static_cast<std::size_t>(ownerWidth_);
    if (owner.size() != width) return nullptr;
    auto ownerOf = [this, width](const Run& run) { return held_->KeyAt(run.first).substr(0, width); };
    std::size_t at = nextRun_;
    // The hint may equal runs_.size() after the last run, hence the range check before it is used.
    if (at >= runs_.size() || ownerOf(runs_[at]) != owner) {
        const auto found = std::lower_bound(runs_.begin(), runs_.end(), std::string_view(owner),
                                            [&](const Run& run, std::string_view o) { return ownerOf(run) < o; });
        if (found == runs_.end() || ownerOf(*found) != owner) return nullptr;
        at = static_cast<std::size_t>(found - runs_.begin());
    }
    nextRun_ = at + 1;
    return &runs_[at];
}

bool LinesByOwner::ReadWhole() {
    if (whole_) {
        table::Data4* d = Slot(slot_);
        return d == table_ && AllTablesClosedCount() == closedCount_ && table::d4tagSelected(d) == tag_;
    }
    if (asked_ < std::numeric_limits<std::size_t>::max()) ++asked_;
    // With a threshold of 2000, the first 2000 owners are sought and the 2001st triggers the read.
    if (asked_ <= readWholeAfter_) return false;
    // However it ends, the table is read at most once.
    readWholeAfter_ = std::numeric_limits<std::size_t>::max();
    return Read();
}

bool LinesByOwner::Read() {
    table::Data4* d = Slot(slot_);
    table::Tag4* tag = d ? table::d4tagSelected(d) : nullptr;
    if (!tag || ownerPosition_ < 2 || ownerWidth_ < 1) return false;
    const std::size_t ownerFrom = static_cast<std::size_t>(ownerPosition_ - 1);
    const std::size_t ownerWidth = static_cast<std::size_t>(ownerWidth_);
    const std::size_t recordWidth = static_cast<std::size_t>(std::max(table::d4recWidth_v(d), 0));
    const std::size_t width = keptWidth_ > 0 ? std::min(keptWidth_, recordWidth) : recordWidth;
    // The check below needs the whole owner field in the kept text: position 2 and width 6 need at
    // least 7 kept characters.
    if (ownerFrom + ownerWidth > width) return false;
    held_.emplace(slot_, keptWidth_);

    // The seek of an owner finds its lines only where the key begins with the owner field, so a
    // tag that does not keeps the seeks. Where it does, each owner's lines stand together.
    const HeldTag& held = *held_;
    for (std::size_t first = 0; first < held.size();) {
        const std::string_view owner = held.KeyAt(first).substr(0, ownerWidth);
        std::size_t end = first;
        for (; end < held.size() && held.KeyAt(end).substr(0, ownerWidth) == owner; ++end)
            if (held.Record(end).substr(ownerFrom, ownerWidth) != owner) {
                held_.reset();
                runs_.clear();
                return false;
            }
        // Owners A, A, B give the runs {0, 2} and {2, 3}.
        runs_.push_back({first, end});
        first = end;
    }
    whole_ = true;
    table_ = d;
    tag_ = tag;
    closedCount_ = AllTablesClosedCount();
    return true;
}

} // namespace core
