/*
 * Turns one stored transaction record into the ledger amounts it stands for, handing each to a
 * callback instead of touching the ledger itself. Fixed account codes go through `move`; an
 * account code read from the record goes through `lineMove`, so a caller can treat the two
 * differently. Both pass through Move, which rounds each amount to cents separately, after any sum
 * or product has been worked out.
 */
#include "ledger_moves.h"

#include "core/formats.h"
#include "core/ledger_posting.h"
#include "core/stored_invoice_totals.h"
#include "records/adjust.h"
#include "records/expense.h"
#include "records/invoice.h"
#include "records/receipt.h"
#include "records/sinvoice.h"
#include "records/sinvprod.h"
#include "records/sinvserv.h"
#include "supervisor/transaction_tables.h"

namespace supervisor {

namespace {

// A save posts each amount into a cell kept in cents: an amount is moved as the cell takes it.
void Move(const LedgerMove& move, std::string_view code, double amount) {
    move(code, core::RoundCents(amount));
}

} // namespace

// A finished standard invoice of 100.00 nett, 10.00 GST and 60.00 cost gives 110.00 to 2140 and
// 4010, 10.00 to 3120 and 6510, and -60.00 to 2160 and 4910. On consignment only the two cost
// moves remain.
void SalesInvoiceMoves(const std::string& invoice, const LedgerMove& move) {
    const auto& i = records::Invoice;
    if (i.get(invoice, "UNFINISHED") == "1") return;
    const std::string kind = i.get(invoice, "INVTYPE2");
    const bool consignment = kind == "1";
    // Any other type leaves here, before its totals are worked out.
    if (kind != "0" && !consignment) return;
    const core::StoredDocumentTotals t = core::StoredInvoiceTotals(invoice);
    if (!consignment) {
        const double total = t.nett + t.gst;
        Move(move, "2140", total);
        Move(move, "4010", total);
        Move(move, "3120", t.gst);
        Move(move, "6510", t.gst);
    }
    // The goods left the shop with the invoice, on consignment too.
    Move(move, "2160", -t.cost);
    Move(move, "4910", -t.cost);
}

void CustomerAdjustmentMoves(const std::string& adjustment, const LedgerMove& move) {
    const auto& a = records::Adjust;
    const std::string type = a.get(adjustment, "ADJTYPE");
    const double total = core::FieldVal10(adjustment, a.field("TOTAL").position);
    if (type == "0") {
        const double gst = core::FieldVal10(adjustment, a.field("GST").position);
        Move(move, "2140", total);
        Move(move, "4010", total);
        Move(move, "3120", gst);
        Move(move, "6510", gst);
    } else if (type == "1") {
        // GST is not read for this type, so 4010, 3120 and 6510 stay as they are.
        Move(move, "2140", total);
    }
}

void ReceiptMoves(const std::string& receipt, const LedgerMove& move) {
    const auto& r = records::Receipt;
    double paid = 0;
    // The four parts are summed first and rounded once, so 2140 and 2110 take the same figure with
    // opposite signs.
    for (const char* field : {"PAID90", "PAID60", "PAID30", "PAIDCUR"})
        paid += core::FieldVal8(receipt, r.field(field).position);
    Move(move, "2140", -paid);
    Move(move, "2110", paid);
}

// The result is not rounded; SupplierInvoiceMoves rounds the `products` figure it is given as one
// amount.
double SupplierProductAmount(const std::string& productLine) {
    const auto& p = records::SinvProd;
    if (core::Trim(p.get(productLine, "PRODCODE")).empty()) return 0;
    return core::FieldVal8(productLine, p.field("QTY").position) *
           core::FieldVal8(productLine, p.field("PRICE").position);
}

// `products` must be worked out beforehand, as this reads only the invoice and its service lines.
// With 500.00 ex GST, 50.00 GST and services of 120.00, 5020 takes 380.00, 3110 takes 550.00 and
// 3120 takes -50.00. `products` goes to 2160 and 4910 as given and is not checked against the
// 380.00.
void SupplierInvoiceMoves(const std::string& invoice, double products,
                          const std::vector<std::string>& serviceLines, const LedgerMove& move,
                          const LedgerMove& lineMove) {
    const auto& h = records::Sinvoice;
    const auto& s = records::SinvServ;
    double services = 0;
    for (const std::string& line : serviceLines) {
        const std::string account = s.get(line, "GLCODE");
        const double amount =
            core::NumericValue(s.get(line, "QTY")) * core::FieldVal8(line, s.field("PRICE").position);
        Move(lineMove, account, core::AccountSign(account) * amount);
        // The sum takes the amount without the account's sign and before rounding, since it is
        // subtracted from the invoice total below.
        services += amount;
    }
    const double totalEx = core::FieldVal8(invoice, h.field("TOTALEX").position);
    const double gst = core::FieldVal8(invoice, h.field("GST").position);
    Move(move, "2160", products);
    Move(move, "5020", totalEx - services);
    Move(move, "4910", products);
    Move(move, "3110", totalEx + gst);
    Move(move, "3120", -gst);
}

void ExpenseMoves(const std::string& expense, const LedgerMove& move, const LedgerMove& lineMove) {
    const auto& e = records::Expense;
    const double total = core::FieldVal10(expense, e.field("TOTAL").position);
    const double gst = core::FieldVal10(expense, e.field("GST").position);
    // The stored total includes GST: 110.00 with 10.00 GST puts 100.00 into the expense's account.
    // No account sign is applied here, unlike in a supplier adjustment.
    Move(lineMove, e.get(expense, "GLCODE"), total - gst);
    Move(move, "3110", total);
    Move(move, "3120", -gst);
}

void SupplierAdjustmentMoves(const std::string& adjustment, const LedgerMove& move,
                             const LedgerMove& lineMove) {
    const auto& s = kSadjust;
    const std::string type = records::Mid(adjustment, s.adjType, 1);
    const double total = core::FieldVal10(adjustment, s.total);
    if (type == "0") {
        const double gst = core::FieldVal10(adjustment, s.gst);
        const std::string account = records::Mid(adjustment, s.glCode, 4);
        // The sign touches only this account's amount; 3110 and 3120 take theirs unchanged by it.
        Move(lineMove, account, core::AccountSign(account) * (total - gst));
        Move(move, "3110", total);
        Move(move, "3120", -gst);
    } else if (type == "1") {
        Move(move, "3110", total);
    }
}

void SupplierPaymentMoves(const std::string& payment, const LedgerMove& move) {
    const double amount = core::FieldVal10(payment, kSpayment.amount);
    // Both moves are negative, whereas a receipt raises 2110 and lowers 2140.
    Move(move, "3110", -amount);
    Move(move, "2110", -amount);
}

} // namespace supervisor
