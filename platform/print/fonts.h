#pragma once
// The fonts the documents name, on a system without them: metric-compatible families, and the
// Wingdings scissors sign from a font that has it.
#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace print {

// The family that stands in for `name` ("Arial" -> "Liberation Sans" ...); other names as they are.
QString FamilyFor(std::string_view name);

// The names the documents use for the fonts above, offered first in the printer's font list.
std::vector<std::string> DocumentFontNames();

// The text as drawn in the font: Windows-1252 bytes to Unicode, and the Wingdings signs the
// documents use to the Unicode character that shows them.
QString TextFor(std::string_view fontName, std::string_view text);

} // namespace print
