#include "quote_save.h"

#include <algorithm>

#include "commitments.h"
#include "core/customer_fields.h"
#include "core/document_counters.h"
#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "document_lines.h"
#include "document_totals.h"
#include "main/jobs/job_records.h"
#include "platform/table/table.h"
#include "quote_slots.h"
#include "records/customer.h"
#include "records/invoice.h"
#include "records/job.h"
#include "records/layout.h"
#include "records/quote.h"
#include "records/task.h"

namespace sales {
namespace {

using namespace quote_slots;

constexpr int kQuoteCounter = 8;
constexpr const char* kNoAccess = "You have No Access to this function!";
constexpr const char* kConverted = "Quote has been Converted to an Invoice!";
constexpr const char* kNotStored =
    "The Quote number specified does NOT exist!\rLeave the Quote number blank to create a new quote.";
constexpr const char* kChanged =
    "This quote was changed at another desk since it was loaded!  Nothing was saved."
    "  Load the quote again and make your changes.";

using core::Slot;
using records::Mid;
using records::Put;

bool IsNewQuote(const QuoteEntry& entry) {
    return core::NumericValue(entry.number) == 0;
}

// A money field of 8 places holds -9999.99 to 99999.99.
bool FitsEightPlaces(double amount) {
    return amount >= -9999.99 && amount <= 99999.99;
}

// The job's totals (1), (2), (4) and (3) from its tasks, over `t`.
void TotalTasks(const std::vector<std::string>& tasks, std::array<double, 7>& t) {
    t[1] = t[2] = t[3] = t[4] = 0;
    for (const std::string& task : tasks) {
        const int quantity = core::ParseInt(Mid(task, 57, 4));
        t[1] += quantity * core::FieldVal8(task, 62);
        t[2] += quantity * core::FieldVal8(task, 70);
        t[4] += quantity * core::FieldVal8(task, 78);
    }
    t[3] = t[4] + t[2];
}

bool HasJob(const QuoteEntry& entry, const DocumentFigures& figures) {
    return entry.listedTasks > 0 || core::NumericValue(figures.jobNumber) > 0;
}

// The job record and every task of the number.
void DeleteJobAndTasks(const std::string& jobNumber) {
    if (jobs::FindJob(jobNumber, kJob) == 0) core::DeleteRecord(kJob);
    SelectTag(kTask, kTask);
    while (core::FindRecord(jobNumber, kTask) == 0)
        core::DeleteRecord(kTask);
}

void WriteJobAndTasks(const QuoteEntry& entry, const QuoteSave& save) {
    const DocumentFigures& f = save.figures;
    jobs::JobHeader job;
    job.jobNumber = save.jobNumber;
    job.jobType = records::kQuoteJob;
    job.taxCode = static_cast<char>('0' + entry.taxCode);
    job.date = f.jobCharges[1];
    job.dueDate = f.jobCharges[2];
    // The job belongs to the customer chosen on the screen, a branch rather than its head office.
    job.customerCode =
        save.branchCode.empty() ? records::Customer.get(save.customerRecord, "CODE") : save.branchCode;
    job.trade = f.priceLevel != 0 ? '1' : '0';
    job.discount = f.jobCharges[3];
    job.totalCost = f.jobTaskTotals[1];
    job.totalEx = f.jobTaskTotals[2];
    job.totalGst = f.jobTaskTotals[4];
    jobs::WriteJob(job, kJob);
    for (size_t i = 0; i < f.tasks.size(); ++i) {
        std::string task = f.tasks[i];
        std::replace(task.begin(), task.end(), '\0', ' ');
        records::Task.set(task, "JOBNUM", save.jobNumber);
        records::Task.set(task, "TASKNUM", core::ToHex2(std::to_string(i + 1)));
        core::RecordBuffer = task;
        core::WriteRecord(kTask, 0);
    }
}

std::string DrawQuoteNumber() {
    std::string number;
    do {
        number = core::NextNumber(kQuoteCounter, 1);
    } while (!number.empty() && core::FindRecord(number, kQuote) == 0);
    return number;
}

// Every record of the number on the slot's INVNUM tag, in tag order.
void CollectLines(int slot, const std::string& number, std::vector<std::string>& into) {
    table::Data4* t = Slot(slot);
    table::d4tagSelect(t, core::TagHandles[static_cast<size_t>(slot)]);
    for (int rc = table::d4seek(t, number); rc == table::r4success; rc = table::d4skip(t, 1)) {
        const std::string record = core::GetRecord(slot);
        if (Mid(record, 2, 8) != number) break;
        into.push_back(record);
    }
}

// The job is stored and on an invoice.
bool JobInvoiced(const std::string& jobNumber) {
    return jobs::FindJob(jobNumber, kJob) == 0 &&
           !core::Trim(records::Job.get(core::RecordBuffer, "INVOICENUM")).empty();
}

// What the checks read of the tables and the run state; the customer's account (MasterRecord,
// the head office when it has one) and its codes go into `save` on the way.
QuoteCheckFacts ReadCheckFacts(const QuoteEntry& entry, const DocumentFigures& figures, QuoteSave& save) {
    QuoteCheckFacts f;
    f.documentDate = figures.date;
    f.userLevel = core::UserLevel;
    const bool present =
        core::NumericValue(entry.customerCode) != 0 || entry.customerCode == records::kCashCustomerCode;
    core::MasterRecord.clear();
    if (!present || core::FindRecord(entry.customerCode, kCustomer) != 0) {
        f.accountFault = "Customer Not Found!";
    } else {
        core::MasterRecord = core::RecordBuffer;
        save.repCode = records::Customer.get(core::MasterRecord, "REPCODE");
        const std::string headOffice = records::Customer.get(core::MasterRecord, "HEADOFFICE");
        if (core::NumericValue(headOffice) != 0) {
            save.branchCode = records::Customer.get(core::MasterRecord, "CODE");
            if (core::FindRecord(headOffice, kCustomer) != 0)
                f.accountFault = "Customer file references a non existent Head Office!";
            else
                core::MasterRecord = core::RecordBuffer;
        }
    }
    save.customerRecord = core::MasterRecord;
    f.stored = IsNewQuote(entry) || core::FindRecord(entry.number, kQuote) == 0;
    return f;
}

// Amounts that the header's money fields cannot hold are refused before anything is written: the
// totals the update will store (under the quote's own tax code, with its job as decided), and its
// job's.
std::string AmountRefusal(const QuoteEntry& entry, const QuoteSave& save) {
    const core::EditedDocumentTotals& t = save.totals;
    const auto& job = save.figures.jobTaskTotals;
    for (double amount : {core::NumericValue(entry.deposit), t.productCost, t.products, t.services, t.gst,
                          job[1], job[2], job[4]})
        if (!FitsEightPlaces(amount)) return "Amount too large!";
    return {};
}

// What the update does with the quote's job, decided before its amounts are checked so that they
// are the amounts stored: a new job, the stored one replaced, or deleted when its tasks are gone;
// its number and task totals go into save.figures (no job at all once it is deleted). A refusal of
// the job, or empty.
std::string PlanJob(const QuoteEntry& entry, QuoteSave& save) {
    DocumentFigures& f = save.figures;
    if (!HasJob(entry, f)) return {};
    std::string message;
    save.jobNumber = f.jobNumber = f.jobCharges[0];
    TotalTasks(f.tasks, f.jobTaskTotals);
    const bool stored = core::NumericValue(save.jobNumber) != 0;
    save.job = stored ? QuoteSave::Job::Replace : QuoteSave::Job::New;
    if (f.tasks.empty()) {
        if (!stored || jobs::FindJob(save.jobNumber, kJob) != 0)
            message = "No Tasks entered!";
        else
            save.job = QuoteSave::Job::Delete;
    }
    if (f.jobCharges[1] == std::string(8, ' ') || f.jobCharges[2] == std::string(8, ' ') ||
        f.jobCharges[1].empty() || f.jobCharges[2].empty())
        message = "Date(s) missing for Job!";
    // The quote no longer names the job it deletes.
    if (save.job == QuoteSave::Job::Delete) {
        f.jobNumber.clear();
        f.jobCharges = {};
        f.jobTaskTotals = {};
    }
    if (message.empty() && stored && JobInvoiced(save.jobNumber))
        message = "Job " + save.jobNumber + " is complete.  It can not be modified!";
    return message;
}

// Under the update lock, against what other desks saved since the quote was loaded: the stored
// quote gone, converted or changed; a job the update replaces or deletes invoiced since the
// question was asked. A refusal, or empty.
std::string CheckUnderLock(const QuoteEntry& entry, const QuoteSave& save) {
    if (!IsNewQuote(entry)) {
        const std::vector<std::string> stored = StoredQuoteLines(entry.number);
        if (stored.empty()) return kNotStored;
        if (records::Quote.get(stored[0], "CONVERTED") == "1") return kConverted;
        if (stored[0] != entry.loadedHeader ||
            !std::equal(stored.begin() + 1, stored.end(), entry.loadedLines.begin(), entry.loadedLines.end()))
            return kChanged;
    }
    if ((save.job == QuoteSave::Job::Replace || save.job == QuoteSave::Job::Delete) &&
        JobInvoiced(save.jobNumber))
        return "Job " + save.jobNumber + " is complete.  It can not be modified!";
    return {};
}

// The job as the checks decided: a new one drawn and written, the stored one replaced, or deleted.
void StoreJob(const QuoteEntry& entry, QuoteSave& save) {
    switch (save.job) {
    case QuoteSave::Job::None:
        break;
    case QuoteSave::Job::New:
        save.jobNumber = save.figures.jobNumber = jobs::DrawJobNumber(kJob);
        WriteJobAndTasks(entry, save);
        break;
    case QuoteSave::Job::Replace:
        DeleteJobAndTasks(save.jobNumber);
        WriteJobAndTasks(entry, save);
        break;
    case QuoteSave::Job::Delete:
        DeleteJobAndTasks(save.jobNumber);
        break;
    }
}

// The version of the quote the update writes over.
struct StoredQuote {
    std::string header = records::Quote.blankRecord(); // the stored header, blanks for a new quote
    long recordNo = 0;                                  // 0: appended
    int kind = 0;                                       // the stored INVTYPE2
    std::vector<std::string> converted;                 // its converted product lines, kept as they are
};

// The stored quote of the number entered, or for a new quote its number drawn (save.number).
StoredQuote TakeStoredQuote(const QuoteEntry& entry, QuoteSave& save) {
    StoredQuote v;
    if (IsNewQuote(entry)) {
        save.number = DrawQuoteNumber();
        return v;
    }
    save.number = entry.number;
    core::FindRecord(entry.number, kQuote);
    v.header = core::RecordBuffer;
    v.recordNo = table::d4recNoLow(Slot(kQuote));
    v.kind = core::ParseInt(records::Quote.get(v.header, "INVTYPE2"));
    table::Data4* lines = Slot(kQprod);
    for (int rc = table::d4seek(lines, entry.number); rc == table::r4success; rc = table::d4skip(lines, 1)) {
        const std::string record = core::GetRecord(kQprod);
        if (records::Qprod.get(record, "INVNUM") != entry.number) break;
        if (records::Qprod.get(record, "LINEFLAG") == "X") v.converted.push_back(record);
    }
    return v;
}

// The header of the quote as the entry and the save's figures and totals make it, over `header`:
// the stored header (what is kept beyond the entry's fields stays) or blanks for a new one.
std::string BuildQuoteHeader(std::string header, const QuoteEntry& entry, const QuoteSave& save, char kind,
                             bool allConverted, bool isNew) {
    const records::Layout& q = records::Quote;
    const DocumentFigures& f = save.figures;
    const core::EditedDocumentTotals& t = save.totals;
    q.set(header, "INVNUM", save.number);
    q.set(header, "CONVERTED", allConverted ? "1" : "0");
    q.set(header, "UNFINISHED", allConverted ? "1" : "0");
    q.set(header, "TRADE", f.priceLevel != 0 ? "1" : "0");
    q.set(header, "INVTYPE2", std::string(1, kind));
    q.set(header, "TAXCODE", std::to_string(entry.taxCode));
    q.set(header, "DATE", f.date);
    q.set(header, "CUSTCODE", records::Customer.get(save.customerRecord, "CODE"));
    q.set(header, "BRANCHCODE", save.branchCode);
    q.set(header, "REPCODE", save.repCode);
    q.set(header, "REFERENCE", core::PadRight(entry.reference, 30));
    const std::string order = core::PadRight(entry.orderNumber, 13);
    q.set(header, "ORDERNUM", order.substr(0, 10));
    q.set(header, "DEPT", core::PadRight(entry.department, 6));
    q.set(header, "DEPOSIT", core::FormatMoney(core::NumericValue(entry.deposit), 8));
    q.set(header, "DISCOUNT", core::PadRight(entry.discount, 8));
    q.set(header, "COSTTOTAL", core::FormatMoney(t.productCost, 8));
    q.set(header, "PRODTOTAL", core::FormatMoney(t.products, 8));
    q.set(header, "SERVTOTAL", core::FormatMoney(t.services, 8));
    q.set(header, "GST", core::FormatMoney(t.gst, 8));
    q.set(header, "JOBNUM", core::PadRight(f.jobNumber, 8));
    q.set(header, "JOBDISC", core::PadRight(f.jobCharges[3], 8));
    q.set(header, "JOBCOST", core::FormatMoney(f.jobTaskTotals[1], 8));
    q.set(header, "JOBTOTAL", core::FormatMoney(f.jobTaskTotals[2], 8));
    if (isNew || entry.webQuoteFlag == 1)
        Put(header, records::kInvoiceCreatedByPosition, core::PadRight(core::UserId, 2) + core::Today);
    Put(header, records::kInvoiceUrgentPosition, entry.urgent ? "1" : "0");
    Put(header, records::kInvoiceIdOrderPosition, entry.idOrder ? "1" : "0");
    Put(header, records::kInvoiceOrderTailPosition, order.substr(10, 3));
    q.set(header, "EMAIL", core::PadRight(entry.email, 44));
    q.set(header, "DISCBASE", core::FormatMoney(t.discountBase, 7));
    return header;
}

// The lines on the screen written under the quote's number, each product line committing its
// quantity to the counter of the quote's kind; the converted lines of the stored quote written back
// as they were; the delivery instruction and the comment.
void WriteQuoteLines(const QuoteEntry& entry, const DocumentFigures& figures, const std::string& number,
                     char kind, const std::vector<std::string>& converted) {
    const int commitment = records::QuoteCommitmentPosition(kind);
    for (const std::string& line : figures.productLines) {
        core::RecordBuffer = StoredProductLine(number, line);
        core::WriteRecord(kQprod, 0);
        if (commitment != 0)
            AdjustCommitment(ProductLineCode(line), commitment, core::NumericValue(Mid(line, 44, 4)), false);
    }
    for (const std::string& record : converted) {
        core::RecordBuffer = record;
        core::WriteRecord(kQprod, 0);
    }
    for (const std::string& line : figures.serviceLines) {
        core::RecordBuffer = StoredServiceLine(number, line);
        core::WriteRecord(kQserv, 0);
    }
    for (const auto& [flag, text] : {std::pair{"0", &entry.deliveryInstruction}, std::pair{"1", &entry.comment}}) {
        if (core::Trim(*text).empty()) continue;
        core::RecordBuffer = " " + number + flag + core::PadRight(*text, 110);
        core::WriteRecord(kQdeliv, 0);
    }
}

} // namespace

std::vector<std::string> StoredQuoteLines(const std::string& number) {
    std::vector<std::string> stored;
    if (core::FindRecord(number, kQuote) != 0) return stored;
    stored.push_back(core::RecordBuffer);
    for (int slot : {kQprod, kQserv, kQdeliv})
        CollectLines(slot, number, stored);
    return stored;
}

std::string QuoteRefusal(const QuoteEntry& entry, const QuoteCheckFacts& f) {
    if (!f.accountFault.empty()) return f.accountFault;
    if (entry.unpaidProforma + entry.awaitingOrder + entry.trueQuote > 1) return "You can select one type only!!";
    if (f.userLevel > 3) return kNoAccess;
    if (f.documentDate.empty()) return "You must specify a Valid Date!";
    if (!f.stored) return kNotStored;
    return {};
}

QuoteSave CheckQuoteSave(QuoteEntry& entry, const DocumentFigures& figures, const core::Answers& answers) {
    QuoteSave save;
    save.figures = figures;
    save.jobNumber = figures.jobNumber;
    const QuoteCheckFacts facts = ReadCheckFacts(entry, figures, save);
    if (entry.printAsPdf && core::CustomerEmail(save.customerRecord).empty()) {
        answers.Tell("No email Address!");
        entry.printAsPdf = false;
    }
    save.message = QuoteRefusal(entry, facts);
    if (!save.message.empty()) return save;
    const std::string jobRefusal = PlanJob(entry, save);
    save.totals = QuoteTotals(entry, save.figures);
    save.message = AmountRefusal(entry, save);
    if (save.message.empty()) save.message = jobRefusal;
    if (save.message.empty() && (save.job == QuoteSave::Job::Replace || save.job == QuoteSave::Job::Delete))
        save.declined = !answers.Yes(std::string("About to ") +
                                     (save.job == QuoteSave::Job::Delete ? "delete" : "replace") +
                                     " existing Job Details!  Proceed?");
    return save;
}

core::EditedDocumentTotals QuoteTotals(const QuoteEntry& entry, const DocumentFigures& figures) {
    return DocumentTotals(figures, entry.taxCode, entry.deposit, entry.discount);
}

void StoreQuote(const QuoteEntry& entry, QuoteSave& save) {
    core::LockUpdates();
    save.message = CheckUnderLock(entry, save);
    if (!save.message.empty()) {
        core::CloseFile(core::kUpdateLockFile);
        return;
    }
    StoreJob(entry, save);
    const bool isNew = IsNewQuote(entry);
    const StoredQuote stored = TakeStoredQuote(entry, save);
    const char kind =
        records::QuoteKindFromTicks({entry.unpaidProforma, entry.awaitingOrder, entry.trueQuote});
    const bool allConverted = save.figures.productLines.empty() && save.figures.serviceLines.empty() &&
                              entry.listedTasks == 0 && !stored.converted.empty();
    const std::string header = BuildQuoteHeader(stored.header, entry, save, kind, allConverted, isNew);
    core::RecordBuffer = header;
    core::WriteRecord(kQuote, stored.recordNo);
    save.header = core::PadRight(header, records::Quote.recordWidth());
    if (!isNew) DeleteOrig(save.number, stored.kind);
    WriteQuoteLines(entry, save.figures, save.number, kind, stored.converted);
    core::CloseFile(core::kUpdateLockFile);
}

void DeleteOrig(const std::string& number, int storedKind) {
    const int commitment = storedKind >= 0 && storedKind < 4
                               ? records::QuoteCommitmentPosition(static_cast<char>('0' + storedKind))
                               : 0;
    for (int slot : {kQprod, kQserv, kQdeliv}) {
        table::d4tagSelect(Slot(slot), core::TagHandles[static_cast<size_t>(slot)]);
        while (core::FindRecord(number, slot) == 0) {
            const std::string record = core::RecordBuffer;
            const long recordNo = table::d4recNoLow(Slot(slot));
            if (slot == kQprod && commitment != 0 && records::Qprod.get(record, "LINEFLAG") != "X") {
                AdjustCommitment(records::Qprod.get(record, "PRODCODE"), commitment,
                                 -StoredLineQuantity(record), true);
                core::DeleteRecord(slot, recordNo);
            } else {
                core::DeleteRecord(slot);
            }
        }
    }
}

QuoteDelete CheckQuoteDelete(const std::string& number, const core::Answers& answers) {
    QuoteDelete del;
    if (core::NumericValue(number) == 0)
        del.message = "No Quote to delete!";
    else if (core::FindRecord(number, kQuote) != 0)
        del.message = "Quote does not exist!";
    if (core::UserLevel > 3) del.message = kNoAccess;
    if (!del.message.empty()) return del;
    del.jobNumber = records::Quote.get(core::RecordBuffer, "JOBNUM");
    if (core::NumericValue(del.jobNumber) != 0)
        del.deleteJob = answers.Yes("Delete Job " + del.jobNumber + " attached to this quote?");
    return del;
}

void DeleteQuote(const std::string& number, QuoteDelete& del) {
    core::LockUpdates();
    if (core::FindRecord(number, kQuote) != 0) {
        del.message = "Quote does not exist!";
        core::CloseFile(core::kUpdateLockFile);
        return;
    }
    const std::string header = core::RecordBuffer;
    const int storedKind = core::ParseInt(records::Quote.get(header, "INVTYPE2"));
    // Only the job the question named, and only while the stored quote still names it.
    if (del.deleteJob && core::NumericValue(del.jobNumber) != 0 &&
        records::Quote.get(header, "JOBNUM") == del.jobNumber)
        DeleteJobAndTasks(del.jobNumber);
    DeleteOrig(number, storedKind);
    if (core::FindRecord(number, kQuote) == 0) core::DeleteRecord(kQuote);
    core::CloseFile(core::kUpdateLockFile);
}

} // namespace sales
