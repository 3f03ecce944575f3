#include <gtest/gtest.h>

#include "core/report/document_pages.h"

namespace {

TEST(DocumentPageCount, AFullLastPageNeedsNoPageAfterIt) {
    struct Case {
        int lines, perPage, pages;
    } cases[] = {
        {0, 12, 1},
        {1, 12, 1},
        {11, 12, 1},
        {12, 12, 1},
        {13, 12, 2},
        {15, 12, 2},
        {24, 12, 2},
        {25, 12, 3},
        // A layout setting below 1 counts as 1 line a page.
        {3, 0, 3},
        {3, -5, 3},
        {0, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::DocumentPageCount(c.lines, c.perPage), c.pages) << c.lines << " at " << c.perPage;
}

} // namespace
