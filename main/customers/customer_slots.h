#pragma once
// The table slots and tag slots of the customer screens: the customer table where every caller
// of the customer search and editor holds it, and the editor's own tables (each with its tag in
// the tag slot of the same number).
namespace customers {

inline constexpr int kCustomerSlot = 1;
inline constexpr int kRepsSlot = 10;
inline constexpr int kDeliverySlot = 11;
inline constexpr int kCustAddSlot = 12;

// The customer table's tags: CODE, SEARCHKEY, HEADOFFICE, REPCODE, POSTCODE.
inline constexpr int kCodeTagSlot = 1;
inline constexpr int kSearchKeyTagSlot = 21;
inline constexpr int kHeadOfficeTagSlot = 22;
inline constexpr int kRepTagSlot = 23;
inline constexpr int kPostcodeTagSlot = 24;

} // namespace customers
