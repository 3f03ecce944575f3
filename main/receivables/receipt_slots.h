#pragma once
// The table slots of the receipts screen, which its save, delete and list work on. In deposit
// mode slots 1 and 15 are the calling editor's, opened with the same tags.
namespace receivables::receipt_slots {

inline constexpr int kCustomer = 1; // CODE in tag slot 1
inline constexpr int kCustomerSearchTag = 21;
inline constexpr int kReceipt = 3; // CODE (CUSTCODE+DATE) in tag slot 3
inline constexpr int kReceiptNumberTag = 23;
inline constexpr int kGenled = 15; // CODE in tag slot 15

} // namespace receivables::receipt_slots
