/*
 * Splits invoice header values across two places in the record and joins them again on reading,
 * and draws unused invoice numbers. The setters pad before cutting, so a shorter value also blanks
 * what a longer one left behind.
 */
#include "invoice_fields.h"

#include "core/document_counters.h"
#include "core/formats.h"
#include "core/run_state.h"
#include "platform/table/table.h"
#include "records/invoice.h"

namespace sales {
namespace {

constexpr int kInvoiceCounter = 1;
constexpr int kRepCommissionWidth = 4;
constexpr int kOrderNumberWidth = 13;
constexpr size_t kOrderHeadWidth = 10;

} // namespace

void SetInvoiceRepCommission(std::string& record, std::string_view typed) {
    // Padding keeps both cuts in range: "12.5" is stored as "12" and ".5", "5" as "5" with a
    // blank, then two blanks.
    const std::string commission = core::PadRight(typed, kRepCommissionWidth);
    records::Invoice.set(record, "REPCOMM1", commission.substr(0, 2));
    records::Invoice.set(record, "REPCOMM2", commission.substr(2, 2));
}

std::string InvoiceRepCommission(std::string_view record) {
    return core::Trim(records::Invoice.get(record, "REPCOMM1") + records::Invoice.get(record, "REPCOMM2"));
}

void SetInvoiceOrderNumber(std::string& record, std::string_view typed) {
    const std::string number = core::PadRight(typed, kOrderNumberWidth);
    records::Invoice.set(record, "ORDERNUM", number.substr(0, kOrderHeadWidth));
    // Positions count from 1, hence the minus 1. The record must already reach this far, or
    // replace throws; BuildHeader widens it first.
    record.replace(records::kInvoiceOrderTailPosition - 1, records::kInvoiceOrderTailWidth,
                   number.substr(kOrderHeadWidth));
}

std::string InvoiceOrderNumber(std::string_view record) {
    const size_t tail = records::kInvoiceOrderTailPosition - 1;
    // A record too short to hold the tail gives an empty one, where substr could throw.
    const std::string_view tailText =
        tail < record.size() ? record.substr(tail, records::kInvoiceOrderTailWidth) : std::string_view{};
    return core::TrimRight(records::Invoice.get(record, "ORDERNUM") + std::string(tailText));
}

std::string NextInvoiceNumber(int invoiceSlot) {
    table::Data4* invoices = core::DataHandles[static_cast<size_t>(invoiceSlot)];
    std::string number;
    // An empty number ends the loop before any seek.
    do {
        number = core::NextNumber(kInvoiceCounter, 1);
    } while (!number.empty() && table::d4seek(invoices, number) == table::r4success);
    return number;
}

} // namespace sales
