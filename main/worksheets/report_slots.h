#pragma once
// Table slots and tag slots of the two job report screens.
namespace worksheets::report_slots {

inline constexpr int kCustomer = 1;
inline constexpr int kCustomerCodeTag = 1;
inline constexpr int kCustomerKeyTag = 21;

// The job report.
inline constexpr int kJob = 12;
inline constexpr int kJobNumberTag = 12;
inline constexpr int kJobDateTag = 24;
inline constexpr int kTask = 13;
inline constexpr int kTaskJobTag = 13;

// The products invoiced from jobs.
inline constexpr int kInvoice = 4;
inline constexpr int kInvoiceDateTag = 4;
inline constexpr int kProduct = 2;
inline constexpr int kProductCodeTag = 2;
inline constexpr int kInvoicedTask = 7;
inline constexpr int kInvoicedTaskTag = 7;

} // namespace worksheets::report_slots
