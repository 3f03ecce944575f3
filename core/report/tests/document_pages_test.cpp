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

namespace {

TEST(OrderPageCount, AProductTakesTwoRowsAndItsSecondMayPassAFullPage) {
    struct Case {
        int products, services, perPage, pages;
    } cases[] = {
        {0, 0, 20, 1},
        // Products 1-5 fill rows 1-10; the sixth starts page 2.
        {6, 0, 10, 2},
        // The fifth product's second row stands one row below the full page.
        {5, 0, 9, 1},
        {20, 0, 20, 2},
        {0, 20, 20, 1},
        {0, 21, 20, 2},
        // Ten products fill rows 1-20; the services go on from there.
        {10, 1, 20, 2},
        {9, 2, 20, 1},
        {9, 3, 20, 2},
        // Below 1 counts as 1: every product, and every service, on a page of its own.
        {3, 0, 0, 3},
        {2, 2, -1, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::OrderPageCount(c.products, c.services, c.perPage), c.pages)
            << c.products << " products, " << c.services << " services at " << c.perPage;
    static_assert(core::OrderPageCount(6, 0, 10) == 2);
}

} // namespace
