#pragma once
// The order a sorted list keeps: Windows-1252 texts compared character by character with letter
// case folded away, a text before every longer text it begins. The list boxes and combo boxes of
// the forms insert by it, and a run that sorts its lines without a list box sorts by it too, so
// that its order is the list's whatever holds the lines.
#include <string>
#include <string_view>

namespace text {

// Negative when `a` sorts before `b`, 0 when the two are equal but for letter case, positive
// when after.
int CompareListOrder(std::string_view a, std::string_view b);

// `a` sorts before `b`. A stable sort by it puts each text after every text it does not sort
// before, as a sorted list adds it.
inline bool ListOrderLess(std::string_view a, std::string_view b) {
    return CompareListOrder(a, b) < 0;
}

} // namespace text
