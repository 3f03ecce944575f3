/*
 * Runs the postings report screen's output: opens its tables, checks the choice, writes the header
 * and lists the postings of one ledger. BeginPostRepRun has to return an empty message before
 * anything is written, since it opens the report file and, for postings, takes post.dat.
 * ProducePostingsReport then writes two runs into post.dat, the ledger as ledger 1 and as ledger
 * 2, merges them by date into the report and closes post.dat, which lets another desk start. The
 * sign rule in SameNature is shared with the collated expenses listing.
 */
#include "postings_report.h"

#include <cerrno>

#include "core/dates.h"
#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/purge_cut_offs.h"
#include "core/report/report_files.h"
#include "core/run_failures.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "platform/table/resolve_data_file.h"
#include "platform/table/table.h"
#include "records/genled.h"
#include "records/posting.h"

namespace ledger {
namespace {

using namespace postrep_slots;

enum class Nature { Credit, Debit, None };

// Works on the number of the code: 4010 is Credit, 2100 and 5010 are Debit, and anything below
// 1000 or above 9999 is None.
Nature ReportNature(std::string_view code) {
    const int n = core::ParseInt(code);
    if ((n >= 1000 && n <= 1999) || (n >= 3000 && n <= 4999)) return Nature::Credit;
    if ((n >= 2000 && n <= 2999) || (n >= 5000 && n <= 9999)) return Nature::Debit;
    return Nature::None;
}

// Length of a scratch text, its 8-character date key included. Key and columns before the details
// take 74 characters, which leaves 26 for the details.
constexpr int kScratchText = 100;

// One run of the postings of `code` on one side: the records written from `first` on; returns
// how many.
long ScratchRun(int tagSlot, std::string_view side, std::string_view other, std::string_view code,
                std::string_view from, std::string_view to, long first, bool secondSide, double& total) {
    table::Data4* postings = core::Slot(kPosting);
    if (!postings) return 0;
    const records::Layout& p = records::Posting;
    core::SelectTag(kPosting, tagSlot);
    long count = 0;
    // The tag's key is the code followed by the date, so the seek lands on the ledger's first
    // posting of the period or on the next key after it.
    for (int rc = table::d4seek(postings, std::string(code) + std::string(from)); core::Positioned(rc);
         rc = table::d4skip(postings, 1)) {
        const std::string record = core::GetRecord(kPosting);
        if (p.get(record, "DATE") > to || p.get(record, side) != code) break;
        // Loads the ledger on the other side into core::RecordBuffer, from which the line below
        // takes code and name. The posting itself is safe in `record`.
        core::FindRecord(p.get(record, other), kGenled);
        double amount = core::FieldVal10(record, p.field("AMOUNT").position);
        if (p.get(record, "ADDTAKE") == "F") amount = -amount;
        // Between ledgers of one nature the second side moves against the first. A "T" posting of
        // 80.00 with 5010 as ledger 1 and 2100 as ledger 2 shows 80.00 in the report on 5010 and
        // -80.00 in the one on 2100; with 1000 as ledger 2 both reports show 80.00.
        if (secondSide && SameNature(p.get(record, "CODE1"), p.get(record, "CODE2"))) amount = -amount;
        total += amount;
        const std::string line = " " + records::Genled.get(core::RecordBuffer, "CODE") + " " +
                                 records::Genled.get(core::RecordBuffer, "NAME") + " " +
                                 core::DateToDisplay(p.get(record, "DATE")) + "   " + core::FormatMoney(amount, 12) +
                                 "  " + p.get(record, "DETAILS");
        // The date in front as yyyymmdd is the key the merge compares; it is cut off again before
        // printing. The records of a run lie without gaps from `first` on.
        core::WriteFileRecord(kPostScratchFile, first + count,
                              (p.get(record, "DATE") + line).substr(0, kScratchText));
        ++count;
    }
    return count;
}

std::string ScratchText(long recordNo) {
    return core::ReadFileRecord(kPostScratchFile, recordNo).substr(0, kScratchText);
}

} // namespace

// Two codes without a nature do not count as alike, even when they are equal.
bool SameNature(std::string_view code1, std::string_view code2) {
    const Nature n = ReportNature(code1);
    return n != Nature::None && n == ReportNature(code2);
}

void OpenPostRepTables() {
    core::OpenTable("genled", kGenled, "CODE", kGenledCodeTag);
    core::OpenTable("expense", kExpense, "GLCODE", kExpenseGlCodeTag);
    core::TakeTag(kExpense, "DATE", kExpenseDateTag);
    core::OpenTable("posting", kPosting, "CODE1", kCode1Tag);
    core::TakeTag(kPosting, "CODE2", kCode2Tag);
    core::TakeTag(kPosting, "DATE", kPostingDateTag);
    core::OpenTable("sinvoice", kSinvoice, "DATE", kSinvoiceDateTag);
    core::OpenTable("sinvserv", kSinvServ, "INVNUM", kSinvServInvNumTag);
}

// The entry starts with the four-character code, so "5010 Rent" gives "5010". An entry whose first
// four characters do not come to a number other than 0 gives an empty string, which stands for all
// ledgers.
std::string ChosenLedgerCode(std::string_view entry) {
    const std::string code(entry.substr(0, 4));
    return core::ParseInt(code) != 0 ? code : std::string();
}

std::string BeginPostRepRun(const PostRepChoice& choice) {
    std::string message;
    if (core::TrimRight(choice.from).empty() || core::TrimRight(choice.to).empty())
        message = "You must specify a Valid Date!";
    // Replaces the date message when both apply. Both tests come before a file is opened, so these
    // refusals have nothing to close.
    if (ChosenLedgerCode(choice.ledger).empty() && choice.postings) message = "Must specify a ledger for Postings!";
    if (!message.empty()) return message;
    // A postings run holds post.dat from emptying it to closing it, so that two desks never write
    // into one scratch file.
    if (choice.postings) {
        const std::string post = table::ResolveDataFile(core::DataFolder, "post.dat");
        switch (core::OpenExclusiveFile(kPostScratchFile, post, kPostScratchRecord)) {
        case core::ExclusiveOpen::Held:
            break;
        case core::ExclusiveOpen::HeldElsewhere:
            return std::string(core::kReportBeingProduced);
        case core::ExclusiveOpen::Failed:
            return "Could Not Open post.dat" + core::FileFailureCause(post, errno);
        }
    }
    if (core::OpenReportFile(kPostingsReport) != 0) {
        // Gives post.dat back when the report cannot start; otherwise other desks would stay shut
        // out of a postings run.
        core::CloseFile(kPostScratchFile);
        return core::ReportFileRefusal();
    }
    return {};
}

void WritePostRepHeader(const PostRepChoice& choice) {
    core::ReportWriter& out = core::ReportOutput();
    const std::string period = " From " + choice.from + "  to  " + choice.to + ".";
    if (choice.postings) {
        out.PrintLine(" 8 97  237 4010 5312 6728");
        out.PrintLine(" Postings: " + choice.ledger);
        out.PrintLine(period);
        out.PrintLine(" Balancing Ledger" + std::string(22, ' ') + "Date              Amount     Reason (Details)" +
                      std::string(12, ' '));
    } else {
        out.PrintLine(" 7120  237 4010 5110 6210 7310 8432");
        out.PrintLine(" Expenses: " + choice.ledger);
        out.PrintLine(period);
        out.PrintLine(" Ledger" + std::string(32, ' ') +
                      "Date       Amount Ex    GST      Amount inc   Reason (Details) ");
        // The dates are held as shown on the screen, so the start of the period is turned into its
        // yyyymmdd key for the purge lines. A postings header has none of these lines.
        for (const std::string& line : core::PurgedPeriodLines(
                 {core::PurgedDocuments::Supplier, core::PurgedDocuments::SupplierInvoices},
                 core::DateToKey(choice.from)))
            out.PrintLine(line);
    }
}

void ProducePostingsReport(std::string_view code, std::string_view from, std::string_view to) {
    core::ReportWriter& out = core::ReportOutput();
    double total = 0;
    const long first = ScratchRun(kCode1Tag, "CODE1", "CODE2", code, from, to, 1, false, total);
    // Starts right behind the first run, so records 1 to `first` hold one side and the following
    // `second` records the other. `total` goes on adding across both.
    const long second = ScratchRun(kCode2Tag, "CODE2", "CODE1", code, from, to, first + 1, true, total);
    core::SelectTag(kPosting, kCode1Tag);

    // Both runs are in date order already: merged as they stand, ledger 1 first on equal dates.
    long pending = first + 1;
    const long last = first + second;
    // Once the second run is used up, "99999" takes the place of a date. As text it sorts after
    // dates such as "20240630", so the inner loop below no longer runs.
    auto pendingKey = [&] { return pending <= last ? ScratchText(pending).substr(0, 8) : std::string("99999"); };
    std::string key = pendingKey();
    for (long r = 1; r <= first; ++r) {
        const std::string text = ScratchText(r);
        // With ledger 1 postings on the 5th and 20th and ledger 2 postings on the 5th and 12th,
        // the order is ledger 1 on the 5th, ledger 2 on the 5th and 12th, then ledger 1 on the
        // 20th. Testing with <= would put ledger 2 first on the 5th.
        while (key < text.substr(0, 8)) {
            out.PrintLine(ScratchText(pending).substr(8));
            ++pending;
            key = pendingKey();
        }
        out.PrintLine(text.substr(8));
    }
    // Prints what the second run still holds after the last date of the first; with an empty first
    // run that is the whole listing.
    for (; pending <= last; ++pending)
        out.PrintLine(ScratchText(pending).substr(8));
    core::CloseFile(kPostScratchFile);

    out.PrintLine("# 1" + std::string(250, '-'));
    // The 52 blanks match the width of the code, name and date columns, so the total stands under
    // the amounts.
    out.PrintLine(std::string(52, ' ') + core::FormatMoney(total, 12));
}

} // namespace ledger
