/*
 * Splits a descriptor text into a FieldDescriptor: an offset moves through the bracketed numbers,
 * then a separate scan looks for the marker.
 */
#include "field_descriptor.h"

#include "formats.h"

namespace core {
namespace {

// The text from `from` up to the next `end` (or the end of the text); `from` moves past it.
std::string_view Until(std::string_view text, size_t& from, char end) {
    if (from > text.size()) return {};
    const size_t stop = text.find(end, from);
    const std::string_view part =
        text.substr(from, stop == std::string_view::npos ? std::string_view::npos : stop - from);
    // One past the end marks the text as used up, so later calls return an empty part, which
    // ParseInt reads as 0.
    from = stop == std::string_view::npos ? text.size() + 1 : stop + 1;
    return part;
}

} // namespace

FieldDescriptor ParseFieldDescriptor(std::string_view text, std::string_view markers) {
    FieldDescriptor d;
    const size_t open = text.find('(');
    d.name = TrimRight(text.substr(0, open));
    if (open != std::string_view::npos) {
        size_t at = open + 1;
        d.position = ParseInt(Until(text, at, ','));
        d.length = ParseInt(Until(text, at, ','));
        d.width = ParseInt(Until(text, at, ')'));
    }
    // The order of `markers` decides, not the order in the text: with markers ">%", "A%2>1" gives
    // marker ">" and argument "1".
    for (const char marker : markers) {
        const size_t found = text.find(marker);
        if (found == std::string_view::npos) continue;
        d.marker = marker;
        d.argument = found + 1 < text.size() ? text[found + 1] : 0;
        break;
    }
    return d;
}

} // namespace core
