#pragma once
// The supplier screen's save, as a plain function over the screen's table: Supplier in slot 1
// (code tag in tag slot 1, search key 21).
#include <array>
#include <string>

namespace purchasing {

inline constexpr int kSupplierBoxes = 14; // Text1(0) .. Text1(13)

// What the screen's controls hold when it saves, and what they held when the supplier was shown.
struct SupplierEntry {
    std::array<std::string, kSupplierBoxes> text;
    bool inactive = false;
    // The supplier shown (its code, blank or "**New**" when none) and its boxes as shown: a box
    // left as shown keeps what is stored when the save comes, so another desk's change stays.
    std::string shownCode;
    std::array<std::string, kSupplierBoxes> shownText;
    bool shownInactive = false;
    int findTagSlot = 1; // selected again afterwards
};

struct SupplierSaveResult {
    bool saved = false;
    // "Need Searchkey!" or "Information Saved!"; empty after a refusal that has been shown.
    std::string message;
    std::string code; // the supplier's code after a save
};

// Under the update lock writes the supplier of the whole search key, read afresh (a new one with
// the next code when no supplier has that key). Nothing is written without a search key or when
// the user's level may not save.
SupplierSaveResult SaveSupplier(const SupplierEntry& entry);

} // namespace purchasing
