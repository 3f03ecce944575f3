/*
 * Lays out a report's columns from the field widths and writes the head that depends on them.
 * LayOutColumns comes first: its result supplies the layout line and the labels, so both follow
 * the same widths. The rest opens tab files and tells the user about failures.
 */
#include "column_report.h"

#include "core/formats.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "platform/table/resolve_data_file.h"

namespace core {
namespace {

std::string Number(int n, int width) {
    return RightAlignNum(std::to_string(n), width);
}

} // namespace

ReportColumns LayOutColumns(std::vector<FieldDescriptor> fields) {
    ReportColumns c;
    c.fields = std::move(fields);
    std::string columnPart;
    for (const auto& f : c.fields) {
        c.starts.push_back(c.end);
        // The start is written before end moves on. A field of width 6 moves it by 7, leaving one
        // blank between columns.
        columnPart += Number(c.end, 3) + Number(f.width, 2);
        c.end += f.width + 1;
    }
    // An end of 78 still gets size 9, 79 to 113 get 8, and from 114 on it is 7.
    c.fontSize = c.end + 1 < 80 ? 9 : c.end + 1 < 115 ? 8 : 7;
    c.pageWidth = c.end + 2;
    c.layoutLine = Number(c.fontSize, 2) + Number(c.pageWidth, 3) + columnPart;
    return c;
}

std::string ColumnLabels(const ReportColumns& columns, bool tabFile) {
    const char separator = tabFile ? '\t' : ' ';
    // Only the printed line starts with a blank; in a tab file it would become part of the first
    // label.
    std::string line = tabFile ? "" : " ";
    for (const auto& f : columns.fields)
        line += PadRight(f.name, f.width) + separator;
    return line;
}

void WriteColumnReportHead(ReportWriter& out, const ReportColumns& columns, std::string_view title,
                           std::string_view heading) {
    out.PrintLine(columns.layoutLine);
    out.PrintLine(title);
    out.PrintLine("# 1" + std::string(heading));
    out.PrintLine(ColumnLabels(columns, false));
}

std::string TabFileNotCreated(const std::string& fileName) {
    return "Cannot create the file " + fileName + "!";
}

bool CreateTabFile(ReportWriter& out, std::string_view name, TabFailureText failure) {
    const std::string fileName = std::string(name) + ".tab";
    // The name is typed text: it names a file of the data folder, never a path elsewhere.
    const bool isPath = name.find_first_of("/\\:") != std::string_view::npos ||
                        name.find("..") != std::string_view::npos;
    // A refused name stops here, before any file is created.
    if (isPath || !out.CreateLocked(table::ResolveDataFile(DataFolder, fileName))) {
        Tell(failure(fileName));
        return false;
    }
    return true;
}

void WarnIfUnwritten(bool written) {
    if (!written) Tell("Report Error!");
}

} // namespace core
