/*
 * Follows a report line from text to paper: the layout line is parsed into font size, page width
 * and columns, later lines are classed by keyword or leading characters, and column lines are cut
 * into cells that carry a character position. The printer then draws a cell at that position times
 * the width of one character. Most tests feed literal lines to functions that depend on their
 * arguments alone; the last one draws on a recording device and reads back the coordinates. Column
 * positions count from 1.
 */
#include <gtest/gtest.h>

#include "core/report/screens/report_lines.h"
#include "platform/print/printer.h"
#include "platform/print/recording.h"

namespace {

using core::LineDirective;
using core::ReportCell;
using Columns = std::vector<std::pair<int, int>>;

// Turns the columns into plain pairs, which the test library can compare and print.
Columns ColumnsOf(const core::ReportLayout& layout) {
    Columns columns;
    for (const auto& c : layout.columns)
        columns.emplace_back(c.start, c.width);
    return columns;
}

TEST(ReportLayoutLine, ReadsSizeWidthAndColumnsUntilTheFirstZeroStart) {
    struct Case {
        const char* line;
        // The limit on columns is the caller's, so one line can give different layouts to viewer
        // and printer.
        int maxColumns;
        int fontSize, pageWidth;
        Columns columns;
    };
    // The fields have fixed widths and need no blanks between them: two characters of size, three
    // of page width, then groups of three for a start and two for a width. " 8123  269" is thus
    // size 8, width 123 and one column from 2, 69 wide.
    const Case cases[] = {
        {" 8123  269", 60, 8, 123, {{2, 69}}},
        {" 8 94  210 13 3 17 8 2612 3812 5012 6213",
         60,
         8,
         94,
         {{2, 10}, {13, 3}, {17, 8}, {26, 12}, {38, 12}, {50, 12}, {62, 13}}},
        // No columns at all is a valid layout.
        {" 8 90", 60, 8, 90, {}},
        // A sixth group reading "    0" ends the list, whatever follows.
        {" 9100  1 5  6 5 11 5 16 5 21 5    0 31 5", 60, 9, 100, {{1, 5}, {6, 5}, {11, 5}, {16, 5}, {21, 5}}},
        // A group of blanks ends it too; a line cut inside a group keeps the start it has.
        {"10 80  110     20  5", 60, 10, 80, {{1, 10}}},
        {" 8 80  1", 60, 8, 80, {{1, 0}}},
        // The printer reads at most 20 columns, the viewer 60.
        {" 6200  1 1  2 1  3 1", 2, 6, 200, {{1, 1}, {2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const core::ReportLayout layout = core::ReportLayoutLine(c.line, c.maxColumns);
        EXPECT_EQ(layout.fontSize, c.fontSize);
        EXPECT_EQ(layout.pageWidth, c.pageWidth);
        EXPECT_EQ(ColumnsOf(layout), c.columns);
    }
}

TEST(ReportLayoutLine, ViewerAndPrinterLimits) {
    std::string line = " 8250";
    // 70 groups exceed both limits, so the counts below come from the limits and not from the end
    // of the line.
    for (int k = 0; k < 70; ++k)
        line += "  1 1";
    EXPECT_EQ(core::ReportLayoutLine(line, core::kViewerColumns).columns.size(), 60u);
    EXPECT_EQ(core::ReportLayoutLine(line, core::kPrinterColumns).columns.size(), 20u);
}

TEST(LineDirectiveOf, KeywordsMatchTheWholeLineAndLeadingCharactersHaveNoEscape) {
    // A keyword with a blank before or after it, another case or an extra letter is ordinary
    // column text. The marks ^, #, ` and ~ decide by themselves, even with nothing after them;
    // after ^ a lower-case b alone means bold.
    const std::pair<const char*, LineDirective> cases[] = {
        {"NeNewPage", LineDirective::NeNewPage},
        {"WorksheetNewPage", LineDirective::WorksheetNewPage},
        {"PDFinstructions", LineDirective::PDFinstructions},
        {"EndDoc", LineDirective::EndDoc},
        {"NeNewPage ", LineDirective::ColumnLine},
        {"nenewpage", LineDirective::ColumnLine},
        {" EndDoc", LineDirective::ColumnLine},
        {"EndDocs", LineDirective::ColumnLine},
        {"^bTotal", LineDirective::BoldColumnLine},
        {"^xTotal", LineDirective::OtherCaretLine},
        {"^", LineDirective::OtherCaretLine},
        {"^B", LineDirective::OtherCaretLine},
        {"# 5Number = ", LineDirective::PositionedLine},
        {"#", LineDirective::PositionedLine},
        {"`b 1430STATEMENT", LineDirective::StyledLine},
        {"~ cut here", LineDirective::ScissorsLine},
        {"", LineDirective::ColumnLine},
        {"Wholesale", LineDirective::ColumnLine},
    };
    for (const auto& [line, directive] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(core::LineDirectiveOf(line), directive);
    }
}

// Keeps position and text together, so a cell that is right in one and wrong in the other still
// fails.
std::vector<std::pair<int, std::string>> Cells(const std::vector<ReportCell>& cells) {
    std::vector<std::pair<int, std::string>> out;
    for (const auto& c : cells)
        out.emplace_back(c.position, c.text);
    return out;
}

TEST(LayoutCells, RightAlignsEachCellOnItsColumnsLastPosition) {
    const core::ReportLayout layout = core::ReportLayoutLine(" 8 40  110 12 6 19 8", 60);
    using Expected = std::vector<std::pair<int, std::string>>;
    struct Case {
        std::string line;
        // True for a body line, where a cell of exactly "0" or "0.00" is left out; false for a
        // heading line, which keeps it.
        bool body;
        Expected cells;
    };
    // Columns 1-10, 12-17 and 19-26, one blank between them.
    auto row = [](const char* a, const char* b, const char* c) { return std::string(a) + " " + b + " " + c; };
    // A cell's position is column start + width - length once leading blanks are gone: "12" in the
    // column from 12, 6 wide, goes to 12 + 6 - 2 = 16. Trailing blanks count as length, so "Frames
    // " stays at 1. A line that ends inside a column is aligned as if the column were full: "
    // Tape" gives 1 + 10 - 4 = 7.
    const Case cases[] = {
        // Leading blanks go, the last character stays on the column's last position.
        {row("Frames    ", "    12", "    5.50"), true, {{1, "Frames    "}, {16, "12"}, {23, "5.50"}}},
        {row("  Glass   ", "     7", "   12.00"), true, {{3, "Glass   "}, {17, "7"}, {22, "12.00"}}},
        // "0" and "0.00" are empty in the body, kept in a heading line.
        {row("Mats      ", "     0", "    0.00"), true, {{1, "Mats      "}}},
        {row("Mats      ", "     0", "    0.00"), false, {{1, "Mats      "}, {17, "0"}, {23, "0.00"}}},
        // Only exactly "0" / "0.00": other zeros are drawn.
        {row("Mats      ", "    00", "   0.000"), true, {{1, "Mats      "}, {16, "00"}, {22, "0.000"}}},
        // Text beyond the last column is not drawn; a short line gives short cells.
        {row("Backboard ", "     1", "    9.99 overflow"),
         true,
         {{1, "Backboard "}, {17, "1"}, {23, "9.99"}}},
        {row("Frames    ", "    12", "  9"), true, {{1, "Frames    "}, {16, "12"}, {26, "9"}}},
        {"  Tape", true, {{7, "Tape"}}},
        {"", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Cells(core::LayoutCells(layout, c.line, c.body)), c.cells);
    }
}

// Columns whose body cells are right-aligned figures, in column and bold lines; text, positioned
// and styled lines make no column a figure column.
TEST(FigureColumns, AreTheColumnsOfRightAlignedFigures) {
    const core::ReportLayout layout = core::ReportLayoutLine(" 8 40  110 12 6 19 8", 60);
    struct Case {
        std::vector<std::string> body;
        std::vector<bool> figures;
    };
    // The two characters of "^b" take up no column positions: behind them "12.00" ends at 26, the
    // last position of the third column. The result has one entry per column even when the body is
    // empty.
    const Case cases[] = {
        {{"Frames         12     5.50"}, {false, true, true}},
        {{"^bTotals               12.00"}, {false, false, true}},
        {{"Frames     Oak    Framed  ", "# 5  12.00", "`b 0805    12.00"}, {false, false, false}},
        {{"      1.00 Oak    Framed  "}, {true, false, false}},
        {{}, {false, false, false}},
    };
    for (const Case& c : cases) {
        // front() may not be called on an empty body, hence the check.
        SCOPED_TRACE(c.body.empty() ? "" : c.body.front());
        EXPECT_EQ(core::FigureColumns(layout, c.body), c.figures);
    }
}

TEST(LayoutCells, ALayoutWithoutColumnsDrawsNothing) {
    // With no columns, all text lies beyond the last column, so there are no cells.
    EXPECT_TRUE(core::LayoutCells(core::ReportLayoutLine(" 8 90", 60), "Anything at all", true).empty());
}

TEST(CharacterCell, WholeWidthDividedByThePageWidth) {
    // The quotients 119.007 and 102.17 come back as whole units; the fraction is dropped from the
    // cell width.
    EXPECT_EQ(core::CharacterCell(11186.7, 94), 119);
    EXPECT_EQ(core::CharacterCell(9195, 90), 102);
    // A page width of 0 would divide by zero.
    EXPECT_EQ(core::CharacterCell(9195, 0), 0);
    EXPECT_EQ(core::CharacterCell(9195, -3), 0);
}

TEST(PrintCells, DrawsEachCellAtItsPositionTimesTheCellWidth) {
    // Shared with the printer, so the test can still read the recorded calls.
    auto device = std::make_shared<print::RecordingDevice>();
    print::Printer printer(device);
    const core::ReportLayout layout = core::ReportLayoutLine(" 8 40  110 12 6", 60);
    printer.CurrentY = 500;
    // "Glass" starts at character 3 and "7" stands at 17, the end of the second column; at 100
    // units a character they are drawn at 300 and 1700.
    core::PrintCells(printer, core::LayoutCells(layout, "  Glass         7", true), 100);
    // The two characters after # are the position, 5, and the text starts right behind them,
    // giving x = 500. PrintCells leaves the line open, so this text lands on the same line as the
    // cells.
    core::PrintPositionedLine(printer, "# 5Number = 12", 100);
    // Checked with ASSERT because the calls are indexed below.
    ASSERT_EQ(device->calls().size(), 3u);
    EXPECT_EQ(device->calls()[0].x, 300);
    EXPECT_EQ(device->calls()[1].x, 1700);
    EXPECT_EQ(device->calls()[2].x, 500);
    EXPECT_EQ(device->calls()[2].text, "Number = 12");
    for (const auto& call : device->calls())
        EXPECT_EQ(call.y, 500);
    // The positioned line ends the line.
    EXPECT_EQ(printer.CurrentX, 0);
    // The line advances by the height of 10 points, not of the layout's 8: drawing cells does not
    // apply the layout's font size to the printer.
    EXPECT_EQ(printer.CurrentY, 500 + 10 * print::RecordingDevice::kLineHeightPerPoint);
}

} // namespace
