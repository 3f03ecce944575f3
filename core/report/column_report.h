#pragma once
// Column reports built from field descriptors (the product list, the customer list): the chosen
// columns laid out on the report line, the head of the report file, and the TAB file the user
// names, which must stay in the data folder.
#include <string>
#include <string_view>
#include <vector>

#include "core/field_descriptor.h"
#include "report_files.h"

namespace core {

// The chosen fields on the report line: the first column starts at 2, each next one a blank
// after the one before. `end` is where one more column would start.
struct ReportColumns {
    std::vector<FieldDescriptor> fields;
    std::vector<int> starts;
    int end = 2;
    int fontSize = 9;
    int pageWidth = 4;
    // Font size (2), page width (3), then per column its start (3) and width (2).
    std::string layoutLine;
};
ReportColumns LayOutColumns(std::vector<FieldDescriptor> fields);

// The column labels, each fitted to its column's width: after a blank and each followed by one
// (a standard report), or each followed by a TAB (a TAB file).
std::string ColumnLabels(const ReportColumns& columns, bool tabFile);

// The four header lines of a standard report: the layout line, the title, "# 1" + the heading
// (printed from column 1) and the column labels.
void WriteColumnReportHead(ReportWriter& out, const ReportColumns& columns, std::string_view title,
                           std::string_view heading);

// The message of a TAB file that cannot be created, from its file name (name + ".tab").
using TabFailureText = std::string (*)(const std::string& fileName);

// "Cannot create the file " + fileName + "!".
std::string TabFileNotCreated(const std::string& fileName);

// Creates or empties DataFolder + name + ".tab" for `out`, holding the report lock while it is
// written. A name that would reach outside the data folder ("/", "\", ":" or "..") or a file that
// cannot be created shows `failure` of the file name and gives false, nothing written.
bool CreateTabFile(ReportWriter& out, std::string_view name,
                   TabFailureText failure = TabFileNotCreated);

// After the output was closed: "Report Error!" when a write failed, so that a report cut short
// (a full disk) does not pass for a whole one.
void WarnIfUnwritten(bool written);

} // namespace core
