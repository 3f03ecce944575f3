#pragma once
// The table slots and tag slots of the job screen that its save works on too. Each table's own
// tag sits in the tag slot of the table's number.
namespace jobs::job_slots {

inline constexpr int kCustomerSlot = 1;
inline constexpr int kCustomerCodeTag = 1;
inline constexpr int kSearchKeyTag = 21;
inline constexpr int kProductSlot = 2;
inline constexpr int kProductCodeTag = 2;
inline constexpr int kJobSlot = 12;
inline constexpr int kTaskSlot = 13;
inline constexpr int kTaskJobTag = 13;
inline constexpr int kProdmoreSlot = 16;
inline constexpr int kInvoiceSlot = 24;

} // namespace jobs::job_slots
