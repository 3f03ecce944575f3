#include "core/field_descriptor.h"

#include <gtest/gtest.h>

namespace {

TEST(FieldDescriptor, NameNumbersAndTheFirstMarkerFound) {
    struct Case {
        const char* text;
        const char* markers;
        const char* name;
        int position, length, width;
        char marker, argument;
    } cases[] = {
        {"Description     (15,32,32)", "#+><&@!", "Description", 15, 32, 32, 0, 0},
        {"Curr Stk        (0,8, 8)>1", "#+><&@!", "Curr Stk", 0, 8, 8, '>', '1'},
        {"Trade  Ex       (  0,0,9)+2", "#+><&@!", "Trade  Ex", 0, 0, 9, '+', '2'},
        {"RRP F          (212,4,6)<b", "#+><&@!", "RRP F", 212, 4, 6, '<', 'b'},
        // A marker with nothing after it, and a character that is no marker of this builder.
        {"Stock Val       (0,0,10)#", "#+><&@!", "Stock Val", 0, 0, 10, '#', 0},
        {"Curr Yr         (172,8,8)^", "#+><&@!", "Curr Yr", 172, 8, 8, 0, 0},
        // Tested in the builder's order, wherever each stands: "<" wins over a later "#".
        {"A (1,2,3)#5<7", "<#", "A", 1, 2, 3, '<', '7'},
        {"A (1,2,3)#5<7", "#<", "A", 1, 2, 3, '#', '5'},
        // The first occurrence gives the argument.
        {"B (1,2,3)>x>y", ">", "B", 1, 2, 3, '>', 'x'},
        {"Plain text", "#", "Plain text", 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const core::FieldDescriptor d = core::ParseFieldDescriptor(c.text, c.markers);
        EXPECT_EQ(d.name, c.name);
        EXPECT_EQ(d.position, c.position);
        EXPECT_EQ(d.length, c.length);
        EXPECT_EQ(d.width, c.width);
        EXPECT_EQ(d.marker, c.marker);
        EXPECT_EQ(d.argument, c.argument);
    }
}

} // namespace
