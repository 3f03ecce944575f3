#pragma once
// Keeping the special instructions: the checks of a code to save, and the save and delete on the
// SpecInst table of table slot 3.
#include <string>
#include <string_view>

namespace jobs {

inline constexpr int kSpecInstSlot = 3;

// H01 to H15: the codes that name a labour formula (types 11 to 25).
bool IsLabourCode(std::string_view code);

// The message of the last failing check of a code (trimmed), or "" when it may be saved.
std::string SpecInstCodeFault(std::string_view code);

// Rewrites the instruction of `code` or appends it, under the update lock.
void SaveSpecInst(std::string_view code, std::string_view text, std::string_view priceText);

// Marks the instruction of `code` deleted; false when there is none.
bool DeleteSpecInst(std::string_view code);

} // namespace jobs
