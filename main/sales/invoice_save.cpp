#include "invoice_save.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "core/customer_fields.h"
#include "core/dates.h"
#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "document_lines.h"
#include "document_totals.h"
#include "invoice_effects.h"
#include "invoice_fields.h"
#include "invoice_slots.h"
#include "platform/table/table.h"
#include "records/customer.h"
#include "records/invoice.h"
#include "records/invprod.h"
#include "records/job.h"
#include "records/layout.h"
#include "records/product.h"

namespace sales {
namespace {

using namespace invoice_slots;

constexpr const char* kCashCustomer = "$$$$$$";
constexpr const char* kNewNumber = "00000000";
constexpr size_t kHeaderWidth = 256;
constexpr int kEmailPosition = 177;
constexpr int kEmailWidth = 40;
constexpr int kRepCodePosition = 277;
constexpr int kHeadOfficePosition = 293;

using records::Mid;
using records::Put;
using core::Slot;

void SelectTag(int slot, int tagSlot) {
    table::d4tagSelect(Slot(slot), core::TagHandles[static_cast<size_t>(tagSlot)]);
}

long CurrentRecordNo(int slot) {
    return table::d4recNoLow(Slot(slot));
}

void Append(int slot, std::string record) {
    core::RecordBuffer = std::move(record);
    core::WriteRecord(slot, 0);
}

// The account customer of the customer entered, with the rep and branch codes of the header.
struct Account {
    std::string message; // empty when found
    std::string repCode = "   ";
    std::string branchCode = "      ";
};

Account FindAccount(const std::string& code) {
    Account a;
    if ((core::NumericValue(code) == 0 && code != kCashCustomer) || core::FindRecord(code, kCustomer) != 0) {
        a.message = "Customer Not Found!";
        return a;
    }
    core::MasterRecord = core::RecordBuffer;
    a.repCode = Mid(core::MasterRecord, kRepCodePosition, 3);
    const std::string headOffice = Mid(core::MasterRecord, kHeadOfficePosition, 6);
    if (core::NumericValue(headOffice) != 0) {
        a.branchCode = Mid(core::MasterRecord, 2, 6);
        if (core::FindRecord(headOffice, kCustomer) != 0)
            a.message = "Customer file references a non existent Head Office!";
        else
            core::MasterRecord = core::RecordBuffer;
    }
    return a;
}

char KindFlag(const InvoiceEntry& e) {
    return e.consignment ? '1' : e.proforma ? '2' : '0';
}

// The header of invoice `number` as the entry, its figures `f` and their totals `t` make it, over
// `base`: the stored header (what another desk wrote beyond the entry's fields stays) or blanks for
// a new one.
std::string BuildHeader(std::string base, const InvoiceEntry& e, const DocumentFigures& f,
                        const core::EditedDocumentTotals& t, const std::string& number, bool isNew,
                        const Account& account) {
    const auto& h = records::Invoice;
    auto money = [&](const char* field, double amount) { h.set(base, field, core::FormatMoney(amount, 8)); };
    base.resize(kHeaderWidth, ' ');
    h.set(base, "INVNUM", number);
    h.set(base, "CONVERTED", "0");
    h.set(base, "TRADE", f.priceLevel != 0 ? "1" : "0");
    h.set(base, "INVTYPE2", std::string(1, KindFlag(e)));
    h.set(base, "UNFINISHED", e.unfinished ? "1" : "0");
    h.set(base, "TAXCODE", std::to_string(e.taxIndex).substr(0, 1));
    h.set(base, "DATE", f.date);
    h.set(base, "CUSTCODE", Mid(core::MasterRecord, 2, 6));
    h.set(base, "BRANCHCODE", account.branchCode);
    h.set(base, "REPCODE", account.repCode);
    h.set(base, "REFERENCE", e.reference);
    SetInvoiceOrderNumber(base, e.orderNumber);
    h.set(base, "DEPT", e.department);
    money("DEPOSIT", core::NumericValue(e.deposit));
    h.set(base, "DISCOUNT", e.discount);
    money("COSTTOTAL", t.productCost);
    money("PRODTOTAL", t.products);
    money("SERVTOTAL", t.services);
    money("GST", t.gst);
    const bool job = !f.jobNumber.empty();
    h.set(base, "JOBNUM", job ? f.jobNumber : "");
    h.set(base, "JOBDISC", job ? f.jobCharges[3] : "");
    h.set(base, "JOBCOST", job ? core::FormatMoney(t.jobCost, 8) : "");
    h.set(base, "JOBTOTAL", job ? core::FormatMoney(t.jobPrice, 8) : "");
    SetInvoiceRepCommission(base, e.commission);
    if (isNew) Put(base, records::kInvoiceCreatedByPosition, core::PadRight(core::UserId, 2) + core::PadRight(core::Today, 8));
    if (e.unfinished) Put(base, records::kInvoiceUrgentPosition, e.urgent ? "1" : "0");
    Put(base, records::kInvoiceIdOrderPosition, e.idOrder ? "1" : "0");
    h.set(base, "EMAIL", e.email);
    h.set(base, "DISCBASE", core::FormatMoney(t.discountBase, 7));
    return base;
}

// The consigned product lines of invoice `number` as they are stored now, built as the editor
// builds a loaded line at `priceLevel`.
std::vector<std::string> StoredProductLines(const std::string& number, int priceLevel) {
    std::vector<std::string> lines;
    for (int rc = core::FindRecord(number, kInvprod); rc == table::r4success; rc = table::d4skip(Slot(kInvprod), 1)) {
        const std::string stored = core::GetRecord(kInvprod);
        if (records::Invprod.get(stored, "INVNUM") != number) break;
        const bool found = core::FindRecord(records::Invprod.get(stored, "PRODCODE"), kProduct) == 0;
        lines.push_back(LoadedInvoiceProductLine(stored, found, core::RecordBuffer, priceLevel));
    }
    return lines;
}

// What stays on the consignment invoice: each consigned line less what the new invoice took of
// its product (the first line of that code), dropped when less than 1 remains; amounts in
// proportion, the unit price kept.
std::vector<std::string> RemainingLines(const std::vector<std::string>& consigned,
                                        const std::vector<std::string>& taken) {
    std::vector<std::string> remaining;
    for (std::string line : consigned) {
        int takenQty = 0;
        for (const std::string& t : taken) {
            if (t.compare(0, 9, line, 0, 9) == 0) {
                takenQty = ProductLineQuantity(t);
                break;
            }
        }
        const int consignedQty = ProductLineQuantity(line);
        const int left = consignedQty - takenQty;
        if (left < 1) continue;
        const double share = static_cast<double>(left) / consignedQty;
        Put(line, 44, core::RightAlignNum(std::to_string(left), 4));
        Put(line, 71, core::FormatMoney(share * core::NumericValue(Mid(line, 71, 8)), 8));
        Put(line, 60, core::FormatMoney(share * core::NumericValue(Mid(line, 60, 8)), 8));
        remaining.push_back(line);
    }
    return remaining;
}

// What the checks read of the figures, the tables and the run state, the account customer
// (MasterRecord) found on the way.
InvoiceCheckFacts ReadCheckFacts(const InvoiceEntry& entry, const DocumentFigures& figures,
                                 Account& account) {
    InvoiceCheckFacts f;
    f.documentDate = figures.date;
    f.earliestOpenDate = core::EarliestOpenDate;
    f.userLevel = core::UserLevel;
    f.jobNumber = figures.jobNumber;
    if (core::NumericValue(entry.number) != 0 && core::FindRecord(entry.number, kInvoice) == 0)
        f.storedUnfinished = core::ParseInt(Mid(core::RecordBuffer, 13, 1)) == 1;
    account = FindAccount(entry.customerCode);
    f.accountFault = account.message;
    if (!f.jobNumber.empty() && !entry.unfinished)
        f.jobOnWorksheet = core::FindRecord(f.jobNumber, kJob) == 0 &&
                           !core::Trim(records::Job.get(core::RecordBuffer, "WKSHTNUM")).empty();
    return f;
}

// "Print as PDF": the account customer and its address for the e-mailed copy; with no address
// "No email Address!" is said and the box unticked.
void TakeEmailAddress(InvoiceEntry& entry, const DocumentFigures& figures, InvoiceSaveResult& result,
                      const core::Answers& answers) {
    result.emailCustomerRecord = core::MasterRecord;
    result.emailAddress = core::CustomerEmail(core::MasterRecord);
    result.emailAttachmentDate = figures.date;
    if (core::Trim(Mid(core::MasterRecord, kEmailPosition, kEmailWidth)).empty()) {
        answers.Tell("No email Address!");
        entry.printAsPdf = false;
    }
}

// The stored invoice of the number entered, after the credit-limit questions: a refusal when there
// is none. An unfinished one saved as finished on a later day takes today's date (into
// figures.date); a consignment one saved as a standard invoice asks what to do with it
// (`consignmentChoice` the answer), and converted under a new number it becomes the retained
// consignment invoice (its number in `retained`), `inUse` the new number.
std::string CheckStoredInvoice(const InvoiceEntry& entry, DocumentFigures& figures,
                               const core::Answers& answers, std::string& inUse, bool& redated,
                               int& consignmentChoice, std::string& retained) {
    if (core::NumericValue(inUse) == 0) return {};
    if (core::FindRecord(inUse, kInvoice) != 0)
        return "The Invoice number specified does NOT exist!\rLeave the Invoice number blank to create a new "
               "Invoice.";
    const std::string stored = core::RecordBuffer;
    if (core::ParseInt(Mid(stored, 13, 1)) == 1 && figures.date < core::Today && !entry.unfinished) {
        figures.date = core::Today;
        redated = true;
    } else if (core::ParseInt(Mid(stored, 12, 1)) == 1 && !entry.consignment && !entry.proforma &&
               !entry.unfinished) {
        consignmentChoice = answers.Choose(kConsignmentAction);
        if (consignmentChoice == 2) {
            retained = inUse;
            inUse = kNewNumber;
        }
    }
    return {};
}

// The checks under the update lock, against what other desks saved meanwhile: the job's costing
// (a frame formula found incomplete is said with the lock let go, then checked again; the costing
// also gathers what the job's materials take from stock into `jobStock`), and the job not taken
// from an invoice another desk put it on. The account customer is read afresh on the way: the
// balance and consignment amount the effects rewrite. A refusal, or empty.
std::string CheckUnderLock(const InvoiceEntry& entry, const DocumentFigures& figures,
                           const core::Answers& answers, const std::string& inUse, core::UpdateLockHold& lock,
                           JobStockTakes& jobStock) {
    const std::string& jobNumber = figures.jobNumber;
    auto storedHeader = [&] {
        return core::NumericValue(inUse) != 0 && core::FindRecord(inUse, kInvoice) == 0 ? core::RecordBuffer
                                                                                       : std::string();
    };
    if (!entry.unfinished) {
        if (const std::string formulaFault = JobCostingFault(storedHeader(), jobNumber, &jobStock);
            !formulaFault.empty()) {
            lock.Release();
            answers.Tell(formulaFault);
            lock.Take();
            if (JobCostingFault(storedHeader(), jobNumber, &jobStock) != formulaFault)
                return "Frame Formulas have been changed!  Invoice not saved.";
        }
    }
    // A customer deleted at another desk since the checks takes no invoice: neither the one entered
    // nor the account it stands under.
    if (core::FindRecord(entry.customerCode, kCustomer) != 0) return "Customer Not Found!";
    if (core::FindRecord(Mid(core::MasterRecord, 2, 6), kCustomer) != 0) return "Customer Not Found!";
    core::MasterRecord = core::RecordBuffer;
    if (!jobNumber.empty() && core::FindRecord(jobNumber, kJob) == 0) {
        const std::string onInvoice = records::Job.get(core::RecordBuffer, "INVOICENUM");
        if (!core::Trim(onInvoice).empty() && (core::NumericValue(inUse) == 0 || onInvoice != inUse))
            return "Job " + jobNumber + " is already on invoice " + onInvoice + "!";
    }
    return {};
}

// The version of the invoice a pass writes over.
struct StoredVersion {
    bool isNew = true;
    std::string base = std::string(kHeaderWidth, ' '); // the stored header, blanks for a new invoice
    long recordNo = 0;                                 // 0: appended
    std::string reversed;                              // the stored header whose effects were given back
};

// The stored invoice `inUse`, its effects given back and its lines gone, and the job it named
// freed when the save no longer has it (`jobNumber` the save's); or, for a new invoice, its number
// drawn into `inUse`.
StoredVersion ReverseStoredOrDrawNumber(std::string& inUse, const std::string& jobNumber) {
    StoredVersion v;
    v.isNew = core::NumericValue(inUse) == 0;
    if (v.isNew) {
        inUse = NextInvoiceNumber(kInvoice);
        return v;
    }
    if (core::FindRecord(inUse, kInvoice) != 0) return v;
    v.base = core::GetRecord(kInvoice);
    v.recordNo = CurrentRecordNo(kInvoice);
    v.reversed = v.base;
    ReverseExistInv(v.reversed);
    const std::string storedJob = core::TrimRight(records::Invoice.get(v.reversed, "JOBNUM"));
    if (!storedJob.empty() && storedJob != jobNumber && core::FindRecord(storedJob, kJob) == 0 &&
        records::Job.get(core::RecordBuffer, "INVOICENUM") == inUse) {
        records::Job.set(core::RecordBuffer, "INVOICENUM", "");
        core::WriteRecord(kJob, CurrentRecordNo(kJob));
    }
    return v;
}

// The job of the invoice names it, and a finished invoice takes the job's stock; with no job the
// task totals are nought.
void LinkJob(const std::string& inUse, bool finished, const std::string& reversed,
             const JobStockTakes* jobStock, DocumentFigures& figures) {
    if (core::FindRecord(figures.jobNumber, kJob) != 0) {
        for (int i = 1; i <= 6; ++i)
            figures.jobTaskTotals[static_cast<size_t>(i)] = 0;
        return;
    }
    records::Job.set(core::RecordBuffer, "INVOICENUM", inUse);
    core::WriteRecord(kJob, CurrentRecordNo(kJob));
    if (finished) TakeJobStock(reversed, figures.jobNumber, jobStock);
}

// The invoice of figures `f` and totals `t` has nothing left on it: no line, no charge, no job.
bool Emptied(const DocumentFigures& f, const core::EditedDocumentTotals& t) {
    return f.productLines.empty() && t.nett == 0 && f.serviceLines.empty() && f.jobNumber.empty();
}

// The header and the lines of invoice `inUse` written; each product line of an unfinished or
// proforma invoice raises its product's counter.
void WriteInvoice(const InvoiceEntry& entry, const DocumentFigures& figures, const std::string& inUse,
                  const std::string& header, long recordNo) {
    core::RecordBuffer = header;
    core::WriteRecord(kInvoice, recordNo);
    const bool commits = entry.unfinished || KindFlag(entry) == '2';
    for (const std::string& line : figures.productLines) {
        Append(kInvprod, StoredProductLine(inUse, line));
        if (commits) CommitProductLine(line, entry.unfinished);
    }
    for (const std::string& line : figures.serviceLines)
        Append(kInvserv, StoredServiceLine(inUse, line));
    for (const auto& [text, flag] : {std::pair{&entry.deliveryInstruction, "0"}, std::pair{&entry.comment, "1"}})
        if (!core::Trim(*text).empty()) Append(kInvdeliv, " " + inUse + flag + core::PadRight(*text, 110));
}

InvoiceKind KindOf(const InvoiceEntry& e) {
    return e.consignment ? InvoiceKind::Consignment : e.proforma ? InvoiceKind::Proforma : InvoiceKind::Standard;
}

// The second pass of a conversion under a new number: the entry becomes the retained consignment
// invoice with what the new invoice did not take of it, and nothing else of the new one.
void KeepRemainderOnConsignment(InvoiceEntry& entry, DocumentFigures& figures, std::string& inUse,
                                int& consignmentChoice, const std::string& retained) {
    entry.consignment = true;
    inUse = retained;
    consignmentChoice = 0;
    figures.productLines =
        RemainingLines(StoredProductLines(inUse, figures.priceLevel), figures.productLines);
    figures.serviceLines.clear();
    figures.jobNumber.clear();
    entry.deposit = core::FormatMoney(0, 8);
    if (entry.discount.find('%') == std::string::npos) entry.discount.clear();
}

} // namespace

std::string LoadedInvoiceProductLine(std::string_view stored, bool productFound, std::string_view product,
                                     int priceLevel) {
    const double quantity = StoredLineQuantity(stored);
    const double price = core::NumericValue(records::Invprod.get(stored, "PRICE"));
    const std::string description =
        productFound ? records::Product.get(product, "DESCRIPTIN") : std::string("DELETED PRODUCT!! Do NOT Save!  ");
    const double unitCost = productFound ? core::NumericValue(records::Product.get(product, "UNITCOST")) : 0.0;
    return records::Invprod.get(stored, "PRODCODE") + " " + core::PadRight(description, 32) + " " +
           Mid(stored, 19, 6) + core::FormatMoney(price, 9) + core::FormatMoney(quantity * price, 9) + " " +
           (priceLevel != 0 ? "T" : "W") + core::FormatMoney(unitCost * quantity, 9);
}

std::string InvoiceRefusal(const InvoiceEntry& e, const InvoiceCheckFacts& f) {
    const bool consignmentOrProforma = e.consignment || e.proforma;
    if (consignmentOrProforma && !f.jobNumber.empty()) return "No Job for Consignment/Proforma Invoices!";
    if (consignmentOrProforma && core::NumericValue(e.deposit) != 0)
        return "No Deposit for Consignment/Proforma Invoices!";
    if (!f.jobNumber.empty() && !e.unfinished && !f.jobOnWorksheet)
        return "Job must be on a Worksheet before saving as a finished invoice!";
    if (!f.accountFault.empty()) return f.accountFault;
    if (f.userLevel > 3) return "You have No Access to this function!";
    if (!f.storedUnfinished && f.documentDate < f.earliestOpenDate) return "Closed Period!";
    if (f.documentDate.empty()) return "You must specify a Valid Date!";
    return {};
}

InvoiceSaveResult SaveInvoice(InvoiceEntry& entry, const DocumentFigures& figures,
                              const core::Answers& answers) {
    InvoiceSaveResult result;
    std::string& message = result.message;
    // What the save writes: the figures given, then as the steps below change them.
    DocumentFigures f = figures;
    result.date = f.date;

    // Every check and question before the update lock.
    SelectTag(kCustomer, kCustomer);
    Account account;
    const InvoiceCheckFacts facts = ReadCheckFacts(entry, f, account);
    if (entry.printAsPdf) TakeEmailAddress(entry, f, result, answers);
    message = InvoiceRefusal(entry, facts);
    if (std::string cancelled = CheckCreditLimit(entry, f, answers); !cancelled.empty()) {
        result.outcome = InvoiceSaveResult::Cancelled;
        message = std::move(cancelled);
        return result;
    }
    int consignmentChoice = 0;
    // The consignment invoice that keeps what remains of it when it is converted under a new number.
    std::string retained;
    std::string inUse = entry.number;
    if (message.empty())
        message = CheckStoredInvoice(entry, f, answers, inUse, result.redated, consignmentChoice, retained);
    if (!message.empty()) return result;
    // A stored invoice finished on a later day is re-dated: its e-mailed copy is named by that date.
    result.date = result.emailAttachmentDate = f.date;

    core::UpdateLockHold lock;
    JobStockTakes jobStock;
    message = CheckUnderLock(entry, f, answers, inUse, lock, jobStock);
    if (!message.empty()) return result;

    for (int pass = 1;; ++pass) {
        const StoredVersion stored = ReverseStoredOrDrawNumber(inUse, f.jobNumber);
        // The retained consignment invoice of a later pass has no job of its own.
        LinkJob(inUse, !entry.unfinished, stored.reversed, pass == 1 ? &jobStock : nullptr, f);
        const core::EditedDocumentTotals totals =
            DocumentTotals(f, entry.taxIndex, entry.deposit, entry.discount);
        if (Emptied(f, totals) && core::FindRecord(inUse, kInvoice) == 0) {
            core::DeleteRecord(kInvoice);
            entry.loadedJobNumber.clear();
            result.outcome = InvoiceSaveResult::Deleted;
            message = "Invoice deleted!";
            return result;
        }
        const std::string header = BuildHeader(stored.base, entry, f, totals, inUse, stored.isNew, account);
        WriteInvoice(entry, f, inUse, header, stored.recordNo);
        if (pass == 1) result.header = header;
        if (!entry.unfinished) ApplyFinishedInvoice(KindOf(entry), header, f);
        if (consignmentChoice != 2) {
            entry.loadedJobNumber.clear();
            result.outcome = InvoiceSaveResult::Saved;
            message = "Invoice saved!";
            return result;
        }
        KeepRemainderOnConsignment(entry, f, inUse, consignmentChoice, retained);
    }
}

} // namespace sales
