#include "platform/text/list_order.h"

#include <QString>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "demo_form.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/text_codec.h"

namespace {

int Sign(int n) {
    return (n > 0) - (n < 0);
}

TEST(ListOrder, TheOrderOfASortedList) {
    const struct {
        std::string a, b;
        int order;
    } cases[] = {
        {"apple", "Apple", 0},         // letter case folded away
        {"APPLE", "banana", -1},       // whatever the case
        {"Zebra", "apple", 1},         //
        {"ab", "abc", -1},             // a text before a longer text it begins
        {"", "a", -1},                 //
        {"_x", "ax", -1},              // folded to lower case: '_' sorts before the letters
        {"[", "a", -1},                //
        {"  12", " 100", -1},          // spaces before digits: padded numbers by value
        {"00000777", "00000778", -1},  //
        {"\xC9t\xE9", "\xE9T\xC9", 0}, // accented capitals fold to their small letters
        {"\x8A", "\x9A", 0},           // S caron
        {"\x9F", "\xFF", 0},           // Y diaeresis folds to the Latin-1 letter
        {"\x80", "\xE9", 1},           // the euro sign by its character, not its byte
        {"\xB5", "\xFF", 1},           // the micro sign folds to Greek mu
        {"\xD7", "\xF7", -1},          // the multiplication sign is no letter
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        EXPECT_EQ(Sign(text::CompareListOrder(c.a, c.b)), c.order);
        EXPECT_EQ(Sign(text::CompareListOrder(c.b, c.a)), -c.order);
    }
}

// The order is Qt's case-blind comparison of the characters, which the list boxes used before
// they sorted by it: every pair of bytes, and each with a text it begins.
TEST(ListOrder, EveryPairOfBytesOrdersAsQtsCaseBlindComparison) {
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 256; ++y) {
            const std::string a{static_cast<char>(x), 'q'};
            const std::string b{static_cast<char>(y)};
            for (const auto& [p, q] : {std::pair{a, b}, std::pair{b, a}, std::pair{a.substr(0, 1), b}}) {
                const int qt = ui::FromAnsi(p).compare(ui::FromAnsi(q), Qt::CaseInsensitive);
                ASSERT_EQ(Sign(text::CompareListOrder(p, q)), Sign(qt)) << x << " " << y;
            }
        }
}

// A sorted list box and a stable sort by the order put the same entries in the same order, equal
// entries as they came: a run may sort its lines either way.
TEST(ListOrder, ASortedListBoxAndAStableSortAgree) {
    const std::vector<std::string> entries = {"MLD20    000012000000777 01",
                                              "mld20    000012000000777 01b",
                                              "ART      000005000000778 02",
                                              "Mld20    000012000000776 03",
                                              "  1200Framed print",
                                              "   960framed Print",
                                              "  1200FRAMED PRINT",
                                              "_under",
                                              "\xC9tude",
                                              "\xE9tude",
                                              "zz",
                                              "Zz",
                                              "",
                                              "\x80 euro",
                                              "\x8A",
                                              "\x9A"};
    ui::testing::UiDriver ui;
    demo::DemoForm f;
    ui.Open(f);
    f.List1.Clear();
    f.List1.SetSorted(true);
    f.Combo1.Clear();
    f.Combo1.SetSorted(true);
    for (const std::string& e : entries) {
        f.List1.AddItem(e);
        f.Combo1.AddItem(e);
    }
    std::vector<std::string> sorted = entries;
    std::stable_sort(sorted.begin(), sorted.end(), text::ListOrderLess);
    std::vector<std::string> listed, combo;
    for (int i = 0; i < f.List1.ListCount(); ++i)
        listed.push_back(f.List1.List(i));
    for (int i = 0; i < f.Combo1.ListCount(); ++i)
        combo.push_back(f.Combo1.List(i));
    EXPECT_EQ(listed, sorted);
    EXPECT_EQ(combo, sorted);
    // Equal but for case: in the order they came.
    const auto at = [&](const std::string& e) {
        return std::find(sorted.begin(), sorted.end(), e) - sorted.begin();
    };
    EXPECT_LT(at("zz"), at("Zz"));
    EXPECT_LT(at("\xC9tude"), at("\xE9tude"));
}

} // namespace
