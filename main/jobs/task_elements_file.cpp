/*
 * Builds the element table of the task screen from a text file, one fixed-column line for each
 * element. Lines read fill the table from entry 1, and built-in defaults complete it up to
 * kElements, so callers find a name and a mask for every element of a task.
 */
#include "task_elements_file.h"

#include <sstream>

#include "core/formats.h"
#include "core/run_state.h"
#include "platform/table/folder_files.h"
#include "platform/table/resolve_data_file.h"
#include "records/task_elements.h"
#include "task_state.h"

namespace jobs {

ElementLines ReadTaskElements() {
    ElementLines lines;
    // A few short lines: a longer file is no list of ours and is not read.
    constexpr size_t kMostBytes = 64 * 1024;
    std::string bytes;
    table::ReadWholeFile(table::ResolveDataFile(core::DataFolder, "TaskElem.dat"), bytes, kMostBytes);
    std::istringstream in(bytes);
    std::string line;
    // The count is tested first, so no line is read beyond the table's last entry.
    while (lines.ElementCount < kMostElementLines && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (core::Trim(line).empty()) break;
        const int k = ++lines.ElementCount;
        // Padding to the full width keeps the substr calls below within the string; a short line
        // then yields a blank mask field.
        line.resize(records::kTaskElementMaskPosition + records::kTaskElementMaskLength - 1, ' ');
        lines.ElementNames[static_cast<size_t>(k)] =
            line.substr(records::kTaskElementNamePosition - 1, records::kTaskElementNameLength);
        lines.ElementMasks[static_cast<size_t>(k)] = core::ParseInt(
            line.substr(records::kTaskElementMaskPosition - 1, records::kTaskElementMaskLength));
    }
    // Every element of a task needs its line.
    for (int k = lines.ElementCount + 1; k <= kElements; ++k) {
        const auto& fallback = records::kDefaultTaskElements[static_cast<size_t>(k - 1)];
        lines.ElementNames[static_cast<size_t>(k)] =
            core::PadRight(fallback.name, records::kTaskElementNameLength);
        lines.ElementMasks[static_cast<size_t>(k)] = fallback.mask;
    }
    // Raised after the loop above, which needs the number of lines really read.
    if (lines.ElementCount < kElements) lines.ElementCount = kElements;
    return lines;
}

} // namespace jobs
