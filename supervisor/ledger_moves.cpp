#include "ledger_moves.h"

#include "core/formats.h"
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

bool SalesInvoiceCounts(const std::string& invoice) {
    const auto& i = records::Invoice;
    return i.get(invoice, "UNFINISHED") != "1" && i.get(invoice, "INVTYPE2") == "0";
}

void SalesInvoiceMoves(const std::string& invoice, const LedgerMove& move) {
    if (!SalesInvoiceCounts(invoice)) return;
    const core::StoredDocumentTotals t = core::StoredInvoiceTotals(invoice);
    const double total = t.nett + t.gst;
    move("2140", total);
    move("4010", total);
    move("3120", t.gst);
    move("6510", t.gst);
    move("2160", -t.cost);
    move("4910", -t.cost);
}

void CustomerAdjustmentMoves(const std::string& adjustment, const LedgerMove& move) {
    const auto& a = records::Adjust;
    const std::string type = a.get(adjustment, "ADJTYPE");
    const double total = core::FieldVal10(adjustment, a.field("TOTAL").position);
    if (type == "0") {
        const double gst = core::FieldVal10(adjustment, a.field("GST").position);
        move("2140", total);
        move("4010", total);
        move("3120", gst);
        move("6510", gst);
    } else if (type == "1") {
        move("2140", total);
    }
}

void ReceiptMoves(const std::string& receipt, const LedgerMove& move) {
    const auto& r = records::Receipt;
    double paid = 0;
    for (const char* field : {"PAID90", "PAID60", "PAID30", "PAIDCUR"})
        paid += core::FieldVal8(receipt, r.field(field).position);
    move("2140", -paid);
    move("2110", paid);
}

double SupplierProductAmount(const std::string& productLine) {
    const auto& p = records::SinvProd;
    return core::FieldVal8(productLine, p.field("QTY").position) *
           core::FieldVal8(productLine, p.field("PRICE").position);
}

void SupplierInvoiceMoves(const std::string& invoice, double products,
                          const std::vector<std::string>& serviceLines, const LedgerMove& move,
                          const LedgerMove& lineMove) {
    const auto& h = records::Sinvoice;
    const auto& s = records::SinvServ;
    for (const std::string& line : serviceLines)
        lineMove(s.get(line, "GLCODE"),
                 core::NumericValue(s.get(line, "QTY")) * core::FieldVal8(line, s.field("PRICE").position));
    const double gst = core::FieldVal8(invoice, h.field("GST").position);
    move("2160", products);
    move("5020", products);
    move("4910", products);
    move("3110", core::FieldVal8(invoice, h.field("TOTALEX").position) + gst);
    move("3120", -gst);
}

void ExpenseMoves(const std::string& expense, const LedgerMove& move, const LedgerMove& lineMove) {
    const auto& e = records::Expense;
    const double total = core::FieldVal10(expense, e.field("TOTAL").position);
    const double gst = core::FieldVal10(expense, e.field("GST").position);
    lineMove(e.get(expense, "GLCODE"), total - gst);
    move("3110", total);
    move("3120", -gst);
}

void SupplierAdjustmentMoves(const std::string& adjustment, const LedgerMove& move,
                             const LedgerMove& lineMove) {
    const auto& s = kSadjust;
    const std::string type = records::Mid(adjustment, s.adjType, 1);
    const double total = core::FieldVal10(adjustment, s.total);
    if (type == "0") {
        const double gst = core::FieldVal10(adjustment, s.gst);
        lineMove(records::Mid(adjustment, s.glCode, 4), total - gst);
        move("3110", total);
        move("3120", -gst);
    } else if (type == "1") {
        move("3110", total);
    }
}

void SupplierPaymentMoves(const std::string& payment, const LedgerMove& move) {
    const double amount = core::FieldVal10(payment, kSpayment.amount);
    move("3110", -amount);
    move("2110", -amount);
}

} // namespace supervisor
