#pragma once
// The names of the hanging options a task can choose (Task.HANGOPT holds the character of code
// 48 + the name's number, "0" for none).
#include <array>
#include <string>

namespace jobs {

// 1..12; entry 0 stays empty.
inline std::array<std::string, 13> OrientationNames{};

void LoadOrientations();

} // namespace jobs
