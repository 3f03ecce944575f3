#pragma once
// The character fields of the tables that hold a number written as text (money and stock figures,
// right-aligned, a blank reading as 0). A table file declares them as characters, so this list is
// what tells the table check to read them as numbers.
#include <string>
#include <string_view>
#include <vector>

namespace records {

// The fields of the table of that name (any letter case) that hold numbers as text; none for a
// table not listed.
std::vector<std::string> TextNumberFields(std::string_view table);

} // namespace records
