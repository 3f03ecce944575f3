#pragma once
// The lines of many documents in one table slot (an invoice's product lines, a job's tasks), each
// document's lines handed out as a walk along the slot's selected tag gives them. A run over a few
// documents seeks each one; a run over many reads the table once in record order instead of a
// seek, a lock pair and a read or more for every document.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/held_tags.h"

namespace core {

class LinesByOwner {
  public:
    static constexpr std::size_t kReadWholeAfter = 2000;
    // The owners after which a helper given no threshold reads its table whole (tests lower it).
    static inline std::size_t readWholeAfterByDefault = kReadWholeAfter;

    // The owner of a line is its field at the 1-based `ownerPosition`, `ownerWidth` characters,
    // with which the key of the slot's selected tag begins (INVNUM of a line table under its INVNUM
    // tag, JOBNUM of the tasks under JOBNUM+TASKNUM). The lines are handed out cut to their first
    // `keptWidth` characters (0: whole), which is all a whole read keeps of them. After
    // `readWholeAfter` owners the table is read whole.
    LinesByOwner(int slot, int ownerPosition, int ownerWidth, std::size_t keptWidth = 0,
                 std::size_t readWholeAfter = readWholeAfterByDefault)
        : slot_(slot), ownerPosition_(ownerPosition), ownerWidth_(ownerWidth), keptWidth_(keptWidth),
          readWholeAfter_(readWholeAfter) {}

    // Calls `each(const std::string& line)` with every line of `owner`, as a seek of `owner` along
    // the selected tag and a walk while the owner field holds `owner` meet them: in key order,
    // equal keys in record order, deleted lines as the tag's filter has them. `each` may return
    // false to stop. The line passed stays valid only during the call. The whole read serves only
    // while the table it read stays open with the tag it read by selected.
    template <class Each> void ForEach(const std::string& owner, Each&& each) {
        auto call = [&](const std::string& line) {
            if constexpr (std::is_void_v<std::invoke_result_t<Each&, const std::string&>>) {
                each(line);
                return true;
            } else {
                return static_cast<bool>(each(line));
            }
        };
        if (!ReadWhole()) {
            for (bool at = Seek(owner); at; at = Next(owner))
                if (!call(line_)) return;
            return;
        }
        const Run* found = RunOf(owner);
        if (!found) return;
        for (std::size_t at = found->first; at < found->end; ++at) {
            line_.assign(held_->Record(at));
            if (!call(line_)) return;
        }
    }

  private:
    // Counts an owner asked for; true when its lines come from the whole read (made here once the
    // owners pass the threshold).
    bool ReadWhole();
    bool Read();
    // The walk: the line of the seek, then the next ones, into line_ while the owner holds.
    bool Seek(const std::string& owner);
    bool Next(const std::string& owner);
    bool Holds(const std::string& owner);
    // An owner's lines in held_: [first, end).
    struct Run {
        std::size_t first, end;
    };
    // The run of `owner`, or nullptr when it has no lines.
    const Run* RunOf(const std::string& owner);

    int slot_;
    int ownerPosition_;
    int ownerWidth_;
    std::size_t keptWidth_;
    std::size_t readWholeAfter_;
    std::size_t asked_ = 0;
    bool whole_ = false;
    // What the whole read read: the table (while no close of all tables intervened) and its tag.
    const void* table_ = nullptr;
    const void* tag_ = nullptr;
    long closedCount_ = 0;
    // What the tag holds, each record (cut to keptWidth_) in the tag's order.
    std::optional<HeldTag> held_;
    // Each owner's run in held_, in the tag's order and so in the order of the owners; a run
    // mostly asks for the owners in that order, so the search starts after the last one found.
    std::vector<Run> runs_;
    std::size_t nextRun_ = 0;
    std::string line_;
};

} // namespace core
