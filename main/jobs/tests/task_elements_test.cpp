/*
 * Checks the reading of TaskElem.dat into lists of element names and masks that count from 1. A
 * test writes the file it needs into the data folder before reading, or leaves it out. Elements
 * take their places from the order of the lines, and defaults fill what the file lacks.
 */
#include "main/jobs/task_elements_file.h"

#include "core/tests/data_folder_fixture.h"
#include "records/task_elements.h"

namespace {

class TaskElementsTest : public core_tests::DataFolderTest {};

// A line with `name` at 4-21 and `mask` at 30-32.
std::string Line(const std::string& name, const std::string& mask) {
    // The number is 1 on every line made here, so only line order can place an element. The resize
    // pads the name so that the mask begins at column 30.
    std::string line = " 1 " + name;
    line.resize(29, ' ');
    return line + mask + "\r\n";
}

TEST_F(TaskElementsTest, LinesUpToTheFirstBlankOne) {
    folder.writeFile("TaskElem.dat", Line("Artwork", " 47") + Line("Matt", "1a9") + Line("Other", "  7") +
                                         "   \r\n" + Line("After the blank", "255"));
    const auto lines = jobs::ReadTaskElements();
    EXPECT_EQ(lines.ElementNames[1], "Artwork           ");
    EXPECT_EQ(lines.ElementMasks[1], 47);
    EXPECT_EQ(lines.ElementMasks[2], 109) << "a non-digit counts as 0";
    EXPECT_EQ(lines.ElementMasks[3], 7);
    // The missing elements take the default lines.
    EXPECT_EQ(lines.ElementCount, 21);
    // The line after the blank would have become element 4 with mask 255; the default stands there
    // instead.
    EXPECT_EQ(lines.ElementNames[4], "Matt Board 3      ");
    EXPECT_EQ(lines.ElementMasks[4], 189);
    EXPECT_EQ(lines.ElementMasks[21], 129);
}

TEST_F(TaskElementsTest, AtMostThirtyLines) {
    std::string text;
    for (int k = 1; k <= 31; ++k)
        text += Line("Element " + std::to_string(k), "  1");
    folder.writeFile("TaskElem.dat", text);
    const auto lines = jobs::ReadTaskElements();
    EXPECT_EQ(lines.ElementCount, 30);
    EXPECT_EQ(lines.ElementNames[30], "Element 30        ");
}

TEST_F(TaskElementsTest, MissingFileTakesTheDefaultLines) {
    const auto lines = jobs::ReadTaskElements();
    ASSERT_EQ(lines.ElementCount, 21);
    for (int k = 1; k <= 21; ++k) {
        // The default table counts from 0, the lists that were read from 1.
        EXPECT_EQ(lines.ElementMasks[static_cast<size_t>(k)],
                  records::kDefaultTaskElements[static_cast<size_t>(k - 1)].mask);
    }
    // The default file reads back as the same lines.
    std::string text;
    for (int k = 1; k <= 21; ++k)
        text += records::TaskElementLineText(k, records::kDefaultTaskElements[static_cast<size_t>(k - 1)]) +
                "\r\n";
    folder.writeFile("TaskElem.dat", text);
    const auto read = jobs::ReadTaskElements();
    EXPECT_EQ(read.ElementNames, lines.ElementNames);
    EXPECT_EQ(read.ElementMasks, lines.ElementMasks);
}

} // namespace
