#include "platform/table/scratch.h"

#include <gtest/gtest.h>

#include <cstring>

using table::Scratch;
using table::ScratchHold;

namespace {

// Working memory is writable to the size asked, grows when asked for more, and while a hold lives
// the next pass gets the block the last one gave back instead of fresh pages.
TEST(ScratchTest, BlocksGrowAndAreKeptOnlyWhileHeld) {
    const size_t small = 100 * 1000, big = 5 * 1000 * 1000;
    char* first = nullptr;
    char* smallBlock = nullptr;
    {
        ScratchHold hold;
        {
            Scratch a(small);
            ASSERT_NE(a.data(), nullptr);
            EXPECT_GE(a.size(), small);
            std::memset(a.data(), 'x', small);
            smallBlock = a.data();
            ASSERT_NE(a.Room(big), nullptr);
            EXPECT_GE(a.size(), big);
            std::memset(a.data(), 'y', big);
            first = a.data();
        }
        Scratch again(small);
        EXPECT_EQ(again.data(), smallBlock) << "the kept block, big enough";
        // A big block grows where the last one lay, so that only the pages it adds are new.
        Scratch bigger(2 * big);
        EXPECT_EQ(bigger.data(), first);
        ASSERT_GE(bigger.size(), 2 * big);
        std::memset(bigger.data(), 'z', 2 * big);
        Scratch other(big);
        ASSERT_NE(other.data(), nullptr);
        EXPECT_NE(other.data(), first) << "a block of its own while the other is in use";
        std::memset(other.data(), 'w', big);
        { ScratchHold inner; }
        Scratch afterInner(big / 2);
        EXPECT_NE(afterInner.data(), nullptr);
    }
    // Without a hold nothing is kept: a block goes back to the system as it is given back.
    Scratch a(small), b(small);
    EXPECT_NE(a.data(), b.data());
    Scratch moved = std::move(a);
    EXPECT_EQ(a.data(), nullptr);
    EXPECT_NE(moved.data(), nullptr);
}

// The free memory a run's working memory may take on huge pages without the system compacting
// memory for them: the free blocks of 2 MB and more (order 9 of 4 kB pages), each counted as the
// huge pages it holds, over every zone; text it cannot read counts nothing.
TEST(ScratchTest, FreeHugePagesCountsTheBigFreeBlocksOfEveryZone) {
    const struct {
        const char* text;
        size_t hugePages;
    } cases[] = {
        {"Node 0, zone      DMA      0      0      0      0      0      0      0      0      1      1      3 \n"
         "Node 0, zone    DMA32      4      4      6      4      6      4      3      1      1      2    752 \n"
         "Node 0, zone   Normal  49194  50279  30059  11024   4331   2269    812    294    104    111   1244 \n",
         (1 + 3 * 2) + (2 + 752 * 2) + (111 + 1244 * 2)},
        // Memory full of cached files: nothing big left free.
        {"Node 0, zone   Normal  90000  4000  120  3  1  0  0  0  0  0  0\n", 0},
        // An order past 4 MB holds four huge pages; a line cut short counts what it has.
        {"Node 0, zone   Normal  1 1 1 1 1 1 1 1 1 1 1 2\n"
         "Node 0, zone   Movable  0 0 0 0 0 0 0 0 0 5",
         1 + 2 + 8 + 5},
        {"", 0},
        {"no zones here\n", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(table::FreeHugePages(c.text, 4096, size_t(2) << 20), c.hugePages) << c.text;
}

} // namespace
