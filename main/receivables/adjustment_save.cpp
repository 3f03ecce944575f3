#include "adjustment_save.h"

#include "core/ageing.h"
#include "core/dates.h"
#include "core/document_counters.h"
#include "core/formats.h"
#include "core/ledger_posting.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "platform/table/table.h"
#include "platform/ui/app.h"
#include "platform/ui/vb.h"
#include "records/adjust.h"
#include "records/customer.h"

namespace receivables {
namespace {

constexpr int kAdjustmentCounter = 11;
constexpr int kOpeningBalance = 1;
constexpr int kMoneyWidth = 10;

void Lock() {
    ui::SetMousePointer(ui::vbHourglass);
    core::LockUpdates();
}

void Unlock() {
    ui::SetMousePointer(ui::vbDefault);
    core::CloseFile(core::kUpdateLockFile);
}

// The amount as a 10-character money field holds it; false when it needs more room.
bool Fits(double amount) {
    return core::Trim(core::FormatMoney(amount, 20)).size() <= static_cast<size_t>(kMoneyWidth);
}

// Adds `sign` times the total to the customer's `period` bucket (the customer read afresh by code)
// and posts it at `date`: 2140, then 4010 or 1010, then the GST of a normal adjustment.
void ApplyAdjustment(std::string_view customerCode, std::string_view date, int type, int period, double total,
                     double gst, double sign) {
    core::SelectTag(kAdjustCustomerSlot, kAdjustCustomerSlot);
    if (core::FindRecord(customerCode, kAdjustCustomerSlot) == 0) {
        const long customerRecord = table::d4recNoLow(core::Slot(kAdjustCustomerSlot));
        core::MasterRecord = core::RecordBuffer;
        core::NotesKey.clear();
        core::AgeBuckets(sign * total, period);
        core::RecordBuffer = core::MasterRecord;
        core::WriteRecord(kAdjustCustomerSlot, customerRecord);
    }
    core::PostToLedger("2140", date, kAdjustGenledSlot, sign * total);
    if (type == kOpeningBalance) {
        core::PostToLedger("1010", date, kAdjustGenledSlot, sign * total);
        gst = 0;
    } else {
        core::PostToLedger("4010", date, kAdjustGenledSlot, sign * total);
    }
    if (gst != 0) {
        core::PostToLedger("6510", date, kAdjustGenledSlot, sign * gst);
        core::PostToLedger("3120", date, kAdjustGenledSlot, sign * gst);
    }
}

} // namespace

AdjustmentSaveResult SaveCustomerAdjustment(const AdjustmentEntry& e) {
    AdjustmentSaveResult result;
    if (core::UserLevel > 3) result.message = "You have No Access to this function!";
    core::SelectTag(kAdjustCustomerSlot, kAdjustCustomerSlot);
    if (core::NumericValue(e.customerCode) == 0 || core::FindRecord(e.customerCode, kAdjustCustomerSlot) != 0)
        result.message = "Customer Not Found!";
    const std::string dateBox = core::Trim(e.date);
    if (dateBox.empty())
        result.message = "You must specify a Valid Date!";
    else if (core::DateToKey(dateBox) < core::EarliestOpenDate)
        result.message = "Closed Period";
    const double amount = core::NumericValue(core::FormatMoney(core::NumericValue(e.amount), kMoneyWidth));
    const double gst = core::NumericValue(core::FormatMoney(core::NumericValue(e.gst), kMoneyWidth));
    const double total = amount + gst;
    if (core::NumericValue(e.amount) + core::NumericValue(e.gst) == 0)
        result.message = "No amount specified!";
    // A money field holds 10 characters: a larger amount would be stored cut.
    if (!Fits(core::NumericValue(e.amount)) || !Fits(core::NumericValue(e.gst)) || !Fits(total))
        result.message = "Amount too large!";
    if (!result.message.empty()) return result;

    const std::string date = core::DateToKey(dateBox);
    const std::string code = core::PadRight(e.customerCode, 6);
    Lock();
    if (!core::IsFileOpen(core::kUpdateLockFile)) return result;
    result.number = core::NextNumber(kAdjustmentCounter, 1);
    core::RecordBuffer = " " + code + date + core::PadRight(e.taxInvoice, 8) +
                         core::FormatMoney(total, kMoneyWidth) + core::FormatMoney(gst, kMoneyWidth) +
                         core::PadRight(e.details, 32) + std::to_string(e.type) + std::to_string(e.period) +
                         result.number + "   ";
    core::WriteRecord(kAdjustSlot, 0);
    ApplyAdjustment(code, date, e.type, e.period, total, gst, 1);
    Unlock();
    result.saved = true;
    result.message = "Adjustment recorded";
    return result;
}

AdjustmentDeleteOutcome DeleteCustomerAdjustment(std::string_view line, std::string_view customerCode) {
    const std::string number(line.substr(32, 8));
    const double total = core::NumericValue(line.substr(11, 10));
    const double gst = core::NumericValue(line.substr(21, 10));
    Lock();
    auto outcome = AdjustmentDeleteOutcome::ReferenceError;
    table::Data4* adjustments = core::Slot(kAdjustSlot);
    core::SelectTag(kAdjustSlot, kAdjustNumberTag);
    const bool found = core::FindRecord(number, kAdjustSlot) == 0;
    const std::string record = core::GetRecord(kAdjustSlot);
    if (found && records::Adjust.get(record, "CUSTCODE") == customerCode) {
        table::d4delete(adjustments);
        core::SelectTag(kAdjustSlot, kAdjustSlot);
        ApplyAdjustment(customerCode, records::Adjust.get(record, "DATE"),
                        core::ParseInt(records::Adjust.get(record, "ADJTYPE")),
                        core::ParseInt(records::Adjust.get(record, "PERIOD")), total, gst, -1);
        outcome = AdjustmentDeleteOutcome::Deleted;
    }
    core::SelectTag(kAdjustSlot, kAdjustSlot);
    Unlock();
    return outcome;
}

std::vector<std::string> AdjustmentLines(std::string_view customerCode) {
    std::vector<std::string> lines;
    table::Data4* adjustments = core::Slot(kAdjustSlot);
    core::SelectTag(kAdjustSlot, kAdjustSlot);
    for (int rc = table::d4seek(adjustments, std::string(customerCode) + " "); core::Positioned(rc);
         rc = table::d4skip(adjustments, 1)) {
        const std::string r = core::GetRecord(kAdjustSlot);
        auto field = [&r](const char* name) { return records::Adjust.get(r, name); };
        if (field("CUSTCODE") != customerCode) break;
        lines.push_back(core::DateToDisplay(field("DATE")) + " " + field("TOTAL") + field("GST") + " " +
                        field("NUMBER") + " " + field("DETAILS") +
                        core::RightAlignNum(std::to_string(table::d4recNoLow(adjustments)), 8));
    }
    return lines;
}

} // namespace receivables
