#include "document_lines.h"

#include "core/formats.h"

namespace sales {
namespace {

// Characters `length` from the 1-based `position` (fewer at the end of the text).
std::string Mid(std::string_view text, int position, int length) {
    const auto start = static_cast<size_t>(position - 1);
    if (start >= text.size()) return {};
    return std::string(text.substr(start, static_cast<size_t>(length)));
}

} // namespace

int LineCount(const std::vector<std::string>& lines) {
    int n = 0;
    while (static_cast<size_t>(n) < lines.size() && !lines[static_cast<size_t>(n)].empty())
        ++n;
    return n;
}

std::string ProductLineCode(std::string_view line) {
    return Mid(line, 1, 9);
}

std::string ProductLineQuantityBlock(std::string_view line) {
    return Mid(line, 44, 6);
}

int ProductLineQuantity(std::string_view line) {
    return core::ParseInt(Mid(line, 44, 4));
}

bool ProductLineSpecial(std::string_view line) {
    return Mid(line, 48, 1) == "#";
}

double ProductLineUnitPrice(std::string_view line) {
    return core::FieldVal8(line, 51);
}

double ProductLineTotal(std::string_view line) {
    return core::FieldVal8(line, 60);
}

double ProductLineCost(std::string_view line) {
    return core::FieldVal8(line, 71);
}

std::string ServiceLineDescription(std::string_view line) {
    return Mid(line, 1, 55);
}

std::string ServiceLineQuantity(std::string_view line) {
    return Mid(line, 57, 3);
}

double ServiceLineUnitPrice(std::string_view line) {
    return core::FieldVal8(line, 61);
}

double ServiceLineTotal(std::string_view line) {
    return core::FieldVal8(line, 70);
}

double StoredLineQuantity(std::string_view record) {
    return core::NumericValue(Mid(record, 19, 6));
}

} // namespace sales
