#include "report_lines.h"

#include <algorithm>

#include "core/formats.h"
#include "platform/print/printer.h"

namespace core {
namespace {

// The characters of a line at a 1-based position, cut short at the line's end.
std::string_view Slice(std::string_view line, int position, int count) {
    if (position < 1 || count < 1 || static_cast<size_t>(position) > line.size()) return {};
    return line.substr(static_cast<size_t>(position - 1), static_cast<size_t>(count));
}

// A figure as the producers write them right-aligned in their columns: digits with a sign, a
// decimal point, thousands separators or a currency or percent sign.
bool IsAmount(std::string_view text) {
    bool digit = false;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (std::string_view("-+.,$%()").find(c) == std::string_view::npos)
            return false;
    }
    return digit;
}

} // namespace

std::string_view TextFrom(std::string_view line, int position) {
    if (position < 1 || static_cast<size_t>(position) > line.size()) return {};
    return line.substr(static_cast<size_t>(position - 1));
}

ReportLayout ReportLayoutLine(std::string_view line, int maxColumns) {
    ReportLayout layout;
    layout.fontSize = ParseInt(Slice(line, 1, 2));
    layout.pageWidth = ParseInt(Slice(line, 3, 3));
    for (int k = 1; k <= maxColumns; ++k) {
        const int at = 6 + 5 * (k - 1);
        if (static_cast<size_t>(at) > line.size()) break;
        const int start = ParseInt(Slice(line, at, 3));
        // A negative start is no column either: it would reach before the line.
        if (start <= 0) break;
        layout.columns.push_back({start, ParseInt(Slice(line, at + 3, 2))});
    }
    return layout;
}

LineDirective LineDirectiveOf(std::string_view line) {
    if (line == "NeNewPage") return LineDirective::NeNewPage;
    if (line == "WorksheetNewPage") return LineDirective::WorksheetNewPage;
    if (line == "PDFinstructions") return LineDirective::PDFinstructions;
    if (line == "EndDoc") return LineDirective::EndDoc;
    if (line.empty()) return LineDirective::ColumnLine;
    switch (line.front()) {
    case '^':
        return line.size() > 1 && line[1] == 'b' ? LineDirective::BoldColumnLine
                                                 : LineDirective::OtherCaretLine;
    case '#':
        return LineDirective::PositionedLine;
    case '`':
        return LineDirective::StyledLine;
    case '~':
        return LineDirective::ScissorsLine;
    default:
        return LineDirective::ColumnLine;
    }
}

int CharacterCell(double width, int pageWidth) {
    if (pageWidth < 1) return 0;
    return static_cast<int>(width) / pageWidth;
}

int BalanceColumnOf(int reportNumber) {
    constexpr int kStatementsReport = 9;
    constexpr int kStatementsBalanceColumn = 5;
    return reportNumber == kStatementsReport ? kStatementsBalanceColumn : -1;
}

std::vector<ReportCell> LayoutCells(const ReportLayout& layout, std::string_view line, bool body,
                                    int balanceColumn) {
    std::vector<ReportCell> cells;
    for (size_t index = 0; index < layout.columns.size(); ++index) {
        const ReportColumn& column = layout.columns[index];
        std::string_view text = Slice(line, column.start, column.width);
        const size_t first = text.find_first_not_of(' ');
        if (first == std::string_view::npos) continue;
        text.remove_prefix(first);
        if (body && (text == "0" || text == "0.00") && static_cast<int>(index) != balanceColumn) continue;
        const int position = column.start + column.width - static_cast<int>(text.size());
        std::string cell(text);
        // Right-aligned by the producer: blanks before it, none after; in the body only figures, as
        // a text may happen to fill its column to the end.
        bool rightAligned = first > 0 && static_cast<int>(text.size() + first) == column.width &&
                            text.back() != ' ' && (!body || IsAmount(text));
        if (!body) {
            // A heading word that runs on past its column's last character ("Invoice(inc)" in
            // a column of 12) is shown whole, up to where the next column starts.
            int limit = static_cast<int>(line.size()) + 1;
            for (const ReportColumn& other : layout.columns)
                if (other.start >= column.start + column.width) limit = std::min(limit, other.start);
            for (int at = column.start + column.width; at < limit && line[static_cast<size_t>(at - 1)] != ' ';
                 ++at)
                cell += line[static_cast<size_t>(at - 1)];
            if (cell.size() > text.size()) rightAligned = false;
        }
        cells.push_back({position, std::move(cell), rightAligned, static_cast<int>(index)});
    }
    return cells;
}

void PrintCells(print::Printer& printer, const std::vector<ReportCell>& cells, int m) {
    // A font wider than the grid would run a cell into the next column: the cell is kept to its
    // own character cells, so that its last character still ends on the column's last one.
    for (const ReportCell& cell : cells) {
        const double room = static_cast<double>(cell.text.size()) * m;
        double x = static_cast<double>(cell.position) * m;
        if (cell.rightAligned) x += std::max(0.0, room - printer.TextWidth(cell.text));
        printer.CurrentX = x;
        printer.PrintWithin(cell.text, room);
    }
}

void PrintPositionedLine(print::Printer& printer, std::string_view line, int m) {
    printer.CurrentX = static_cast<double>(ParseInt(Slice(line, 2, 2))) * m;
    printer.Print(TextFrom(line, 4));
}

std::vector<bool> FigureColumns(const ReportLayout& layout, const std::vector<std::string>& body) {
    std::vector<bool> figures(layout.columns.size(), false);
    for (const std::string& line : body) {
        const LineDirective directive = LineDirectiveOf(line);
        std::string_view cells = line;
        if (directive == LineDirective::BoldColumnLine)
            cells = TextFrom(line, 3);
        else if (directive != LineDirective::ColumnLine)
            continue;
        for (const ReportCell& cell : LayoutCells(layout, cells, true))
            if (cell.rightAligned) figures[static_cast<size_t>(cell.column)] = true;
    }
    return figures;
}

namespace {

// Heading cells, those over figure columns counted back from the column's end: a heading that
// ends k characters before the column's end ends k figure widths before it (k may be negative
// for a word running on past the end), as far as a grid cell is wide.
void PrintHeadingCells(print::Printer& printer, const ReportLayout& layout, std::string_view line, int m,
                       const std::vector<bool>& figureColumns) {
    const double figureWidth = std::min(printer.TextWidth("0"), static_cast<double>(m));
    for (const ReportCell& cell : LayoutCells(layout, line, false)) {
        const auto index = static_cast<size_t>(cell.column);
        const std::string_view text = std::string_view(cell.text).substr(0, cell.text.find_last_not_of(' ') + 1);
        if (index >= figureColumns.size() || !figureColumns[index] || text.empty()) {
            PrintCells(printer, {cell}, m);
            continue;
        }
        const ReportColumn& column = layout.columns[index];
        const int columnEnd = column.start + column.width;
        const int textEnd = cell.position + static_cast<int>(text.size());
        const double room = static_cast<double>(text.size()) * m;
        const double end = static_cast<double>(columnEnd) * m + (textEnd - columnEnd) * figureWidth;
        printer.CurrentX = std::max(0.0, end - std::min(room, printer.TextWidth(text)));
        printer.PrintWithin(text, room);
    }
}

} // namespace

void PrintHeadingLines(print::Printer& printer, const ReportLayout& layout, std::string_view third,
                       std::string_view fourth, int m, const std::vector<bool>& figureColumns) {
    if (!third.empty() && third.front() == '#') {
        PrintPositionedLine(printer, third, m);
    } else {
        PrintHeadingCells(printer, layout, third, m, figureColumns);
        printer.Print();
    }
    PrintHeadingCells(printer, layout, fourth, m, figureColumns);
    printer.Print();
}

} // namespace core
