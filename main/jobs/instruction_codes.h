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

// An instruction as the screen showed it from the table.
struct ShownSpecInst {
    std::string code;
    std::string text;
    std::string priceText;
};

// Rewrites the instruction of `code` or appends it, under the update lock. With `shown` of the same
// code only what was changed since is written over the instruction as stored now; false, and
// nothing written, when that instruction was deleted meanwhile.
bool SaveSpecInst(std::string_view code, std::string_view text, std::string_view priceText,
                  const ShownSpecInst* shown = nullptr);

// Marks the instruction of `code` deleted, under the update lock; false when there is none.
bool DeleteSpecInst(std::string_view code);

} // namespace jobs
