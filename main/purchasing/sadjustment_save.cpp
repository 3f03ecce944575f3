/*
 * Saves, deletes and lists supplier adjustments, supplying the supplier-specific parts to the
 * shared routines of core/adjustments.h as callbacks. A save checks the entry, then hands over one
 * callback that builds the record from its number and one that moves the supplier's balance and
 * posts to the ledger. A delete runs the same two movements with opposite signs, so both
 * directions share Post and cancel out.
 */
#include "sadjustment_save.h"

#include "core/adjustments.h"
#include "core/dates.h"
#include "core/formats.h"
#include "core/ledger_posting.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "records/sadjust.h"

namespace purchasing {
namespace {

constexpr int kSupplierAdjustmentCounter = 12;
constexpr const char* kOpeningAccount = "1010";

// Posts `sign` times the adjustment at `date`: 3110 the amount, 3120 less the GST of a normal
// adjustment, the account the amount less GST by its sign (an opening balance: 1010, no GST).
void Post(std::string_view date, int type, std::string account, double amount, double gst, double sign) {
    const int genled = core::kAdjustmentGenledSlot;
    core::PostToLedger("3110", date, genled, sign * amount);
    if (type == core::kAdjustmentOpeningBalance) {
        account = kOpeningAccount;
        gst = 0;
    } else if (gst != 0) {
        core::PostToLedger("3120", date, genled, -sign * gst);
    }
    core::PostToLedger(account, date, genled, sign * (amount - gst) * AccountSign(account));
}

} // namespace

SupplierAdjustmentResult SaveSupplierAdjustment(const SupplierAdjustmentEntry& e) {
    SupplierAdjustmentResult result;
    // The lookup is by supplier code, so the code tag must be selected first.
    core::SelectTag(core::kAdjustmentPartySlot, core::kAdjustmentPartySlot);
    const bool found =
        core::NumericValue(e.code) != 0 && core::FindRecord(e.code, core::kAdjustmentPartySlot) == 0;
    const double typedAmount = core::NumericValue(e.amount);
    const double typedGst = core::NumericValue(e.gst);
    result.message = core::AdjustmentRefusal(found, "Supplier Not Selected!", e.date, "Closed Period!",
                                             typedAmount, typedGst, typedAmount);
    // An opening balance ignores the account entered, so the account check passes and the record
    // stores 1010 too.
    const std::string account = e.type == core::kAdjustmentOpeningBalance ? kOpeningAccount : e.account;
    if (result.message.empty() && core::Trim(account).size() != 4) result.message = "No GL account selected!";
    if (!result.message.empty()) return result;

    // The record, the balance and the ledger all use these converted values, so they agree with
    // each other.
    const double amount = core::AdjustmentMoney(typedAmount);
    const double gst = core::AdjustmentMoney(typedGst);
    const std::string date = core::DateToKey(core::Trim(e.date));
    const std::string code = core::PadRight(e.code, 6);
    result.number = core::AppendAdjustment(
        kSupplierAdjustmentCounter, code,
        [&](const std::string& number) {
            return core::AdjustmentRecord(code, date, e.taxInvoice, amount, gst, e.details, e.type, e.period,
                                          account, number);
        },
        [&] {
            core::AddToAdjustedBalance(code, amount, e.period, core::kSupplierParty);
            Post(date, e.type, account, amount, gst, 1);
        });
    // An empty number means nothing was recorded, and it is reported as a missing supplier.
    if (result.number.empty()) {
        result.message = "Supplier Not Selected!";
        return result;
    }
    result.saved = true;
    result.message = "Adjustment recorded";
    return result;
}

bool DeleteSupplierAdjustment(std::string_view line, std::string_view supplierCode) {
    const core::AdjustmentListEntry entry = core::ReadAdjustmentLine(line);
    // The total and GST come from the list line, while period, date, type and account come from
    // the stored record, so the reversal reaches the bucket and ledger date of the original
    // posting.
    return core::DeleteAdjustment(entry.number, supplierCode, [&](const std::string& record) {
        const auto& a = records::Sadjust;
        const int period = core::ParseInt(a.get(record, "PERIOD"));
        core::AddToAdjustedBalance(supplierCode, -entry.totalValue, period, core::kSupplierParty);
        Post(a.get(record, "DATE"), core::ParseInt(a.get(record, "ADJTYPE")), a.get(record, "GLCODE"),
             entry.totalValue, entry.gstValue, -1);
    });
}

std::vector<std::string> SupplierAdjustmentLines(std::string_view supplierCode) {
    std::vector<std::string> lines;
    core::ForEachAdjustment(supplierCode, [&](const std::string& r, long recordNo) {
        auto field = [&r](const char* name) { return records::Sadjust.get(r, name); };
        // DeleteSupplierAdjustment reads these lines back, so their layout must stay what
        // ReadAdjustmentLine expects.
        lines.push_back(core::AdjustmentListLine(field("DATE"), field("TOTAL"), field("GST"), field("NUMBER"),
                                                 field("DETAILS"), field("GLCODE"), recordNo));
    });
    return lines;
}

} // namespace purchasing
