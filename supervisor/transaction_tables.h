#pragma once
// Reading one account's transactions: the supervisor's runs reach a customer's or supplier's
// records through each transaction table's CODE tag, whose key starts with the account code and
// goes on with the date.
#include <functional>
#include <string>
#include <string_view>

#include "records/sadjust.h"
#include "records/spayment.h"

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
    int code, date, total, gst, adjType, period, glCode, number;
};
struct SupplierPaymentPositions {
    int date, code, amount, period;
};
inline const SupplierAdjustmentPositions kSadjust{
    records::Sadjust.field("SUPPCODE").position, records::Sadjust.field("DATE").position,
    records::Sadjust.field("TOTAL").position,    records::Sadjust.field("GST").position,
    records::Sadjust.field("ADJTYPE").position,  records::Sadjust.field("PERIOD").position,
    records::Sadjust.field("GLCODE").position,   records::Sadjust.field("NUMBER").position};
inline const SupplierPaymentPositions kSpayment{
    records::Spayment.field("DATE").position, records::Spayment.field("CODE").position,
    records::Spayment.field("AMOUNT").position, records::Spayment.field("PERIOD").position};

// True when the data folder holds the table's data file. A data folder made before the supplier
// adjustment and payment tables existed lacks them; the runs read them as empty.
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
