/*
 * Checks which message a product entry gets when it is about to be saved, from the user's level,
 * the group, the code and the description. An empty message means the entry may be saved.
 */
#include "main/products/product_editor.h"

#include <gtest/gtest.h>

#include "core/run_state.h"

namespace products_tests {
namespace {

using products::ProductEntry;

TEST(ProductSaveFault, TheLastFailingCheckWins) {
    // Rows with several faults fix the order: a missing group or description replaces the access
    // message, and in the last row the description also beats the group and the bad character.
    struct Case {
        int level;
        int groupItem;
        const char* code;
        const char* description;
        const char* message;
    } cases[] = {
        {1, 1, "MOULD-1", "Oak", ""},
        {2, 1, "MOULD-1", "Oak", "You have No Access to this function!"},
        {2, 1, "MOULD-1", "  ", "Need Description!"},
        {1, 0, "MOULD-1", "Oak", "Must specify a Group!"},
        {2, 0, "MOULD-1", "Oak", "Must specify a Group!"},
        {1, 1, "", "Oak", "Must enter code!"},
        {1, 1, "A_B", "Oak", "Invalid character!"},
        {1, 1, "a-b", "Oak", "Invalid character!"}, // the save takes the box as it stands
        {1, 0, "A#", "", "Need Description!"},
    };
    for (const auto& c : cases) {
        core::UserLevel = c.level;
        ProductEntry e;
        e.groupItem = c.groupItem;
        e.text[0] = c.code;
        e.text[1] = c.description;
        EXPECT_EQ(products::ProductSaveFault(e), c.message) << c.level << " " << c.code << " " << c.description;
    }
    // UserLevel is global, so it is put back for the tests that follow.
    core::UserLevel = 0;
}

} // namespace
} // namespace products_tests
