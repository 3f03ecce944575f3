/*
 * Checks, records, lists and deletes the adjustments of a customer or supplier. The table work
 * goes by fixed slots, so OpenAdjustmentTables has to succeed first. A save passes
 * AdjustmentRefusal and then AppendAdjustment; a delete takes its number from ReadAdjustmentLine
 * and passes it to DeleteAdjustment. Both leave the balance to a callback. Records travel through
 * the shared RecordBuffer and MasterRecord, so the order of reads, copies and writes matters.
 */
#include "adjustments.h"

#include "core/ageing.h"
#include "core/dates.h"
#include "core/document_counters.h"
#include "core/formats.h"
#include "core/message_answers.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "platform/table/table.h"

namespace core {
namespace {

constexpr int kMoneyWidth = 10;

// Formatted at 20 columns first, so that an amount too long for the field keeps its full length to
// be measured.
bool Fits(double amount) {
    return Trim(FormatMoney(amount, 20)).size() <= static_cast<size_t>(kMoneyWidth);
}

// Whether the lock was had shows only in the lock file being open. The pointer is already an
// hourglass on failure, so Unlock is due then too.
bool Lock() {
    SetMousePointer(core::vbHourglass);
    LockUpdates();
    return IsFileOpen(kUpdateLockFile);
}

void Unlock() {
    SetMousePointer(core::vbDefault);
    CloseFile(kUpdateLockFile);
}

// The guard matters because substr throws when the start lies beyond the end; a short line gives
// an empty part.
std::string Part(std::string_view text, size_t start, size_t length) {
    return start < text.size() ? std::string(text.substr(start, length)) : std::string();
}

} // namespace

// Each table's slot number also serves as the tag slot of its CODE tag, which is why later calls
// select CODE by passing the slot twice.
bool OpenAdjustmentTables(const char* party, const char* adjustments, const char* ledger) {
    OpenTable(party, kAdjustmentPartySlot, "CODE", kAdjustmentPartySlot);
    if (!TakeTag(kAdjustmentPartySlot, "SEARCHKEY", kAdjustmentPartySearchTag)) return false;
    OpenTable(adjustments, kAdjustmentSlot, "CODE", kAdjustmentSlot);
    if (!TakeTag(kAdjustmentSlot, "NUMBER", kAdjustmentNumberTag)) return false;
    OpenTable(ledger, kAdjustmentGenledSlot, "CODE", kAdjustmentGenledSlot);
    return true;
}

std::string AdjustmentRefusal(bool partyFound, std::string_view partyMissing, std::string_view dateBox,
                              std::string_view closedPeriod, double amount, double gst, double total) {
    // Each check overwrites the message of the one before. With no date and no amount the user
    // reads "No amount specified!".
    std::string message;
    if (UserLevel > 3) message = "You have No Access to this function!";
    if (!partyFound) message = partyMissing;
    const std::string date = Trim(dateBox);
    if (date.empty())
        message = "You must specify a Valid Date!";
    else if (DateToKey(date) < EarliestOpenDate)
        message = closedPeriod;
    // The sum is tested, so 50 with a GST of -50 is refused like two zeros.
    if (amount + gst == 0) message = "No amount specified!";
    // A money field holds 10 characters: a larger amount would be stored cut.
    if (!Fits(amount) || !Fits(gst) || !Fits(total)) message = "Amount too large!";
    return message;
}

// Goes through the field's text and back, so the value equals what a later read of the stored
// record gives.
double AdjustmentMoney(double amount) {
    return NumericValue(FormatMoney(amount, kMoneyWidth));
}

std::string AdjustmentRecord(std::string_view code, std::string_view date, std::string_view taxInvoice,
                             double total, double gst, std::string_view details, int type, int period,
                             std::string_view account, std::string_view number) {
    // With an 8-character date the code is at 2-7, the date at 8-15, the total at 24-33, the GST
    // at 34-43 and the type at 76. Date, account and number are not padded, so they must come at
    // full width.
    return " " + PadRight(code, 6) + std::string(date) + PadRight(taxInvoice, 8) +
           FormatMoney(total, kMoneyWidth) + FormatMoney(gst, kMoneyWidth) + PadRight(details, 32) +
           std::to_string(type) + std::to_string(period) + std::string(account) + std::string(number) + "   ";
}

std::string AdjustmentListLine(std::string_view date, std::string_view total, std::string_view gst,
                               std::string_view number, std::string_view details, std::string_view account,
                               long recordNo) {
    // Total, GST, number and details go in as given; ReadAdjustmentLine cuts by column, so they
    // must already have their field widths.
    std::string line = DateToDisplay(date) + " " + std::string(total) + std::string(gst) + " " +
                       std::string(number) + " " + std::string(details);
    if (!account.empty()) line += " " + std::string(account) + " ";
    return line + RightAlignNum(std::to_string(recordNo), 8);
}

// Offsets count from 0, one less than the list's columns: the total in columns 12-21 starts at 11.
AdjustmentListEntry ReadAdjustmentLine(std::string_view line) {
    AdjustmentListEntry e;
    e.date = Part(line, 0, 10);
    e.total = Part(line, 11, 10);
    e.totalValue = NumericValue(e.total);
    e.gstValue = NumericValue(Part(line, 21, 10));
    e.number = Part(line, 32, 8);
    return e;
}

std::string AppendAdjustment(int counter, std::string_view partyCode,
                             const std::function<std::string(const std::string& number)>& record,
                             const std::function<void()>& apply) {
    if (!Lock()) {
        Unlock();
        return {};
    }
    // A party deleted at another desk since the checks takes no adjustment.
    SelectTag(kAdjustmentPartySlot, kAdjustmentPartySlot);
    if (FindRecord(partyCode, kAdjustmentPartySlot) != 0) {
        Unlock();
        return {};
    }
    // Taken only once the lock is held and the party found, so a refused save uses up no number.
    const std::string number = NextNumber(counter, 1);
    RecordBuffer = record(number);
    // Record number 0 appends. This comes before apply, which may overwrite RecordBuffer as
    // AddToAdjustedBalance does.
    WriteRecord(kAdjustmentSlot, 0);
    apply();
    Unlock();
    return number;
}

bool DeleteAdjustment(std::string_view number, std::string_view code,
                      const std::function<void(const std::string& record)>& reverse) {
    Lock();
    bool deleted = false;
    SelectTag(kAdjustmentSlot, kAdjustmentNumberTag);
    const bool found = !number.empty() && FindRecord(number, kAdjustmentSlot) == 0;
    // Copied before the deletion, because reverse needs the amounts of the deleted record.
    const std::string record = GetRecord(kAdjustmentSlot);
    // Compares all six characters, so the code must come padded. A number belonging to another
    // party deletes nothing.
    if (found && record.substr(1, 6) == code) {
        DeleteRecord(kAdjustmentSlot);
        SelectTag(kAdjustmentSlot, kAdjustmentSlot);
        reverse(record);
        deleted = true;
    }
    SelectTag(kAdjustmentSlot, kAdjustmentSlot);
    Unlock();
    return deleted;
}

// Takes no lock of its own, and leaves slot 1 on its CODE tag.
void AddToAdjustedBalance(std::string_view code, double amount, int period, const Party& party) {
    SelectTag(kAdjustmentPartySlot, kAdjustmentPartySlot);
    if (FindRecord(code, kAdjustmentPartySlot) != 0) return;
    const long recordNo = table::d4recNoLow(Slot(kAdjustmentPartySlot));
    // AgeBuckets works on MasterRecord but WriteRecord takes RecordBuffer, so the party is copied
    // across and back.
    MasterRecord = RecordBuffer;
    AgeBuckets(amount, period, party);
    RecordBuffer = MasterRecord;
    WriteRecord(kAdjustmentPartySlot, recordNo);
}

void ForEachAdjustment(std::string_view code,
                       const std::function<void(const std::string& record, long recordNo)>& each) {
    table::Data4* adjustments = Slot(kAdjustmentSlot);
    SelectTag(kAdjustmentSlot, kAdjustmentSlot);
    // The walk continues from the table's current position, so the callback must not move slot 3
    // or select another tag on it.
    for (int rc = table::d4seek(adjustments, std::string(code) + " "); Positioned(rc);
         rc = table::d4skip(adjustments, 1)) {
        const std::string r = GetRecord(kAdjustmentSlot);
        if (r.substr(1, 6) != code) break;
        each(r, table::d4recNoLow(adjustments));
    }
}

} // namespace core
