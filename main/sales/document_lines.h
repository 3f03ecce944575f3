#pragma once
// The product and service lines of the document being edited, one fixed-position text a line,
// in list order from index 0 up to the first empty text. A product line is 78 characters: code
// 1-9, description 11-42, quantity 44-47, "#" at 48 for a special price, line flag 49, unit price
// 50-58, line total 59-67, "T" or "W" at 69, line cost 71-78. A service line is 77: description
// 1-55, quantity 57-59, unit price 61-68, line total 70-77. Every reader takes its field by the
// fixed read below.
#include <string>
#include <string_view>
#include <vector>

namespace sales {

inline constexpr size_t kProductLinePlaces = 501;
inline constexpr size_t kServiceLinePlaces = 101;

inline std::vector<std::string> ProductLines(kProductLinePlaces);
inline std::vector<std::string> ServiceLines(kServiceLinePlaces);

// The number of lines: the index of the first empty text.
int LineCount(const std::vector<std::string>& lines);

// Product line reads.
std::string ProductLineCode(std::string_view line);          // 1-9
std::string ProductLineQuantityBlock(std::string_view line); // 44-49: quantity and both flags
int ProductLineQuantity(std::string_view line);              // integer of 44-47
bool ProductLineSpecial(std::string_view line);              // "#" at 48
double ProductLineUnitPrice(std::string_view line);          // 51-58
double ProductLineTotal(std::string_view line);              // 60-67
double ProductLineCost(std::string_view line);               // 71-78

// Service line reads.
std::string ServiceLineDescription(std::string_view line); // 1-55
std::string ServiceLineQuantity(std::string_view line);    // 57-59
double ServiceLineUnitPrice(std::string_view line);        // 61-68
double ServiceLineTotal(std::string_view line);            // 70-77

// The quantity of a stored product line (Invprod or Qprod): the value of positions 19-24, the
// number stopping at the flags.
double StoredLineQuantity(std::string_view record);

} // namespace sales
