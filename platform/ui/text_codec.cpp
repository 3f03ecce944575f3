/*
 * Both conversions work one unit at a time, so the result has as many units as the input.
 */
#include "text_codec.h"

namespace ui {

QString FromAnsi(std::string_view bytes) {
    QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* to = out.data();
    for (char c : bytes)
        *to++ = QChar(text::AnsiCharOf(static_cast<unsigned char>(c)));
    return out;
}

std::string ToAnsi(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    // This walks UTF-16 units, so a character stored as a surrogate pair gives two '?'.
    for (QChar ch : text) {
        const auto byte = text::AnsiByteOf(ch.unicode());
        out.push_back(byte ? static_cast<char>(*byte) : '?');
    }
    return out;
}

} // namespace ui
