#pragma once
// The table slots and tag slots of the purchasing screens: the supplier table where every caller
// of the supplier search holds it, and the supplier screen's delivery instructions.
namespace purchasing {

inline constexpr int kSupplierSlot = 1;
inline constexpr int kSupplierDeliverySlot = 11;

// The supplier table's tags: CODE, SEARCHKEY, POSTCODE.
inline constexpr int kCodeTagSlot = 1;
inline constexpr int kSearchKeyTagSlot = 21;
inline constexpr int kPostcodeTagSlot = 22;

} // namespace purchasing
