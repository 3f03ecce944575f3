/*
 * Saves, lists and deletes postings between two ledger accounts. A save writes the posting record
 * and adds its signed amount to both accounts; a delete works out the same signs and adds the
 * amount negated. The list line ties the functions together: PostingListLine lays out fixed
 * columns, and DeleteManualPosting reads the codes, amount and record number back from them, so
 * the two must change together. Changes to the tables are made under the update lock, and lookups
 * by code expect the posting table on its CODE1 tag.
 */
#include "manual_postings.h"

#include "core/dates.h"
#include "core/formats.h"
#include "core/ledger_posting.h"
#include "core/message_answers.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "core/user_rights.h"
#include "ledger_accounts.h"
#include "platform/table/table.h"
#include "records/genled.h"
#include "records/posting.h"

namespace ledger {
namespace {

// Counted from 1: date 1-10, flag 12, codes 15-18 and 21-24, amount 27-36, details 38-65, two
// blanks, then the number at 68.
constexpr int kRecordNoColumn = 68;

void ReleaseLock() {
    core::CloseFile(core::kUpdateLockFile);
    core::SetMousePointer(core::vbDefault);
}

// "Need Ledger n" when the account is not in genled, "Cannot use a heading code!" for a heading;
// otherwise empty, with the account's record in `held`.
std::string CheckLedger(std::string_view code, int which, std::string& held) {
    // FindRecord gives 0 when the code is found and leaves the record in core::RecordBuffer. The
    // copy is needed because the check of the second ledger overwrites that buffer.
    if (core::FindRecord(code, kGenledSlot) != 0) return "Need Ledger " + std::to_string(which);
    held = core::RecordBuffer;
    if (records::IsHeadingAccount(core::ParseInt(records::Mid(held, 2, 4)))) return "Cannot use a heading code!";
    return {};
}

} // namespace

std::string SaveManualPosting(std::string_view date, std::string_view flag, std::string_view code1,
                              std::string_view code2, std::string_view amountText, std::string_view details) {
    if (!core::UserMay(core::UserAction::Save)) return {};
    if (core::TrimRight(date).empty()) return "You must specify a Valid Date!";
    const std::string dateKey = core::DateToKey(date);
    // Both are yyyymmdd text, so a plain comparison puts them in date order.
    if (dateKey < core::EarliestOpenDate) return "Closed Period!";
    // The records found here stay in MasterRecord and WorkRecord and supply the two codes once the
    // lock is held, so nothing in between may overwrite them.
    for (int which : {1, 2}) {
        const std::string message =
            CheckLedger(which == 1 ? code1 : code2, which, which == 1 ? core::MasterRecord : core::WorkRecord);
        if (!message.empty()) return message;
    }
    // A posting moves an amount: one without (an empty box, the amount of the last save taken
    // away) would only stand in the list as a 0.00 line carrying old details.
    const double amount = core::RoundCents(core::NumericValue(amountText));
    if (amount == 0) return "You must specify an Amount!";

    core::SetMousePointer(core::vbHourglass);
    core::LockUpdates();
    if (!core::IsFileOpen(core::kUpdateLockFile)) return {};
    // Another desk may have deleted an account since the checks.
    for (int which : {1, 2}) {
        if (core::FindRecord(which == 1 ? code1 : code2, kGenledSlot) != 0) {
            ReleaseLock();
            return "Need Ledger " + std::to_string(which);
        }
    }
    // The codes come from the stored records, not from the typed text, so they have the four
    // characters the posting layout needs. Column 1 is the deletion mark.
    const std::string account1 = records::Mid(core::MasterRecord, 2, 4);
    const std::string account2 = records::Mid(core::WorkRecord, 2, 4);
    // Number 0 makes WriteRecord append. If a record with the free code exists, its number is
    // taken instead and the posting is written over it. The search needs the CODE1 tag selected.
    long recordNo = 0;
    core::SelectTag(kPostingSlot, kCode1TagSlot);
    if (core::FindRecord(records::kFreePostingCode, kPostingSlot) == 0)
        recordNo = table::d4recNoLow(core::Slot(kPostingSlot));
    // Anything other than "T" is stored as "F", so the record holds one of the two values the sign
    // rules know.
    const std::string addTake = flag == "T" ? "T" : "F";
    // Built by hand in the order of the posting layout: deletion mark 1, date 8, flag 1, two codes
    // of 4, amount 10 and details 28, together 56 characters. A change of width here shifts the
    // fields behind it.
    core::RecordBuffer = " " + core::PadRight(dateKey, 8) + addTake + account1 + account2 +
                         core::FormatMoney(amount, 10) + core::PadRight(details, 28);
    core::WriteRecord(kPostingSlot, recordNo);
    // The stored amount keeps its own sign; the direction for either ledger is worked out from the
    // codes and the flag, here and again on deletion.
    const auto [s1, s2] = PostingSigns(account1, account2, addTake);
    core::PostToLedger(account1, dateKey, kGenledSlot, s1 * amount);
    core::PostToLedger(account2, dateKey, kGenledSlot, s2 * amount);
    ReleaseLock();
    return "Information Saved!";
}

std::string DeleteManualPosting(std::string_view listLine, const core::Answers& answers) {
    if (core::UserLevel > 1 || listLine.empty()) return {};
    if (core::DateToKey(records::Mid(listLine, 1, 10)) < core::EarliestOpenDate) return "Closed Period!";
    // Asked before the lock is taken, so other desks are not held up while the question stands on
    // the screen.
    if (!answers.Yes("Are you sure you wish to delete the selected posting?", core::vbYesNoCancel)) return {};
    const long recordNo = static_cast<long>(core::NumericValue(records::Mid(listLine, kRecordNoColumn, 12)));
    const double amount = core::NumericValue(records::Mid(listLine, 27, 10));
    const std::string code1 = records::Mid(listLine, 15, 4);
    const std::string code2 = records::Mid(listLine, 21, 4);

    core::SetMousePointer(core::vbHourglass);
    core::LockUpdates();
    if (!core::IsFileOpen(core::kUpdateLockFile)) return {};
    table::Data4* postings = core::Slot(kPostingSlot);
    // The record as stored now: another desk may have deleted it or reused it for another posting.
    if (!postings || recordNo <= 0 || table::d4go(postings, recordNo) != table::r4success) {
        ReleaseLock();
        return {};
    }
    const std::string record = table::d4recordLow(postings);
    // A first byte other than a blank marks a deleted record. Comparing the codes catches a number
    // that has since been given to a posting between other accounts.
    if (record[0] != ' ' || records::Posting.get(record, "CODE1") != code1 ||
        records::Posting.get(record, "CODE2") != code2) {
        ReleaseLock();
        return {};
    }
    // Taken from the stored record, as the date tells PostToLedger where in the account the amount
    // belongs.
    const std::string date = records::Posting.get(record, "DATE");
    if (amount != 0) {
        const auto [s1, s2] = PostingSigns(code1, code2, records::Posting.get(record, "ADDTAKE"));
        // The same sign with the amount negated: a save that added 50.00 to an account is met by
        // -50.00, and one that added -50.00 by 50.00.
        core::PostToLedger(code1, date, kGenledSlot, s1 * -amount);
        core::PostToLedger(code2, date, kGenledSlot, s2 * -amount);
    }
    core::DeleteRecord(kPostingSlot, recordNo);
    ReleaseLock();
    return "Posting Deleted!";
}

// The amount goes in as the text stored in the record, with its ten characters, because formatting
// it to another width would move the columns a delete reads.
std::string PostingListLine(std::string_view record, long recordNo) {
    const records::Layout& p = records::Posting;
    return core::DateToDisplay(p.get(record, "DATE")) + " " + p.get(record, "ADDTAKE") + "  " +
           p.get(record, "CODE1") + "  " + p.get(record, "CODE2") + "  " + p.get(record, "AMOUNT") + " " +
           p.get(record, "DETAILS") + "  " + std::to_string(recordNo);
}

// `add` runs in the middle of the scan, so it must not move the posting table or select another of
// its tags. An empty code lists nothing.
void ForEachPostingLine(std::string_view code, const std::function<void(const std::string& line)>& add) {
    table::Data4* postings = core::Slot(kPostingSlot);
    if (!postings || code.empty()) return;
    const std::pair<int, const char*> sides[] = {{kCode1TagSlot, "CODE1"}, {kCode2TagSlot, "CODE2"}};
    for (const auto& [tagSlot, field] : sides) {
        core::SelectTag(kPostingSlot, tagSlot);
        int rc = table::d4seek(postings, code);
        // The seek may stop on the next higher key, so the code is compared before the first line
        // is handed out as well.
        while (rc != table::r4eof && records::Posting.get(table::d4recordLow(postings), field) == code) {
            add(PostingListLine(table::d4recordLow(postings), table::d4recNoLow(postings)));
            rc = table::d4skip(postings, 1);
        }
    }
    core::SelectTag(kPostingSlot, kCode1TagSlot);
}

} // namespace ledger
