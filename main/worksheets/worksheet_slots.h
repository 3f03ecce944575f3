#pragma once
// The table slots and tag slots the worksheet screen opens its tables into; the runs of the
// screen work on them.
namespace worksheets {

inline constexpr int kCustomerSlot = 1;
inline constexpr int kProductSlot = 2;
inline constexpr int kGenledSlot = 7;
inline constexpr int kJobSlot = 12; // tag WKSHTNUM selected
inline constexpr int kTaskSlot = 13; // tag JOBNUM selected
inline constexpr int kSpecInstSlot = 14;
inline constexpr int kProdGrpSlot = 15;
inline constexpr int kJobNumberTagSlot = 34;
inline constexpr int kJobDateTagSlot = 36;

} // namespace worksheets
