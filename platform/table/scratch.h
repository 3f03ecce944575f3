#pragma once
// Working memory for the long passes of the table layer (a pack, an index build): blocks taken from
// the system with their pages already in place. On a virtual machine the first touch of a page
// traps at a cost of microseconds, and a pass over a big table would pay it tens of thousands of
// times; mapping the pages in with the block costs a fraction of that. While a ScratchHold lives
// on the thread, blocks given back are kept for the next pass instead of being returned.
#include <cstddef>
#include <string_view>

namespace table {

class Scratch {
  public:
    Scratch() = default;
    // A block of at least `bytes`, from the kept ones when one is big enough.
    explicit Scratch(size_t bytes);
    ~Scratch();
    Scratch(Scratch&& other) noexcept;
    Scratch& operator=(Scratch&& other) noexcept;
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    // At least `bytes` of room (contents not kept when it has to grow); nullptr when the system
    // has no memory to give.
    char* Room(size_t bytes);
    template <class T> T* As() const { return reinterpret_cast<T*>(data_); }
    char* data() const { return data_; }
    size_t size() const { return size_; }

  private:
    void Release();
    char* data_ = nullptr;
    size_t size_ = 0;
    void* map_ = nullptr; // the mapping the block lies in
    size_t mapped_ = 0;
};

// Keeps the blocks of the thread's passes from one pass to the next while it lives (a run over
// every table); the last hold to go returns them.
class ScratchHold {
  public:
    ScratchHold();
    ~ScratchHold();
    ScratchHold(const ScratchHold&) = delete;
    ScratchHold& operator=(const ScratchHold&) = delete;
};

// The free memory /proc/buddyinfo's text tells of, counted in huge pages of `hugePage` bytes: the
// free blocks of that size and bigger, in every zone, for pages of `pageSize`.
size_t FreeHugePages(std::string_view buddyinfo, size_t pageSize, size_t hugePage);

} // namespace table
