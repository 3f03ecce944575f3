/*
 * Orders texts by looking each byte up in a table of case-folded characters. The table is built
 * once, on first use, by decoding every byte value and folding the result, so a comparison itself
 * only does lookups.
 */
#include "list_order.h"

#include <algorithm>
#include <array>

#include "text_bytes.h"

namespace text {
namespace {

// Unicode's simple case folding of the characters Windows-1252 holds.
char16_t Folded(char16_t u) {
    // 0xD7, the multiplication sign, sits among the capitals but has no small form.
    if ((u >= u'A' && u <= u'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
        return static_cast<char16_t>(u + 0x20);
    switch (u) {
    case 0x00B5: // micro sign
        return 0x03BC;
    case 0x0152: // OE
    case 0x0160: // S caron
    case 0x017D: // Z caron
        return static_cast<char16_t>(u + 1);
    case 0x0178: // Y diaeresis
        return 0x00FF;
    default:
        return u;
    }
}

const std::array<char16_t, 256>& FoldedBytes() {
    static const std::array<char16_t, 256> folded = [] {
        std::array<char16_t, 256> f{};
        for (int b = 0; b < 256; ++b)
            f[static_cast<size_t>(b)] = Folded(AnsiCharOf(static_cast<unsigned char>(b)));
        return f;
    }();
    return folded;
}

} // namespace

int CompareListOrder(std::string_view a, std::string_view b) {
    const auto& folded = FoldedBytes();
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Characters are compared, not bytes: 0x8A folds to U+0161 and so sorts after 0xFF.
        const char16_t x = folded[static_cast<unsigned char>(a[i])];
        const char16_t y = folded[static_cast<unsigned char>(b[i])];
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace text
