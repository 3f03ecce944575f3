#pragma once
// What each kind of transaction adds to which ledger account, in the month of its date: what its
// save posted, each amount in cents as the cell took it. The ledger rebuild adds these amounts to
// the month cells; the purge carries forward those of the transactions it removes, so that both
// read the transactions alike and a rebuild gives every cell the saves left.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace supervisor {

// Receives one amount for one account code.
using LedgerMove = std::function<void(std::string_view code, double amount)>;

// A finished standard invoice: its total with GST into 2140 and 4010, its GST into 3120 and 6510,
// its cost out of 2160 and 4910. A finished consignment invoice: its cost alone (the goods are out
// with the customer). An unfinished or proforma invoice: nothing.
void SalesInvoiceMoves(const std::string& invoice, const LedgerMove& move);

// A customer adjustment: an ordinary one ("0") its total into 2140 and 4010 and its GST into 3120
// and 6510; an opening balance ("1") its total into 2140; any other type nothing.
void CustomerAdjustmentMoves(const std::string& adjustment, const LedgerMove& move);

// A receipt: what it paid out of 2140 and into 2110.
void ReceiptMoves(const std::string& receipt, const LedgerMove& move);

// What a supplier product line added to stock: its quantity times its price when it is stored with
// a product code, else 0. The invoice save stores a line's code only when a product has it, and
// receives only such a line into stock, so the stored line tells after the fact, also when the
// product was deleted since.
double SupplierProductAmount(const std::string& productLine);

// A supplier invoice, whatever its flags, given what its product lines added to stock and its
// service lines: that stock value into 2160 and 4910, its total ex GST less the services into
// 5020, the total with GST into 3110, the GST out of 3120; each service line's quantity times price
// into the line's own account by the account's sign (core::AccountSign), through `lineMove`.
void SupplierInvoiceMoves(const std::string& invoice, double products,
                          const std::vector<std::string>& serviceLines, const LedgerMove& move,
                          const LedgerMove& lineMove);

// An expense: its total less GST into its own account (through `lineMove`), its total into 3110,
// its GST out of 3120.
void ExpenseMoves(const std::string& expense, const LedgerMove& move, const LedgerMove& lineMove);

// A supplier adjustment: an ordinary one ("0") its total less GST into its own account by the
// account's sign (through `lineMove`), its total into 3110 and its GST out of 3120; an opening balance ("1")
// its total into 3110; any other type nothing.
void SupplierAdjustmentMoves(const std::string& adjustment, const LedgerMove& move,
                             const LedgerMove& lineMove);

// A supplier payment: its amount out of 3110 and out of 2110.
void SupplierPaymentMoves(const std::string& payment, const LedgerMove& move);

} // namespace supervisor
