#pragma once
// What each kind of transaction adds to which ledger account, in the month of its date, as the
// ledger rebuild counts it. The rebuild adds these amounts to the month cells; the purge carries
// forward those of the transactions it removes, so that both read the transactions alike.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace supervisor {

// Receives one amount for one account code.
using LedgerMove = std::function<void(std::string_view code, double amount)>;

// A sales invoice counts only when finished and standard: its total with GST into 2140 and 4010,
// its GST into 3120 and 6510, its cost out of 2160 and 4910.
void SalesInvoiceMoves(const std::string& invoice, const LedgerMove& move);
bool SalesInvoiceCounts(const std::string& invoice);

// A customer adjustment: an ordinary one ("0") its total into 2140 and 4010 and its GST into 3120
// and 6510; an opening balance ("1") its total into 2140; any other type nothing.
void CustomerAdjustmentMoves(const std::string& adjustment, const LedgerMove& move);

// A receipt: what it paid out of 2140 and into 2110.
void ReceiptMoves(const std::string& receipt, const LedgerMove& move);

// A supplier product line's quantity times its price.
double SupplierProductAmount(const std::string& productLine);

// A supplier invoice, whatever its flags, given the sum of its product lines and its service
// lines: the products into 2160, 5020 and 4910, the total with GST into 3110, the GST out of 3120;
// each service line's quantity times price into the line's own account, through `lineMove`.
void SupplierInvoiceMoves(const std::string& invoice, double products,
                          const std::vector<std::string>& serviceLines, const LedgerMove& move,
                          const LedgerMove& lineMove);

// An expense: its total less GST into its own account (through `lineMove`), its total into 3110,
// its GST out of 3120.
void ExpenseMoves(const std::string& expense, const LedgerMove& move, const LedgerMove& lineMove);

// A supplier adjustment: an ordinary one ("0") its total less GST into its own account (through
// `lineMove`), its total into 3110 and its GST out of 3120; an opening balance ("1") its total into
// 3110; any other type nothing.
void SupplierAdjustmentMoves(const std::string& adjustment, const LedgerMove& move,
                             const LedgerMove& lineMove);

// A supplier payment: its amount out of 3110 and out of 2110.
void SupplierPaymentMoves(const std::string& payment, const LedgerMove& move);

} // namespace supervisor
