#pragma once
// TaskElem.dat: one text line per task element, naming it and saying which entry columns of the
// task screen it uses. Characters 4-21 are the name, 30-32 the column mask (bit k-1 enables entry
// column k: 1 code, 2 quantity, 4 oval, 8 top, 16 bottom, 32 side, 64 matt board number,
// 128 cost); the rest of the line is free.
#include <array>
#include <string>

namespace records {

inline constexpr int kTaskElementNamePosition = 4;
inline constexpr int kTaskElementNameLength = 18;
inline constexpr int kTaskElementMaskPosition = 30;
inline constexpr int kTaskElementMaskLength = 3;

struct TaskElementLine {
    const char* name;
    int mask;
};

// The lines of a new data folder: the columns each element keeps in the task record.
inline constexpr std::array<TaskElementLine, 21> kDefaultTaskElements = {{
    {"Artwork", 47},        {"Matt Board 1", 189}, {"Matt Board 2", 189},    {"Matt Board 3", 189},
    {"Extra Product", 1},   {"Moulding 1", 129},   {"Moulding 2", 129},      {"Moulding 3", 129},
    {"Moulding 4", 129},    {"Object", 1},         {"Fillet 1", 193},        {"Fillet 2", 193},
    {"Glass", 129},         {"Backboard", 129},    {"Special Instr 1", 129}, {"Special Instr 2", 129},
    {"Item 1", 1},          {"Item 2", 1},         {"Quantity Item", 3},     {"Consumables", 129},
    {"Frame Fitting", 129},
}};

// Line `number` of the file: the number, the name and the mask at their places.
inline std::string TaskElementLineText(int number, const TaskElementLine& line) {
    std::string text = std::to_string(number);
    text.resize(kTaskElementNamePosition - 1, ' ');
    text += line.name;
    text.resize(kTaskElementMaskPosition - 1, ' ');
    std::string mask = std::to_string(line.mask);
    text += std::string(kTaskElementMaskLength - mask.size(), ' ') + mask;
    return text;
}

} // namespace records
