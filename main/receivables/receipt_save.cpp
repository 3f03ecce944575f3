/*
 * Builds, saves, deletes and lists receipts. A save checks the entry, takes the update lock, reads
 * the customer again, then writes the receipt, the customer's age buckets and the two ledger
 * postings before letting the lock go. A delete makes the same changes with opposite signs, using
 * the amounts and date of the stored receipt. Bucket changes are made in MasterRecord, which is
 * then copied to RecordBuffer for WriteRecord, so that copy must come after the last bucket
 * change.
 */
#include "receipt_save.h"

#include "core/ageing.h"
#include "core/dates.h"
#include "core/document_counters.h"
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
#include "platform/table/table.h"
#include "receipt_slots.h"
#include "records/customer.h"
#include "records/invoice.h"
#include "records/receipt.h"

namespace receivables {
namespace {

using namespace receipt_slots;

constexpr int kReceiptCounter = 7;
constexpr int kPaymentBlockWidth = 68;
constexpr int kCheque = 1;
constexpr int kCreditCard = 2;
// The paid fields, 90+ first, and the bucket each amount comes off.
constexpr int kPaidPositions[4] = {24, 32, 40, 48};
// Runs parallel to kPaidPositions: the second amount, at position 32, belongs to bucket 2, and the
// last, at 48, to bucket 0. Reordering one array means reordering the other.
constexpr int kPaidBuckets[4] = {3, 2, 1, 0};
constexpr const char* kOwedAccount = "2140";
constexpr const char* kReceivedAccount = "2110";

void ReleaseLock() {
    core::SetMousePointer(core::vbDefault);
    core::CloseFile(core::kUpdateLockFile);
}

// A number of counter 7 that no stored receipt has; the ones passed over are used up.
std::string FreeReceiptNumber() {
    core::SelectTag(kReceipt, kReceiptNumberTag);
    // An empty number ends the search and is returned as it is. Callers need to hold the update
    // lock, as SaveReceipt does, so that no other desk takes the same number between the test and
    // the write.
    std::string number = core::NextNumber(kReceiptCounter, 1);
    while (!number.empty() && core::FindRecord(number, kReceipt) == 0)
        number = core::NextNumber(kReceiptCounter, 1);
    core::SelectTag(kReceipt, kReceipt);
    return number;
}

// The amounts of the entry as the paid fields will hold them (rounded to cents); false when one
// of them, or a deposit's total in the document's DEPOSIT field (quotes share the invoice's),
// would not be held whole.
bool StoredAmounts(const ReceiptEntry& entry, double (&amounts)[4]) {
    // The width of PAIDCUR stands for all four paid fields.
    const int paidWidth = records::Receipt.field("PAIDCUR").length;
    double total = 0;
    bool fit = true;
    for (int i = 0; i < 4; ++i) {
        const double typed = core::NumericValue(entry.amounts[static_cast<size_t>(i)]);
        fit = fit && core::MoneyFitsWidth(typed, paidWidth);
        // Formatting and reading back gives the value the record will hold: 10.004 becomes 10.00.
        // The buckets then move by the same amount as the stored receipt.
        amounts[i] = core::NumericValue(core::FormatMoney(typed, paidWidth));
        total += amounts[i];
    }
    return fit && (!entry.deposit || core::MoneyFitsWidth(total, records::Invoice.field("DEPOSIT").length));
}

} // namespace

double ReceiptTotal(std::string_view record) {
    double total = 0;
    for (int position : kPaidPositions)
        total += core::FieldVal8(record, position);
    return total;
}

std::string ReceiptRecord(const ReceiptEntry& e, std::string_view number, std::string_view date,
                          std::string_view customerCode) {
    // The leading blank is the deletion mark's place in the record; a deleted record has an
    // asterisk there. The fields that follow are joined by position, so each must keep its exact
    // width.
    std::string r = " " + std::string(number) + std::string(date) + std::string(customerCode);
    for (const std::string& amount : e.amounts)
        r += core::FormatMoney(core::NumericValue(amount), 8);
    r += core::PadRight(e.details, 26) + core::PadRight(e.reference, 2) + std::to_string(e.type);
    // Cheque and card details share the same stretch of the record, and the type says which of
    // them it holds. Any other type leaves it blank through the final padding.
    if (e.type == kCheque) {
        r += core::PadRight(e.cheque[0], records::kReceiptChequeNumber.width) +
             core::PadRight(e.cheque[1], records::kReceiptBank.width) +
             core::PadRight(e.cheque[2], records::kReceiptBranch.width) +
             core::PadRight(e.cheque[3], records::kReceiptDrawer.width);
    } else if (e.type == kCreditCard) {
        // The card type takes two digits, so 3 is stored as 03. The card number goes through
        // MaskCardNumber before it enters the record.
        r += core::ZeroPad(std::to_string(e.cardType), 2) +
             core::PadRight(e.cardName, records::kReceiptCardName.width) +
             core::PadRight(records::MaskCardNumber(e.cardNumber), records::kReceiptCardNumber.width) +
             core::PadRight(e.cardExpiry, records::kReceiptCardExpiry.width);
    }
    return core::PadRight(r, static_cast<int>(records::Receipt.recordWidth()));
}

// Each failed check overwrites the message, so the last failure is the one shown: a user without
// access sees that message even when the customer is also missing.
ReceiptSaveResult SaveReceipt(const ReceiptEntry& entry) {
    ReceiptSaveResult result;
    table::Data4* customers = core::Slot(kCustomer);
    core::SelectTag(kCustomer, kCustomerSearchTag);
    long customerRecord = 0;
    if (core::FindRecord(core::UpperCase(core::PadRight(entry.searchKey, 10)), kCustomer) == 0)
        customerRecord = table::d4recNoLow(customers);
    else
        result.message = "Customer Not Found!";
    const std::string date = core::DateToKey(core::Trim(entry.date));
    if (core::Trim(entry.date).empty())
        result.message = "You must specify a Valid Date!";
    else if (date < core::EarliestOpenDate)
        result.message = "Closed Period!";
    double amounts[4];
    if (!StoredAmounts(entry, amounts)) result.message = "Amount too large!";
    if (core::UserLevel > 3) result.message = "You have No Access to this function!";
    if (!result.message.empty()) {
        core::SelectTag(kCustomer, kCustomer);
        return result;
    }

    // Kept to recognise the customer again under the lock, since the record number alone could by
    // then lead to a different one.
    const std::string foundCode = records::Customer.get(core::GetRecord(kCustomer), "CODE");
    core::SetMousePointer(core::vbHourglass);
    core::LockUpdates();
    // Without the lock nothing is written: saved stays false and the message is empty.
    if (!core::IsFileOpen(core::kUpdateLockFile)) return result;
    // The customer found before the lock, read again under it; one that cannot be read takes no receipt,
    // nor one deleted (or its record taken by another) at another desk meanwhile.
    if (table::d4go(customers, customerRecord) != table::r4success) {
        core::CloseFile(core::kUpdateLockFile);
        return result;
    }
    core::MasterRecord = core::GetRecord(kCustomer);
    if (core::MasterRecord[0] == '*' || records::Customer.get(core::MasterRecord, "CODE") != foundCode) {
        ReleaseLock();
        core::SelectTag(kCustomer, kCustomer);
        result.message = "Customer Not Found!";
        return result;
    }

    // Taken only once all the checks have passed, because a number drawn from the counter is used
    // up.
    result.number = FreeReceiptNumber();
    core::RecordBuffer =
        ReceiptRecord(entry, result.number, date, records::Customer.get(core::MasterRecord, "CODE"));
    // Read back from the built record, so the ledger gets the sum of the amounts as stored.
    result.total = ReceiptTotal(core::RecordBuffer);
    core::WriteRecord(kReceipt, 0);

    // Amounts of 0, 0, 20 and 100 take 20 off bucket 1 and 100 off bucket 0; the postings below
    // are then -120 to 2140 and 120 to 2110.
    for (int i = 0; i < 4; ++i)
        if (amounts[i] != 0) core::AgeBuckets(-amounts[i], kPaidBuckets[i], core::kCustomerParty);
    core::RecordBuffer = core::MasterRecord;
    // Written by the record number found earlier, as this is an existing customer and not a new
    // record.
    core::WriteRecord(kCustomer, customerRecord);

    core::PostToLedger(kOwedAccount, date, kGenled, -result.total);
    core::PostToLedger(kReceivedAccount, date, kGenled, result.total);
    ReleaseLock();
    core::SelectTag(kCustomer, kCustomer);

    result.saved = true;
    result.message = "Receipt Number " + result.number + " Saved!";
    return result;
}

ReceiptDeleteOutcome DeleteReceipt(std::string_view number) {
    core::SetMousePointer(core::vbHourglass);
    core::LockUpdates();
    // Gone therefore covers two cases: the lock was not obtained, or no receipt has this number.
    if (!core::IsFileOpen(core::kUpdateLockFile)) return ReceiptDeleteOutcome::Gone;
    auto outcome = ReceiptDeleteOutcome::Gone;
    core::SelectTag(kReceipt, kReceiptNumberTag);
    if (core::FindRecord(number, kReceipt) == 0) {
        // Copied because the customer seek below replaces RecordBuffer.
        const std::string receipt = core::RecordBuffer;
        const std::string date = records::Receipt.get(receipt, "DATE");
        const double total = ReceiptTotal(receipt);
        // The amounts go back to the customer the receipt was taken from, whatever the box names.
        core::SelectTag(kCustomer, kCustomer);
        // Looked up before anything is deleted, so a missing customer leaves the receipt, the
        // buckets and the ledger as they were.
        if (core::FindRecord(records::Receipt.get(receipt, "CUSTCODE"), kCustomer) != 0) {
            outcome = ReceiptDeleteOutcome::CustomerMissing;
        } else {
            const long customerRecord = table::d4recNoLow(core::Slot(kCustomer));
            core::MasterRecord = core::RecordBuffer;
            core::DeleteRecord(kReceipt);
            for (int i = 0; i < 4; ++i)
                if (const double a = core::FieldVal8(receipt, kPaidPositions[i]); a != 0)
                    core::AgeBuckets(a, kPaidBuckets[i], core::kCustomerParty);
            core::RecordBuffer = core::MasterRecord;
            core::WriteRecord(kCustomer, customerRecord);
            // Posted at the receipt's own date with the signs of the save reversed, so the two
            // cancel out on both accounts.
            core::PostToLedger(kOwedAccount, date, kGenled, total);
            core::PostToLedger(kReceivedAccount, date, kGenled, -total);
            outcome = ReceiptDeleteOutcome::Deleted;
        }
    }
    // Reached by every outcome once the lock is held, so the tag and the lock are restored even
    // when nothing was deleted.
    core::SelectTag(kReceipt, kReceipt);
    ReleaseLock();
    return outcome;
}

std::vector<std::string> ReceiptLines(std::string_view customerCode, int count) {
    std::vector<std::string> lines;
    core::SelectTag(kReceipt, kReceipt);
    // At most count records are asked for, picked out by the customer code at its position in the
    // record.
    for (const core::NumberedRecord& n : core::NewestRecords(
             kReceipt, customerCode, "99999999", records::Receipt.field("CUSTCODE").position, count)) {
        const std::string& r = n.record;
        lines.push_back(records::Receipt.get(r, "RECEIPTNUM") + " " +
                        core::DateToDisplay(records::Receipt.get(r, "DATE")) +
                        core::FormatMoney(ReceiptTotal(r), 9) + " " + r.substr(55, 30));
    }
    return lines;
}

} // namespace receivables
