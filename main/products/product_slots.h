#pragma once
// The table slots and tag slots the product screens open their tables into, and where the
// sell-price computation and the product search expect them.
namespace products {

inline constexpr int kProductSlot = 2;
inline constexpr int kProdGrpSlot = 3;
inline constexpr int kGenledSlot = 7;
inline constexpr int kStockChgSlot = 15;
inline constexpr int kProdmoreSlot = 16;
inline constexpr int kSordProdSlot = 17;
inline constexpr int kSorderSlot = 18;

// Product's CODE tag and its GROUP tag (group then code); the others' tags share their slot.
inline constexpr int kCodeTagSlot = 2;
inline constexpr int kGroupTagSlot = 32;
inline constexpr int kGroupNumTagSlot = 3;
inline constexpr int kProdmoreTagSlot = 16;

} // namespace products
