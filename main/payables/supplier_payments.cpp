/*
 * Records a supplier payment, or takes one back, by changing the payment table, the supplier's
 * buckets and two ledger accounts together under the update lock. Saving and deleting mirror each
 * other: the same AgeSupplier and PostToLedger calls run with opposite signs. PaymentLines
 * supplies the list text that DeleteSupplierPayment later takes apart and compares with the stored
 * record, so both depend on the layout PaymentLine builds.
 */
#include "supplier_payments.h"

#include "core/ageing.h"
#include "core/dates.h"
#include "core/formats.h"
#include "core/ledger_posting.h"
#include "core/message_answers.h"
#include "core/money_width.h"
#include "core/newest_records.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "payables_slots.h"
#include "platform/table/table.h"
#include "records/spayment.h"
#include "records/supplier.h"
#include "supplier_lookup.h"

namespace payables {
namespace {

using namespace payment_slots;

constexpr const char* kCreditorsAccount = "3110";
constexpr const char* kBankAccount = "2110";
// Counted from 1: cheque 8, blank 1, date 10, amount 11, blank 1, details 31 and blank 1 make 63
// characters before the record number. A change to PaymentLine must change this too.
constexpr int kLineRecordNumber = 64;

std::string PaymentLine(const core::NumberedRecord& n) {
    const records::Layout& p = records::Spayment;
    return p.get(n.record, "CHEQNUM") + " " + core::DateToDisplay(p.get(n.record, "DATE")) +
           core::FormatMoney(core::NumericValue(p.get(n.record, "AMOUNT")), 11) + " " +
           p.get(n.record, "DETAILS") + " " + std::to_string(n.recordNo);
}

} // namespace

// The fields are joined without separators, so each must have its exact width: 1 flag, 8 date, 6
// code, 8 cheque, 10 amount, 1 period, 31 details, 2 reference and 1 type make 68. A period or
// type of two digits would shift what follows.
std::string SpaymentRecord(const PaymentEntry& e, std::string_view date, std::string_view supplierCode) {
    return " " + std::string(date) + std::string(supplierCode) + core::PadRight(e.cheque, 8) +
           core::FormatMoney(core::NumericValue(e.amount), 10) + std::to_string(e.period) +
           core::PadRight(e.details, 31) + core::PadRight(e.reference, 2) + std::to_string(e.type);
}

PaymentSaveResult SaveSupplierPayment(const PaymentEntry& entry) {
    PaymentSaveResult result;
    const auto supplier = FindSupplierByKey(SupplierBoxKey(entry.searchKey));
    if (!supplier) result.message = "Customer Not Found!";
    const std::string date = core::DateToKey(core::Trim(entry.date));
    if (core::Trim(entry.date).empty()) result.message = "You must specify a Valid Date!";
    const double amount = core::NumericValue(entry.amount);
    // An amount wider than its field would push the later fields of the record out of place.
    if (!core::MoneyFitsWidth(amount, records::Spayment.field("AMOUNT").length))
        result.message = "Amount too large!";
    if (core::UserLevel > 3) result.message = "You have No Access to this function!";
    // A missing supplier has set a message, and later checks only replace it with another, so
    // `supplier` holds a record past this line.
    if (!result.message.empty()) return result;
    core::MasterRecord = *supplier;
    const std::string code = records::Supplier.get(*supplier, "CODE");

    // The buckets are aged as stored now: another desk may have moved them since the lookup.
    const auto stored = LockAndReadSupplier(code);
    // Nothing to release here: LockAndReadSupplier holds no lock when it returns empty.
    if (!stored) {
        result.message = "Customer Not Found!";
        return result;
    }
    core::MasterRecord = stored->record;
    // The payment must be written before AgeSupplier, which puts the supplier into the same
    // RecordBuffer.
    core::RecordBuffer = SpaymentRecord(entry, date, code);
    core::WriteRecord(kPayment, 0);
    // A payment of 100.00 for period 3 passes -100.00 to that bucket and posts -100.00 to each of
    // the two accounts.
    AgeSupplier(-amount, entry.period, stored->recordNo);
    core::PostToLedger(kCreditorsAccount, date, kGenled, -amount);
    core::PostToLedger(kBankAccount, date, kGenled, -amount);
    ReleaseUpdateLock();
    core::SelectTag(kSupplierSlot, kSupplierCodeTag);
    result.saved = true;
    result.message = "Supplier payment Saved!";
    return result;
}

PaymentDeleteResult DeleteSupplierPayment(std::string_view searchKey, std::string_view line,
                                          const core::Answers& answers) {
    PaymentDeleteResult result;
    if (core::UserLevel > 3) {
        result.message = "You have No Access to this function!";
        return result;
    }
    if (line.empty()) {
        result.message = "No payment has been selected!";
        return result;
    }
    if (!FindSupplierByKey(SupplierBoxKey(searchKey))) {
        result.message = "Supplier not selected!";
        return result;
    }
    // Padding to 63 characters lets the cheque and date be cut from a short line without substr
    // throwing.
    const std::string lineText = core::PadRight(line, kLineRecordNumber - 1);
    const std::string cheque = lineText.substr(0, 8);
    if (core::DateToKey(lineText.substr(9, 10)) < core::EarliestOpenDate) {
        result.message = "Closed Period!";
        return result;
    }
    if (!answers.Yes("Delete payment Cheq# " + cheque + "?")) return result;

    // A line that ends before its 64th character gives number 0, which is refused below as a stale
    // line.
    const long recordNo = static_cast<long>(core::NumericValue(
        line.size() >= kLineRecordNumber ? line.substr(kLineRecordNumber - 1) : std::string_view()));
    core::SetMousePointer(core::vbHourglass);
    core::LockUpdates();
    if (!core::IsFileOpen(core::kUpdateLockFile)) return result;
    // The line may be old: the record must still be live and hold the payment the line shows
    // (another desk may have deleted it, a pack may have given its number to another payment).
    const records::Layout& p = records::Spayment;
    table::Data4* payments = core::Slot(kPayment);
    std::string payment;
    if (recordNo > 0 && table::d4go(payments, recordNo) == table::r4success)
        payment = core::GetRecord(kPayment);
    // A blank first character marks a live record. The line is rebuilt from the record and its
    // first 63 characters compared, so a changed cheque, date, amount or detail counts as stale.
    const bool sameLine = !payment.empty() && payment[0] == ' ' &&
                          PaymentLine({recordNo, payment}).substr(0, kLineRecordNumber - 1) ==
                              lineText.substr(0, kLineRecordNumber - 1);
    // The supplier comes from the payment's own CODE, not from the box, so the amount returns to
    // the account it was taken from.
    const auto stored = sameLine ? FindSupplierByCode(p.get(payment, "CODE")) : std::nullopt;
    if (!stored) {
        ReleaseUpdateLock();
        result.lineStale = true;
        result.message = "Payment " + cheque + " not found! Payment not deleted!";
        return result;
    }
    core::DeleteRecord(kPayment, recordNo);
    // `payment` is a copy taken before the deletion, so its fields can still be read.
    const double amount = core::NumericValue(p.get(payment, "AMOUNT"));
    const std::string date = p.get(payment, "DATE");
    core::MasterRecord = stored->record;
    // The reverse of the save: a stored 100.00 with period 3 goes back as +100.00 to that bucket
    // and to both accounts, under the payment's own date.
    AgeSupplier(amount, core::ParseInt(p.get(payment, "PERIOD")), stored->recordNo);
    core::PostToLedger(kCreditorsAccount, date, kGenled, amount);
    core::PostToLedger(kBankAccount, date, kGenled, amount);
    ReleaseUpdateLock();
    result.deleted = true;
    result.message = "Payment " + cheque + " has been deleted.";
    return result;
}

std::vector<std::string> PaymentLines(std::string_view supplierCode, int count) {
    std::vector<std::string> lines;
    // The same constant serves as slot and as tag slot; the tag must be selected before the newest
    // records are read along it.
    core::SelectTag(kPayment, kPayment);
    for (const core::NumberedRecord& n : core::NewestRecords(kPayment, supplierCode, "99999999",
                                                             records::Spayment.field("CODE").position, count))
        lines.push_back(PaymentLine(n));
    return lines;
}

} // namespace payables
