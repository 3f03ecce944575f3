#pragma once
// Texts in files and records are Windows-1252 byte strings; Qt speaks Unicode. These two
// functions are the only crossing between them.
#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/text_bytes.h"

namespace ui {

// Every byte maps to a character; the five bytes Windows-1252 leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the C1 control of the same value so that nothing is lost.
QString FromAnsi(std::string_view bytes);

// Characters outside Windows-1252 become '?'.
std::string ToAnsi(const QString& text);

} // namespace ui
