#pragma once
// The Windows-1252 code page and UTF-8 as byte strings, without Qt: the half of the text codec
// that programs and libraries drawing nothing (the import's file reading) use as well.
#include <optional>
#include <string>
#include <string_view>

namespace text {

// The character of a Windows-1252 byte; the five bytes the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) give the C1 control of the same value.
char16_t AnsiCharOf(unsigned char b);

// The Windows-1252 byte of a character, or nothing.
std::optional<unsigned char> AnsiByteOf(char32_t u);

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or cut sequences).
bool IsUtf8(std::string_view bytes);

// UTF-8 text as Windows-1252 bytes, one byte a character; nothing when the bytes are not UTF-8 or
// hold a character Windows-1252 has not.
std::optional<std::string> Utf8ToAnsi(std::string_view utf8);

// Windows-1252 bytes as UTF-8, every byte a character (AnsiCharOf).
std::string AnsiToUtf8(std::string_view windows1252);

} // namespace text
