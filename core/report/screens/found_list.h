#pragma once
// Report 87: the found list of a search screen, printed on the report printer.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/line_list.h"

namespace core {

// The lines of a search screen's found list, top to bottom.
std::vector<std::string> ListLines(const ui::ListBox& list);
std::vector<std::string> ListLines(const ui::LineList& list);

// ReportNumber 87, ReportFontSize 8; writes the found-list report of the user (its header, then
// "# 1" and each line), closes it and shows the report printer modally. `criteria` follows
// " Records found containing .. " in the header. When the report file is held by another
// workstation of the same user: "Report is being produced by another user!", nothing printed,
// false.
bool PrintFoundList(std::string_view criteria, const std::vector<std::string>& lines);

} // namespace core
