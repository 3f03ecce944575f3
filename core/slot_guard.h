#pragma once
// Table slots of a nested screen. A screen opened from another one opens its own tables into
// slots the caller may hold: the guard sets the caller's tables in those slots aside for the
// nested screen's run and puts them back at its end, closing only what was opened meanwhile.
//
//   core::SlotGuard guard({9}, {9, 19});      // the town screen's slot 9 and its tag slots
//   core::OpenTable("town", 9, "TOWN", 9);    // the caller's table of slot 9 stays open, aside
//   ...
//   guard.Restore();                          // closes town, slot 9 holds the caller's again
//
// A lent slot keeps the caller's table for the nested screen to use; it is not closed at the
// end, and the tag it had selected is selected again.
#include <initializer_list>
#include <vector>

namespace table {
struct Data4;
struct Index4;
struct Tag4;
} // namespace table

namespace core {

class SlotGuard {
  public:
    SlotGuard(std::initializer_list<int> tableSlots, std::initializer_list<int> tagSlots);
    ~SlotGuard();
    SlotGuard(const SlotGuard&) = delete;
    SlotGuard& operator=(const SlotGuard&) = delete;

    // Leaves the caller's table of `tableSlot` in place for the nested screen (the slot must be
    // one of the guarded ones).
    void Lend(int tableSlot);

    // Closes the tables opened into the guarded slots since the guard was made and puts the
    // kept handles and selected tags back. Once only; the destructor calls it when not done. After
    // CloseAllTables every kept handle is gone, and the slots are left empty.
    void Restore();

  private:
    struct KeptTable {
        int slot;
        table::Data4* data;
        table::Index4* index;
        table::Tag4* selected;
        bool lent;
    };
    struct KeptTag {
        int slot;
        table::Tag4* tag;
    };
    std::vector<KeptTable> tables_;
    std::vector<KeptTag> tags_;
    long closedCount_;
    bool restored_ = false;
};

} // namespace core
