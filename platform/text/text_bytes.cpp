/*
 * Converts between Windows-1252 and UTF-8 by way of code points. One table gives the characters of
 * bytes 0x80 to 0x9F, and a map built from it on first use leads back, so the two directions
 * cannot disagree. Validation and conversion to Windows-1252 share one strict UTF-8 decoder, which
 * steps through the text and stops at the first malformed sequence.
 */
#include "text_bytes.h"

#include <array>
#include <unordered_map>

namespace text {
namespace {

// 0x80..0x9F of Windows-1252; 0 marks a byte with no character of its own.
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Built through AnsiCharOf, so the five bytes without a character are entered as themselves, such
// as U+0081 for 0x81, and survive a round trip.
const std::unordered_map<char16_t, unsigned char>& Reverse() {
    static const auto map = [] {
        std::unordered_map<char16_t, unsigned char> m;
        for (int b = 0x80; b < 0xA0; ++b)
            m[AnsiCharOf(static_cast<unsigned char>(b))] = static_cast<unsigned char>(b);
        return m;
    }();
    return map;
}

// The character that starts at `i` (which moves past it), or nothing for bytes that are not
// well-formed UTF-8.
std::optional<char32_t> NextUtf8(std::string_view bytes, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int more = 0;
    char32_t u = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    // 0xC0 and 0xC1 could only start overlong forms, so they fall through to the refusal, as does
    // a continuation byte in lead position.
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1;
        u = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2;
        u = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;  // overlong
        if (lead == 0xED) high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3;
        u = lead & 0x07;
        if (lead == 0xF0) low = 0x90;  // overlong
        if (lead == 0xF4) high = 0x8F; // beyond U+10FFFF
    } else {
        return std::nullopt;
    }
    // The caller guarantees i is inside the text. A three-byte character has more = 2 and needs
    // three bytes left, so two left are refused before anything past the end is read.
    if (bytes.size() - i <= static_cast<size_t>(more)) return std::nullopt;
    for (int k = 1; k <= more; ++k) {
        const unsigned char next = byte(i + static_cast<size_t>(k));
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return std::nullopt;
        // For E2 82 AC, u goes from 0x2 to 0x82 to 0x20AC, the euro sign.
        u = (u << 6) | (next & 0x3F);
    }
    // Moved only on success; after a refusal i still points at the bad lead byte.
    i += static_cast<size_t>(more) + 1;
    return u;
}

} // namespace

char16_t AnsiCharOf(unsigned char b) {
    if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80] != 0) return kHigh[b - 0x80];
    return b;
}

std::optional<unsigned char> AnsiByteOf(char32_t u) {
    // U+0080 to U+009F are left to the map, because most bytes of that range stand for other
    // characters.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<unsigned char>(u);
    // Without this the cast below would cut U+120AC down to U+20AC and return the euro's byte.
    if (u > 0xFFFF) return std::nullopt;
    if (auto it = Reverse().find(static_cast<char16_t>(u)); it != Reverse().end()) return it->second;
    return std::nullopt;
}

bool IsUtf8(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();)
        if (!NextUtf8(bytes, i)) return false;
    return true;
}

// All or nothing: malformed input and a valid character outside Windows-1252, such as U+0100, both
// give no result, never a partial text.
std::optional<std::string> Utf8ToAnsi(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto u = NextUtf8(utf8, i);
        if (!u) return std::nullopt;
        const auto byte = AnsiByteOf(*u);
        if (!byte) return std::nullopt;
        out.push_back(static_cast<char>(*byte));
    }
    return out;
}

// Cannot fail, as every byte has a code point. None lies above U+2122, so three bytes are enough;
// the euro byte 0x80 becomes E2 82 AC.
std::string AnsiToUtf8(std::string_view windows1252) {
    std::string out;
    out.reserve(windows1252.size());
    for (char c : windows1252) {
        const char32_t u = AnsiCharOf(static_cast<unsigned char>(c));
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else if (u < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (u >> 6)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (u >> 12)));
            out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        }
    }
    return out;
}

} // namespace text
