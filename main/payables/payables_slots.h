#pragma once
// The table slots of the supplier payment and expense screens and their reports. The supplier
// table is in slot 1 everywhere (CODE in tag slot 1, SEARCHKEY in tag slot 21), where the
// supplier search and the pick list expect it.
namespace payables {

inline constexpr int kSupplierSlot = 1;
inline constexpr int kSupplierCodeTag = 1;
inline constexpr int kSupplierSearchTag = 21;

namespace payment_slots {
inline constexpr int kPayment = 3; // Spayment, CODE (CODE+DATE+CHEQNUM) in tag slot 3
inline constexpr int kChequeTag = 23;
inline constexpr int kGenled = 15; // CODE in tag slot 15
} // namespace payment_slots

namespace expense_slots {
inline constexpr int kGenled = 7; // CODE in tag slot 17
inline constexpr int kGenledCodeTag = 17;
inline constexpr int kExpense = 9; // CODE (SUPPCODE+DATE+INVNUM) in tag slot 19
inline constexpr int kExpenseCodeTag = 19;
} // namespace expense_slots

namespace payment_report_slots {
inline constexpr int kPayment = 12; // CHEQNUM in tag slot 12, DATE in tag slot 24
inline constexpr int kChequeTag = 12;
inline constexpr int kDateTag = 24;
} // namespace payment_report_slots

namespace expense_report_slots {
inline constexpr int kExpense = 6; // CODE in tag slot 6, DATE in 22, GLCODE in 23
inline constexpr int kCodeTag = 6;
inline constexpr int kDateTag = 22;
inline constexpr int kGlcodeTag = 23;
inline constexpr int kGenled = 7; // CODE in tag slot 7
} // namespace expense_report_slots

// Supplier statements: each table on its CODE tag (supplier code + date) in the tag slot of its
// number, the slots the supplier's balance brought forward reads.
namespace statement_slots {
inline constexpr int kAdjustment = 3;
inline constexpr int kInvoice = 4;
inline constexpr int kPayment = 5;
inline constexpr int kExpense = 6;
} // namespace statement_slots

namespace invoice_report_slots {
inline constexpr int kInvoiceReportProducts = 2; // Product: CODE in tag slot 2, GROUP in 32
inline constexpr int kProductCodeTag = 2;
inline constexpr int kProductGroupTag = 32;
inline constexpr int kProductGroups = 3;          // Prodgrp: GroupNum in tag slot 3
inline constexpr int kInvoiceReportInvoices = 4;  // Sinvoice: SUPPCODE in tag slot 4, DATE in 24
inline constexpr int kInvoiceSupplierTag = 4;
inline constexpr int kInvoiceDateTag = 24;
inline constexpr int kServiceDescriptions = 5;    // servdes: DESC in tag slot 5
inline constexpr int kInvoiceProducts = 6;        // Sinvprod: INVNUM in tag slot 6
inline constexpr int kInvoiceServices = 7;        // Sinvserv: INVNUM in tag slot 7
inline constexpr int kGenled = 15;                // CODE in tag slot 15
inline constexpr int kProdmore = 16;              // CODE in tag slot 16, for the product search
} // namespace invoice_report_slots

} // namespace payables
