#pragma once
// A4 portrait with the quarter-inch margins of a common laser printer, in twips. The PDF devices
// use it as their page, the recording device as its printable area.

namespace print {

constexpr double kA4WidthMillimetres = 210;
constexpr double kA4HeightMillimetres = 297;
constexpr double kMarginMillimetres = 6.35;
constexpr double kA4PrintableWidth = 11186;  // (210 - 2 x 6.35) mm
constexpr double kA4PrintableHeight = 16118; // (297 - 2 x 6.35) mm

} // namespace print
