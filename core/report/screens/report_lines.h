#pragma once
// The line language of report files: the layout line that fixes the character grid and the
// columns, the directive a line stands for, and the cells a column line is cut into. Shared by
// the viewer and the printer, which draw the cells through a print::Printer.
#include <string>
#include <string_view>
#include <vector>

namespace print {
class Printer;
}

namespace core {

struct ReportColumn {
    int start = 0; // 1-based character position of the cell's first character
    int width = 0;
};

// Line 1 of a report header.
struct ReportLayout {
    int fontSize = 0;  // positions 1-2
    int pageWidth = 0; // positions 3-5, characters across the page
    std::vector<ReportColumn> columns;
};

// Columns are groups of five characters from position 6: start (3) and width (2). The list ends
// at the end of the line, at the first group whose start reads 0 (blanks included), or after
// `maxColumns` columns.
ReportLayout ReportLayoutLine(std::string_view line, int maxColumns);

// The viewer reads up to 60 columns, the printer up to 20.
constexpr int kViewerColumns = 60;
constexpr int kPrinterColumns = 20;

// What a line after the header stands for, by its first characters. The keywords match the
// whole line, letter case included; there is no escape for the leading characters.
enum class LineDirective {
    NeNewPage,
    WorksheetNewPage,
    PDFinstructions,
    EndDoc,
    BoldColumnLine, // "^b" then a column line from position 3
    OtherCaretLine, // "^" then any other character
    PositionedLine, // "#" nn text
    StyledLine,     // grave accent, bold flag, italic flag, size (2), column (2), text
    ScissorsLine,   // "~" then text
    ColumnLine,
};
LineDirective LineDirectiveOf(std::string_view line);

// Width of one character cell in twips: the whole width divided by the page width in characters.
// A page width below 1 gives 0 (everything at the left edge) instead of a division by zero.
int CharacterCell(double width, int pageWidth);

struct ReportCell {
    int position = 0; // 1-based character position of the cell's first drawn character
    std::string text;
    // A figure (or a heading) the producer right-aligned in its column (blanks before it, none
    // after): drawn, it ends where the column ends whatever the font's widths, as the column's
    // other lines do.
    bool rightAligned = false;
    int column = 0; // the layout's column the cell stands in, from 0
};

// The cells of a column line: each column's text without its leading blanks, placed so that its
// last character falls on the column's last character position. Empty cells are left out, and
// in body lines (not heading lines) so are cells reading "0" or "0.00". In heading lines a word
// that runs on past its column's end keeps the rest of its characters, up to the next column.
// `balanceColumn` (from 0) holds a running balance, whose "0.00" is a figure and is kept.
std::vector<ReportCell> LayoutCells(const ReportLayout& layout, std::string_view line, bool body,
                                    int balanceColumn = -1);

// The column of report `reportNumber` that holds a running balance (the customer transactions and
// statements' Balance), or -1.
int BalanceColumnOf(int reportNumber);

// Prints the cells at position x m, without ending the line; a cell the font draws wider than its
// characters x m is narrowed to that width, and a right-aligned one drawn narrower is moved right
// to end on its column's end.
void PrintCells(print::Printer& printer, const std::vector<ReportCell>& cells, int m);

// A positioned line ("#" nn text): the text from position 4 at m x nn, ending the line.
void PrintPositionedLine(print::Printer& printer, std::string_view line, int m);

// How many body lines the viewer and the printer look at for figure columns.
constexpr int kFigureSampleLines = 60;

// The columns (by index) whose cells in `body` (lines after the header, directives included) hold
// figures the producer right-aligned: their figures end on the column's end whatever the font.
std::vector<bool> FigureColumns(const ReportLayout& layout, const std::vector<std::string>& body);

// Heading lines 3 and 4, each ending its line: line 3 positioned when it begins with "#", else
// as heading cells; line 4 as heading cells. A heading over one of `figureColumns` stands where it
// stands in the grid counted back from the column's end in the font's own figure widths, so that
// it keeps over its figures when the grid is wider than the font.
void PrintHeadingLines(print::Printer& printer, const ReportLayout& layout, std::string_view third,
                       std::string_view fourth, int m, const std::vector<bool>& figureColumns = {});

// The characters of a line from a 1-based position on ("" past the end).
std::string_view TextFrom(std::string_view line, int position);

} // namespace core
