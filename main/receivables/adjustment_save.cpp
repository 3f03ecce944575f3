/*
 * Saves, deletes and lists customer adjustments. A save runs the checks first, then hands
 * core::AppendAdjustment two callbacks: one builds the record from the number it is given, the
 * other applies the balance and ledger effects. A delete passes the same effects with the sign
 * turned round, so ApplyAdjustment is the one place where the two directions are kept equal. The
 * stored total includes the GST, and the GST amount is carried beside it.
 */
#include "adjustment_save.h"

#include "core/adjustments.h"
#include "core/dates.h"
#include "core/formats.h"
#include "core/ledger_posting.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "records/adjust.h"

namespace receivables {
namespace {

constexpr int kAdjustmentCounter = 11;

// Adds `sign` times the total to the customer's `period` bucket (the customer read afresh by code)
// and posts it at `date`: 2140, then 4010 or 1010, then the GST of a normal adjustment.
void ApplyAdjustment(std::string_view customerCode, std::string_view date, int type, int period, double total,
                     double gst, double sign) {
    core::AddToAdjustedBalance(customerCode, sign * total, period, core::kCustomerParty);
    core::PostToLedger("2140", date, kAdjustGenledSlot, sign * total);
    if (type == core::kAdjustmentOpeningBalance) {
        core::PostToLedger("1010", date, kAdjustGenledSlot, sign * total);
        // An opening balance posts no GST: zeroing it here skips both postings below, whatever GST
        // the entry or record holds.
        gst = 0;
    } else {
        core::PostToLedger("4010", date, kAdjustGenledSlot, sign * total);
    }
    if (gst != 0) {
        // Deleting a normal adjustment of 100 plus 10 GST gives -110 on 2140 and 4010, then -10 on
        // 6510 and 3120.
        core::PostToLedger("6510", date, kAdjustGenledSlot, sign * gst);
        core::PostToLedger("3120", date, kAdjustGenledSlot, sign * gst);
    }
}

} // namespace

AdjustmentSaveResult SaveCustomerAdjustment(const AdjustmentEntry& e) {
    AdjustmentSaveResult result;
    core::SelectTag(kAdjustCustomerSlot, kAdjustCustomerSlot);
    // A code that is blank or zero counts as not found without a seek being made.
    const bool found =
        core::NumericValue(e.code) != 0 && core::FindRecord(e.code, kAdjustCustomerSlot) == 0;
    const double amount = core::AdjustmentMoney(core::NumericValue(e.amount));
    const double gst = core::AdjustmentMoney(core::NumericValue(e.gst));
    const double total = amount + gst;
    result.message = core::AdjustmentRefusal(found, "Customer Not Found!", e.date, "Closed Period",
                                             core::NumericValue(e.amount), core::NumericValue(e.gst), total);
    // Nothing has been locked, numbered or written yet, so a refusal leaves only the message set.
    if (!result.message.empty()) return result;

    const std::string date = core::DateToKey(core::Trim(e.date));
    const std::string code = core::PadRight(e.code, 6);
    result.number = core::AppendAdjustment(
        kAdjustmentCounter, code,
        [&](const std::string& number) {
            // The total goes in with GST included: 100 plus 10 is stored as 110 with 10 beside it.
            return core::AdjustmentRecord(code, date, e.taxInvoice, total, gst, e.details, e.type, e.period, "",
                                          number);
        },
        [&] { ApplyAdjustment(code, date, e.type, e.period, total, gst, 1); });
    // An empty number means that nothing was recorded, so saved stays false.
    if (result.number.empty()) {
        result.message = "Customer Not Found!";
        return result;
    }
    result.saved = true;
    result.message = "Adjustment recorded";
    return result;
}

AdjustmentDeleteOutcome DeleteCustomerAdjustment(std::string_view line, std::string_view customerCode) {
    const core::AdjustmentListEntry entry = core::ReadAdjustmentLine(line);
    const bool deleted = core::DeleteAdjustment(entry.number, customerCode, [&](const std::string& record) {
        // The total and GST come from the list line; the date, type and period come from the
        // stored record, so the reversal reaches the bucket and date first posted to.
        ApplyAdjustment(customerCode, records::Adjust.get(record, "DATE"),
                        core::ParseInt(records::Adjust.get(record, "ADJTYPE")),
                        core::ParseInt(records::Adjust.get(record, "PERIOD")), entry.totalValue, entry.gstValue, -1);
    });
    return deleted ? AdjustmentDeleteOutcome::Deleted : AdjustmentDeleteOutcome::ReferenceError;
}

std::vector<std::string> AdjustmentLines(std::string_view customerCode) {
    std::vector<std::string> lines;
    core::ForEachAdjustment(customerCode, [&](const std::string& r, long recordNo) {
        auto field = [&r](const char* name) { return records::Adjust.get(r, name); };
        lines.push_back(core::AdjustmentListLine(field("DATE"), field("TOTAL"), field("GST"), field("NUMBER"),
                                                 field("DETAILS"), "", recordNo));
    });
    return lines;
}

} // namespace receivables
