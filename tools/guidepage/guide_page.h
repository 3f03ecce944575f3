#pragma once
// The help pages the programs' Help buttons open, made from the guide to the menus in README.md:
// one section of the guide, or only the entries of some of its buttons, as a page of HTML.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace guide {

// The page of the section headed `section` (the text after the "### "), titled `title`. With
// `buttons` given, only the section's list entries that begin with one of those captions in
// double quotes, in the section's order. Nothing when the section, or an entry of a button asked
// for, is not there.
std::optional<std::string> GuidePage(std::string_view markdown, std::string_view title,
                                     std::string_view section, const std::vector<std::string>& buttons = {});

} // namespace guide
