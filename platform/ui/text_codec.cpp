#include "text_codec.h"

#include <array>
#include <unordered_map>

namespace ui {
namespace {

// 0x80..0x9F of Windows-1252; 0 marks a byte with no character of its own.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t CharOf(unsigned char b) {
    if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80] != 0) return kHigh[b - 0x80];
    return b;
}

const std::unordered_map<char16_t, unsigned char>& Reverse() {
    static const auto map = [] {
        std::unordered_map<char16_t, unsigned char> m;
        for (int b = 0x80; b < 0xA0; ++b) m[CharOf(static_cast<unsigned char>(b))] = static_cast<unsigned char>(b);
        return m;
    }();
    return map;
}

} // namespace

QString FromAnsi(std::string_view bytes) {
    QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* to = out.data();
    for (char c : bytes) *to++ = QChar(CharOf(static_cast<unsigned char>(c)));
    return out;
}

std::string ToAnsi(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (QChar ch : text) {
        char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.push_back(static_cast<char>(u));
        } else if (auto it = Reverse().find(u); it != Reverse().end()) {
            out.push_back(static_cast<char>(it->second));
        } else {
            out.push_back('?');
        }
    }
    return out;
}

} // namespace ui
