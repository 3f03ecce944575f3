/*
 * Translates font names and Windows-1252 text into what Qt can draw. One table serves two
 * purposes: FamilyFor looks a name up in it, and DocumentFontNames lists its names in table order.
 */
#include "fonts.h"

#include <QChar>
#include <array>

#include "platform/ui/text_codec.h"

namespace print {
namespace {

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (QChar::toLower(static_cast<unsigned char>(a[i])) !=
            QChar::toLower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

struct Stand {
    std::string_view name;
    const char* family;
};

constexpr std::array kStandIns{
    Stand{"Arial", "Liberation Sans"},
    Stand{"Arial Narrow", "Liberation Sans Narrow"},
    Stand{"Courier New", "Liberation Mono"},
    Stand{"Wingdings", "DejaVu Sans"},
};

constexpr char32_t kScissors = 0x2702;

} // namespace

// A name has to match a row in full, in whatever case: "arial" gives Liberation Sans, while "Arial
// Black" passes through as it is.
QString FamilyFor(std::string_view name) {
    for (const Stand& stand : kStandIns)
        if (SameName(name, stand.name)) return QString::fromLatin1(stand.family);
    return ui::FromAnsi(name);
}

std::vector<std::string> DocumentFontNames() {
    std::vector<std::string> names;
    for (const Stand& stand : kStandIns)
        names.emplace_back(stand.name);
    return names;
}

QString TextFor(std::string_view fontName, std::string_view text) {
    if (!SameName(fontName, "Wingdings")) return ui::FromAnsi(text);
    QString drawn;
    // Byte by byte is enough, as Windows-1252 has one byte to a character.
    for (char c : text) {
        if (c == 35)
            drawn += QString::fromUcs4(&kScissors, 1);
        else
            drawn += ui::FromAnsi(std::string_view(&c, 1));
    }
    return drawn;
}

} // namespace print
