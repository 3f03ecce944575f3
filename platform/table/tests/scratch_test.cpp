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

} // namespace
