#pragma once
// Generated accounts and their transactions for the benchmarks of the supervisor's runs: record n
// of a table, its owner scattered over the accounts (so that an account's records lie far apart
// in the file, as a business's do) and its date spread along a span of days.
#include <string>

namespace bench {

// Record n (1 .. count) of a table dated along `days` days from `first` (yyyymmdd), in record order.
std::string SpreadDate(const std::string& first, long days, long n, long count);

// The 6-digit code of the account that owns record n among `accounts` (codes 1 .. accounts).
std::string ScatteredOwner(long n, long accounts);

// Customer and supplier n with empty buckets.
std::string CustomerRecord(long n);
std::string SupplierRecord(long n);

// Invoice n: a standard one of 40.00 products and 15.00 services ex GST, GST 5.50, cost 22.00; one
// in twenty a proforma and one in fifty unfinished.
std::string InvoiceRecord(long n, const std::string& customer, const std::string& date);
// Receipt n: 60.50 against 30 days and 100.00 against current.
std::string ReceiptRecord(long n, const std::string& customer, const std::string& date);
// Adjustment n of -12.50 with GST -1.14, of type `adjType` into bucket n % 4.
std::string AdjustmentRecord(long n, const std::string& customer, const std::string& date, const std::string& adjType);

// Supplier invoice "S" + n of 250.00 ex GST and 25.00 GST; one in fifty unfinished.
std::string SupplierInvoiceRecord(long n, const std::string& supplier, const std::string& date);
// Supplier payment n of 1,000.00 out of bucket n % 4.
std::string SupplierPaymentRecord(long n, const std::string& supplier, const std::string& date);
// Supplier adjustment n of -22.00 with GST -2.00 of type `adjType` on `account`, current bucket.
std::string SupplierAdjustmentRecord(long n, const std::string& supplier, const std::string& date,
                                     const std::string& adjType, const std::string& account);
// Expense n of 33.00 with GST 3.00 on `account`.
std::string ExpenseRecord(long n, const std::string& supplier, const std::string& date, const std::string& account);

} // namespace bench
