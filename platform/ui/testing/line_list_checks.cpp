/*
 * Checks two habits of list editors by driving the real form through UiDriver: a click loads the
 * line even when it is highlighted already, and one selection allows one delete.
 */
#include "line_list_checks.h"

#include <gtest/gtest.h>

namespace ui::testing {

void ExpectEveryClickLoads(UiDriver& ui, ListBox& lines, int line, const ShownBoxes& boxes,
                           const std::vector<std::string>& loaded, const std::function<void()>& typeOver) {
    ui.Pick(lines, line);
    EXPECT_EQ(boxes(), loaded) << "line " << line << " clicked";
    typeOver();
    // Otherwise the second Pick could be an ordinary change of line and prove no more than the
    // first.
    ASSERT_EQ(lines.ListIndex(), line) << "the line stays highlighted";
    ui.Pick(lines, line);
    EXPECT_EQ(boxes(), loaded) << "line " << line << " clicked again when highlighted";
}

void ExpectDeleteLeavesNoneSelected(UiDriver& ui, ListBox& lines, CommandButton& deleteButton,
                                    const std::string& nothingSelected) {
    const int selected = lines.ListIndex();
    ASSERT_GE(selected, 0) << "a line to delete is selected";
    const int count = lines.ListCount();
    // With lines A, B, C and B selected, this is C, which must stand at index 1 after the delete.
    const std::string next = lines.List(selected + 1);
    ui.Click(deleteButton);
    ASSERT_EQ(lines.ListCount(), count - 1);
    EXPECT_EQ(lines.List(selected), next) << "the line after it moved up";
    EXPECT_EQ(lines.ListIndex(), -1) << "no line is selected after a Delete";
    // Queued before the click, because the box is answered while the click runs.
    if (!nothingSelected.empty()) ui.ExpectMsgBox(nothingSelected);
    ui.Click(deleteButton);
    ui.VerifyAllShown();
    EXPECT_EQ(lines.ListCount(), count - 1) << "a second Delete finds no line selected";
}

} // namespace ui::testing
