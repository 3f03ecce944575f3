#pragma once
// Texts in files and records are Windows-1252 byte strings; Qt speaks Unicode. These two
// functions are the only crossing between them.
#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

// Every byte maps to a character; the five bytes Windows-1252 leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the C1 control of the same value so that nothing is lost.
QString FromAnsi(std::string_view bytes);

// Characters outside Windows-1252 become '?'.
std::string ToAnsi(const QString& text);

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or cut sequences).
bool IsUtf8(std::string_view bytes);

// UTF-8 text as Windows-1252 bytes, one byte a character; nothing when the bytes are not UTF-8 or
// hold a character Windows-1252 has not.
std::optional<std::string> Utf8ToAnsi(std::string_view utf8);

} // namespace ui
