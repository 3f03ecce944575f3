#pragma once
// The task screen's element lines, read from TaskElem.dat of the data folder.
#include <array>
#include <string>

namespace jobs {

inline constexpr int kMostElementLines = 30;

struct ElementLines {
    std::array<std::string, kMostElementLines + 1> ElementNames{}; // 1..30
    std::array<int, kMostElementLines + 1> ElementMasks{};
    int ElementCount = 0;
};

// Reads the lines up to the first empty or blank one, at most 30. A missing file, or one of fewer
// than 21 lines, takes the default lines for the elements it lacks.
ElementLines ReadTaskElements();

} // namespace jobs
