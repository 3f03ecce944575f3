/*
 * Builds pages from one small guide held in memory and compares the HTML, or checks that no page
 * comes back. No files are read, so these tests cover the conversion alone.
 */
#include "tools/guidepage/guide_page.h"

#include <gtest/gtest.h>

namespace {

// The layout matters: a paragraph wrapped over two lines, a list that follows a paragraph without
// a blank line, and an entry continued on an indented line each exercise a different joining rule.
constexpr std::string_view kGuide = R"(# program

## Using the programs

### `corvantile`: the main menu

After the login the menu shows the
business's name & the user.

The customers' column:
- "Customer Details" keeps the customers <all of them>,
  with their notes (F5).
- "Invoice" opens the `Invoice` editor.

### `corvantile`: the reports menu

- "Invoices": see "Sales reports".
)";

TEST(GuidePage, IsTheSectionAsHtmlUpToTheNextHeading) {
    const auto page = guide::GuidePage(kGuide, "corvantile: the main menu", "`corvantile`: the main menu");
    ASSERT_TRUE(page);
    EXPECT_EQ(
        *page,
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>corvantile: the main menu</title>\n</head>\n<body>\n"
        "<h1>corvantile: the main menu</h1>\n"
        "<p>After the login the menu shows the business's name &amp; the user.</p>\n"
        "<p>The customers' column:</p>\n"
        "<ul>\n"
        "<li>\"Customer Details\" keeps the customers &lt;all of them&gt;, with their notes (F5).</li>\n"
        "<li>\"Invoice\" opens the <code>Invoice</code> editor.</li>\n"
        "</ul>\n</body>\n</html>\n");
}

// The two paragraphs of the section must vanish along with the other entry, hence the search for
// "<p>".
TEST(GuidePage, WithButtonsKeepsOnlyTheirEntries) {
    const auto page = guide::GuidePage(kGuide, "Invoice", "`corvantile`: the main menu", {"Invoice"});
    ASSERT_TRUE(page);
    EXPECT_NE(page->find("<ul>\n<li>\"Invoice\" opens"), std::string::npos);
    EXPECT_EQ(page->find("Customer Details"), std::string::npos);
    EXPECT_EQ(page->find("<p>"), std::string::npos);
}

TEST(GuidePage, IsNothingWithoutItsSectionOrAButtonsEntry) {
    EXPECT_FALSE(guide::GuidePage(kGuide, "t", "`Halvrent`: the supervisor's menu"));
    // "Invoice" has an entry and "Quote" has none; a single missing caption is enough to lose the
    // page.
    EXPECT_FALSE(guide::GuidePage(kGuide, "t", "`corvantile`: the main menu", {"Invoice", "Quote"}));
    // A caption only mentioned inside another entry is no entry of its own.
    EXPECT_FALSE(guide::GuidePage(kGuide, "t", "`corvantile`: the main menu", {"Sales reports"}));
}

} // namespace
