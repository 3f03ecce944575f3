#pragma once
// Reading one account's transactions: the supervisor's runs reach a customer's or supplier's
// records through each transaction table's CODE tag, whose key starts with the account code and
// goes on with the date.
#include <functional>
#include <string>
#include <string_view>

namespace supervisor {

// The table slots of the balance runs' transaction tables (each with its CODE tag in the tag slot
// of the same number).
inline constexpr int kAdjustRunSlot = 3;
inline constexpr int kInvoiceRunSlot = 4;
inline constexpr int kReceiptRunSlot = 5;
inline constexpr int kSadjustRunSlot = 3;
inline constexpr int kSinvoiceRunSlot = 4;
inline constexpr int kSpaymentRunSlot = 5;
inline constexpr int kExpenseRunSlot = 6;

// Where the supplier adjustment and payment records keep the fields the runs read.
struct SupplierAdjustmentPositions {
    int code = 2, date = 8, total = 24, gst = 34, adjType = 76, period = 77, glCode = 78, number = 82;
};
struct SupplierPaymentPositions {
    int date = 2, code = 10, amount = 24, period = 34;
};
inline constexpr SupplierAdjustmentPositions kSadjust{};
inline constexpr SupplierPaymentPositions kSpayment{};

// True when the data folder holds the table's data file. The supplier adjustment and payment
// tables come with the screens that write them; until a data folder has them, the runs read
// them as empty.
bool TableInDataFolder(std::string_view name);

// Opens `name` into `slot` with its CODE tag in the tag slot of the same number. False when it
// could not be opened (the program has then ended).
bool OpenTransactionTable(std::string_view name, int slot);

// Calls `each` with every record of the table in `slot` whose code field (6 characters at
// `codePosition`) is `code`, in key order: the scan seeks the code followed by a blank, which
// sorts before every date, and stops at the first record of another account.
void ForEachOfAccount(int slot, int codePosition, std::string_view code,
                      const std::function<void(const std::string& record)>& each);

} // namespace supervisor
