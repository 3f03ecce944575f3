#pragma once
// Texts in files and records are Windows-1252 byte strings. The bytes' characters and their
// UTF-8 form, without Qt: the screens' codec (platform/ui/text_codec.h) and the tools that print
// or take UTF-8 share these.
#include <optional>
#include <string>
#include <string_view>

namespace cp1252 {

// The character of a byte. The five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) give the C1 control of the same value, so that nothing is lost.
char16_t CharOf(unsigned char byte);

// The Windows-1252 byte of a character, or nothing.
std::optional<unsigned char> ByteOf(char32_t character);

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or cut sequences).
bool IsUtf8(std::string_view bytes);

// UTF-8 text as Windows-1252 bytes, one byte a character; nothing when the bytes are not UTF-8 or
// hold a character Windows-1252 has not.
std::optional<std::string> Utf8ToAnsi(std::string_view utf8);

// Windows-1252 bytes as UTF-8, every byte a character (CharOf).
std::string AnsiToUtf8(std::string_view windows1252);

} // namespace cp1252
