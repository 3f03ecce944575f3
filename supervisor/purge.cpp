#include "purge.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "core/dates.h"
#include "core/document_counters.h"
#include "core/formats.h"
#include "core/maintenance/index_catalogue.h"
#include "core/numbered_files.h"
#include "core/run_failures.h"
#include "core/run_state.h"
#include "core/stored_invoice_totals.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "platform/table/table.h"
#include "records/adjust.h"
#include "records/customer.h"
#include "records/expense.h"
#include "records/invoice.h"
#include "records/job.h"
#include "records/quote.h"
#include "records/receipt.h"
#include "records/sinvoice.h"
#include "records/sorder.h"
#include "records/sordprod.h"
#include "records/sordserv.h"
#include "records/supplier.h"
#include "supervisor/ledger_carry.h"
#include "supervisor/ledger_moves.h"
#include "supervisor/ledger_rebuild.h"
#include "supervisor/transaction_tables.h"

namespace supervisor {
namespace {

constexpr const char* kCopyFolderPrefix = ".purge-";
constexpr double kSmallestBalance = 0.10;

// A table of a side: where it is opened, and what the run takes out of it and adds to it.
struct SideTable {
    const char* name;
    int slot;
    const char* tag;
    int tagSlot;
    bool rewritten;
    bool optional = false; // read only when the data folder has it
    std::set<long> drop;
    std::vector<std::string> append;
};

using Tables = std::vector<SideTable>;

SideTable* Find(Tables& tables, int slot) {
    for (auto& t : tables)
        if (t.slot == slot && core::Slot(slot)) return &t;
    return nullptr;
}

bool InPeriod(const std::string& date, const std::string& cutOff) {
    return date <= cutOff;
}

// Every record of the owner in the slot's tag (code first, then date) dated in the period: the scan
// stops at another owner or the first date after the period.
template <class Each>
void OwnerRecordsInPeriod(int slot, int codePosition, int datePosition, const std::string& code,
                          const std::string& cutOff, Each each) {
    table::Data4* d = core::Slot(slot);
    if (!d) return;
    for (int result = table::d4seek(d, code + " "); core::Positioned(result); result = table::d4skip(d, 1)) {
        const std::string r = core::GetRecord(slot);
        if (records::Mid(r, codePosition, 6) != code || !InPeriod(records::Mid(r, datePosition, 8), cutOff)) break;
        each(r, table::d4recNoLow(d));
    }
}

// The record numbers of the lines of the removed documents (or tasks of removed jobs): every line
// of the table's tag, whose key starts with the document number at position 2, that bears one of
// `numbers`. One walk along the tag, where a seek per document would cost a few calls each.
void DocumentLines(SideTable* lines, const std::set<std::string>& numbers) {
    if (!lines || numbers.empty()) return;
    table::Data4* d = core::Slot(lines->slot);
    for (int result = table::d4top(d); result == 0; result = table::d4skip(d, 1))
        if (numbers.count(records::Mid(core::GetRecord(lines->slot), 2, 8)) != 0)
            lines->drop.insert(table::d4recNoLow(d));
}

// The same walk handing every line of `read` to `each`, and marking those of `drop`.
template <class Each>
void DocumentLines(SideTable* lines, const std::set<std::string>& read, const std::set<std::string>& drop,
                   Each each) {
    if (!lines || read.empty()) return;
    table::Data4* d = core::Slot(lines->slot);
    for (int result = table::d4top(d); result == 0; result = table::d4skip(d, 1)) {
        const std::string line = core::GetRecord(lines->slot);
        const std::string number = records::Mid(line, 2, 8);
        if (read.count(number) == 0) continue;
        each(number, line);
        if (drop.count(number) != 0) lines->drop.insert(table::d4recNoLow(d));
    }
}

std::string CopyFolder() {
    return core::DataFolder + kCopyFolderPrefix + std::to_string(::getpid()) + "/";
}

// Copies a crashed run left behind.
void RemoveLeftCopies() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(core::DataFolder, ec))
        if (entry.path().filename().string().rfind(kCopyFolderPrefix, 0) == 0) std::filesystem::remove_all(entry.path(), ec);
}

bool DataFileExists(const char* name) {
    return TableInDataFolder(name);
}

// True when every table the side rewrites can be held against other desks' writing now.
bool NoOtherDeskHolds(const Tables& tables) {
    table::code4accessMode(core::CodeBaseHandle, 1);
    bool free = true;
    for (const auto& t : tables) {
        if (!t.rewritten || !DataFileExists(t.name)) continue;
        table::Data4* d = table::d4open(core::CodeBaseHandle, core::DataFolder + t.name);
        if (!d) {
            free = false;
            break;
        }
        table::d4close(d);
    }
    table::code4errorCode(core::CodeBaseHandle, 0);
    table::code4accessMode(core::CodeBaseHandle, 0);
    return free;
}

bool OpenSide(Tables& tables) {
    for (const auto& t : tables) {
        if (t.optional && !DataFileExists(t.name)) continue;
        table::code4accessMode(core::CodeBaseHandle, t.rewritten ? 1 : 0);
        core::OpenTable(t.name, t.slot, t.tag, t.tagSlot);
        table::code4accessMode(core::CodeBaseHandle, 0);
        if (!core::Slot(t.slot)) return false;
    }
    return true;
}

const core::CatalogueEntry* CatalogueEntryOf(std::string_view name) {
    for (const auto& e : core::IndexCatalogue(core::CatalogueVariant::Supervisor))
        if (core::UpperCase(e.tableName) == core::UpperCase(name)) return &e;
    return nullptr;
}

// Writes each rewritten table's copy with its index into the copy folder, then lets the copies
// take the tables' names. A copy that cannot be written removes them all and ends the program.
void WriteSide(Tables& tables) {
    const std::string folder = CopyFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::vector<std::string> names;
    for (auto& t : tables) {
        table::Data4* d = core::Slot(t.slot);
        if (!t.rewritten || !d) continue;
        // The copy bears the table's own file name, so that its index is made for it.
        const std::string name =
            std::filesystem::path(table::ResolveDataFile(core::DataFolder, std::string(t.name) + ".dbf")).stem().string();
        const std::vector<long> drop(t.drop.begin(), t.drop.end());
        bool written = table::d4writeCopy(d, folder + name, drop, t.append) == 0;
        if (written) {
            // The copy's index, made from the catalogue for the table under its own name.
            table::Code4* cb = table::code4initVB();
            table::code4safety(cb, 0);
            table::Data4* copy = table::d4open(cb, folder + name);
            const core::CatalogueEntry* entry = CatalogueEntryOf(name);
            written = copy && entry && table::i4create(copy, folder + name, core::TagInfos(*entry)) != nullptr;
            table::code4initUndo(cb);
        }
        if (!written) {
            std::filesystem::remove_all(folder, ec);
            core::CloseFile(core::kUpdateLockFile);
            core::EndAfterFailure("Could Not Write to " + std::string(t.name));
            return;
        }
        names.push_back(name);
    }
    core::CloseAllTables();
    for (const auto& name : names)
        table::MoveTableInto(folder, name, core::DataFolder);
    std::filesystem::remove_all(folder, ec);
}

std::string BalanceForwardDetails(const std::string& cutOff) {
    return core::PadRight("Balance at " + core::DateToDisplay(cutOff), 32);
}

// Moves of a removed record into the carry, in the month of its date; a balance-forward record the
// run writes is taken back out (`sign` -1), as the rebuild counts it among what stays.
LedgerMove IntoCarry(LedgerCarry& carry, const std::string& date, double sign = 1) {
    return
        [&carry, date, sign](std::string_view code, double amount) { carry.Add(code, date, sign * amount); };
}

// Customer side: table slots as the housekeeping screen opens them, and the quotes read for the
// jobs they name.
enum CustomerSlots {
    kCustomer = 1,
    kProduct = 2,
    kAdjust = 3,
    kInvoice = 4,
    kReceipt = 5,
    kInvprod = 6,
    kInvserv = 7,
    kInvdeliv = 8,
    kQuote = 9,
    kJob = 10,
    kTask = 11,
    kProdmore = 12
};
constexpr int kInvoiceCodeTag = 4;
constexpr int kQuoteJobTag = 9;
constexpr int kInvoiceJobTag = 13;
constexpr int kInvoiceNumberTag = 14;

Tables CustomerTables() {
    // In the order the screen opens them.
    return {{"customer", kCustomer, "CODE", 1, false},  {"product", kProduct, "CODE", 10, false},
            {"Prodmore", kProdmore, "CODE", 12, false}, {"Invoice", kInvoice, "CODE", 4, true},
            {"invprod", kInvprod, "INVNUM", 6, true},   {"invserv", kInvserv, "INVNUM", 7, true},
            {"invdeliv", kInvdeliv, "INVNUM", 8, true}, {"Job", kJob, "CUST", 10, true},
            {"Task", kTask, "JOBNUM", 11, true},        {"receipt", kReceipt, "CODE", 5, true},
            {"adjust", kAdjust, "CODE", 3, true},       {"Quote", kQuote, "JOBNUM", kQuoteJobTag, false}};
}

// A job of the period that is done with: worked and invoiced, or a quote job. Whether a document
// that stays still names it is known only once every customer is read.
struct DoneJob {
    long recordNo;
    std::string number, invoice;
};

// What the customer side removes beyond each customer's own records: the lines of its invoices and
// the tasks of its jobs, found once every customer is read.
struct RemovedDocuments {
    std::set<std::string> invoices, jobs;
    std::vector<DoneJob> doneJobs;
    LedgerCarry carry; // what the removed records made of the ledger
};

// An invoice that is work in progress, not history, whatever its date: unfinished, a proforma not
// yet paid, or goods still out on consignment. It stays with its lines, its job and what it commits
// of its products, and carries nothing into the balance forward (it counts in no balance).
bool StillInUse(const std::string& invoice) {
    const auto& i = records::Invoice;
    return i.get(invoice, "UNFINISHED") == "1" || i.get(invoice, "INVTYPE2") == "1" ||
           i.get(invoice, "INVTYPE2") == "2";
}

// The balance the customer's records in the period leave: adjustments, standard finished invoices
// (total with GST), less receipts. Each record read that the run removes is marked as it is read,
// and a removed invoice's number kept for its lines.
double GetBrFwd(Tables& tables, const std::string& code, const std::string& cutOff,
                RemovedDocuments& removed) {
    const auto& a = records::Adjust;
    const auto& i = records::Invoice;
    const auto& r = records::Receipt;
    double amount = 0;
    SideTable* adjust = Find(tables, kAdjust);
    OwnerRecordsInPeriod(kAdjust, a.field("CUSTCODE").position, a.field("DATE").position, code, cutOff,
                         [&](const std::string& rec, long n) {
                             amount += core::FieldVal10(rec, a.field("TOTAL").position);
                             adjust->drop.insert(n);
                             CustomerAdjustmentMoves(rec, IntoCarry(removed.carry, a.get(rec, "DATE")));
                         });
    SideTable* invoices = Find(tables, kInvoice);
    OwnerRecordsInPeriod(kInvoice, i.field("CUSTCODE").position, i.field("DATE").position, code, cutOff,
                         [&](const std::string& rec, long n) {
                             if (StillInUse(rec)) return;
                             invoices->drop.insert(n);
                             removed.invoices.insert(i.get(rec, "INVNUM"));
                             SalesInvoiceMoves(rec, IntoCarry(removed.carry, i.get(rec, "DATE")));
                             if (i.get(rec, "INVTYPE2") != "0") return;
                             const auto totals = core::StoredInvoiceTotals(rec);
                             amount += totals.nett + totals.gst;
                         });
    SideTable* receipts = Find(tables, kReceipt);
    OwnerRecordsInPeriod(kReceipt, r.field("CUSTCODE").position, r.field("DATE").position, code, cutOff,
                         [&](const std::string& rec, long n) {
                             for (const char* f : {"PAID90", "PAID60", "PAID30", "PAIDCUR"})
                                 amount -= core::FieldVal8(rec, r.field(f).position);
                             receipts->drop.insert(n);
                             ReceiptMoves(rec, IntoCarry(removed.carry, r.get(rec, "DATE")));
                         });
    return amount;
}

void PurgeCustomer(Tables& tables, const std::string& code, const std::string& cutOff, RemovedDocuments& removed) {
    const auto& a = records::Adjust;
    const double balance = GetBrFwd(tables, code, cutOff, removed);
    if (std::fabs(balance) > kSmallestBalance) {
        std::string r = a.blankRecord();
        a.set(r, "CUSTCODE", code);
        a.set(r, "DATE", cutOff);
        a.set(r, "TAXINVNUM", cutOff);
        a.set(r, "TOTAL", core::FormatMoney(balance, 10));
        a.set(r, "GST", core::FormatMoney(0, 10));
        a.set(r, "DETAILS", BalanceForwardDetails(cutOff));
        a.set(r, "ADJTYPE", "1");
        a.set(r, "PERIOD", "3");
        a.set(r, "NUMBER", core::NextNumber(11, 1));
        Find(tables, kAdjust)->append.push_back(r);
        CustomerAdjustmentMoves(r, IntoCarry(removed.carry, cutOff, -1));
    }

    // Jobs stand in worksheet order: every job of the customer is looked at, later ones kept. A
    // customer job waiting for its worksheet or its invoice is still in use; a quote job has neither
    // and goes by its quote.
    const auto& j = records::Job;
    table::Data4* d = core::Slot(kJob);
    for (int result = table::d4seek(d, code); core::Positioned(result); result = table::d4skip(d, 1)) {
        const std::string job = core::GetRecord(kJob);
        if (j.get(job, "CUSTCODE") != code) break;
        if (!InPeriod(j.get(job, "DATE"), cutOff)) continue;
        const bool quoteJob = j.get(job, "JOBTYPE") == std::string(1, records::kQuoteJob);
        const bool invoiced = !core::Trim(j.get(job, "INVOICENUM")).empty();
        const bool worked = !core::Trim(j.get(job, "WKSHTNUM")).empty();
        if (quoteJob || (invoiced && worked))
            removed.doneJobs.push_back(
                {table::d4recNoLow(d), j.get(job, "JOBNUM"), j.get(job, "INVOICENUM")});
    }
}

// True when an invoice the run keeps has `key` in `field`, sought on the invoice tag of `tagSlot`.
bool KeptInvoiceHas(const SideTable& invoices, int tagSlot, const char* field, const std::string& key) {
    core::SelectTag(kInvoice, tagSlot);
    table::Data4* d = core::Slot(kInvoice);
    for (int result = table::d4seek(d, key); result == 0; result = table::d4skip(d, 1)) {
        if (records::Invoice.get(core::GetRecord(kInvoice), field) != key) break;
        if (invoices.drop.count(table::d4recNoLow(d)) == 0) return true;
    }
    return false;
}

// The done jobs go unless a document that stays names them: an invoice the run keeps (finished or
// not, by its JOBNUM or the job's INVOICENUM) or a quote, open or closed, since the purge keeps
// every quote and a quote shows its job's tasks.
void DropJobsNoLongerNamed(Tables& tables, RemovedDocuments& removed) {
    if (removed.doneJobs.empty()) return;
    if (!core::TakeTag(kInvoice, "JOBNUM", kInvoiceJobTag) ||
        !core::TakeTag(kInvoice, "INVNUM", kInvoiceNumberTag))
        return;
    const SideTable& invoices = *Find(tables, kInvoice);
    SideTable* jobs = Find(tables, kJob);
    for (const DoneJob& job : removed.doneJobs) {
        const bool named = core::FindRecord(job.number, kQuote) == 0 ||
                           KeptInvoiceHas(invoices, kInvoiceJobTag, "JOBNUM", job.number) ||
                           (!core::Trim(job.invoice).empty() &&
                            KeptInvoiceHas(invoices, kInvoiceNumberTag, "INVNUM", job.invoice));
        if (named) continue;
        jobs->drop.insert(job.recordNo);
        removed.jobs.insert(job.number);
    }
    core::SelectTag(kInvoice, kInvoiceCodeTag);
}

void DropCustomerDocumentLines(Tables& tables, const RemovedDocuments& removed) {
    for (int lines : {kInvprod, kInvserv, kInvdeliv})
        DocumentLines(Find(tables, lines), removed.invoices);
    DocumentLines(Find(tables, kTask), removed.jobs);
}

// Supplier side.
enum SupplierSlots {
    kSupplier = 2,
    kSadjustSlot = 3,
    kSinvoiceSlot = 4,
    kSpaymentSlot = 5,
    kExpenseSlot = 6,
    kSinvProdSlot = 7,
    kSinvServSlot = 8,
    kSorderSlot = 9,
    kSordProdSlot = 10,
    kSordServSlot = 11
};
constexpr int kSinvoiceNumberTag = 12;

Tables SupplierTables(bool invoicesOnly) {
    const bool all = !invoicesOnly;
    return {{"supplier", kSupplier, "CODE", 2, false},   {"SAdjust", kSadjustSlot, "CODE", 3, all, true},
            {"Sinvoice", kSinvoiceSlot, "CODE", 4, true},    {"Spayment", kSpaymentSlot, "CODE", 5, all, true},
            {"Expense", kExpenseSlot, "CODE", 6, all},       {"Sinvprod", kSinvProdSlot, "INVNUM", 7, true},
            {"SinvServ", kSinvServSlot, "INVNUM", 8, true},  {"Sorder", kSorderSlot, "SUPPCODE", 9, all},
            {"Sordprod", kSordProdSlot, "ORDNUM", 10, all},  {"SordServ", kSordServSlot, "ORDNUM", 11, all}};
}

// The completed purchase orders of the period, by number: their header records.
using CompletedOrders = std::map<std::string, std::vector<long>>;

// What the supplier side removes beyond each supplier's own records, found once every supplier is
// read: the lines of its invoices and its completed orders; and what the removed records made of
// the ledger (a removed invoice's once its lines are read).
struct SupplierRemovals {
    std::set<std::string> invoiceNumbers;
    std::vector<std::string> invoices;
    CompletedOrders completedOrders;
    LedgerCarry carry;
};

void PurgeSupplier(Tables& tables, const std::string& code, const PurgeChoice& choice,
                   SupplierRemovals& removed) {
    const std::string& cutOff = choice.cutOff;
    const auto& sa = supervisor::kSadjust;
    const auto& si = records::Sinvoice;
    const auto& sp = supervisor::kSpayment;
    const auto& e = records::Expense;
    // The balance the period leaves, from the records the run removes, each marked as it is read.
    const bool all = !choice.invoicesOnly;
    double balance = 0;
    auto remove = [&](int slot) {
        SideTable* t = Find(tables, slot);
        return [t](long n) {
            if (t) t->drop.insert(n);
        };
    };
    auto carry = [&removed](const std::string& r, int datePosition, double sign = 1) {
        return IntoCarry(removed.carry, records::Mid(r, datePosition, 8), sign);
    };
    if (all) {
        auto drop = remove(kSadjustSlot);
        OwnerRecordsInPeriod(kSadjustSlot, sa.code, sa.date, code, cutOff, [&](const std::string& r, long n) {
            balance += core::FieldVal10(r, sa.total);
            drop(n);
            SupplierAdjustmentMoves(r, carry(r, sa.date), carry(r, sa.date));
        });
    }
    auto dropInvoice = remove(kSinvoiceSlot);
    OwnerRecordsInPeriod(kSinvoiceSlot, si.field("SUPPCODE").position, si.field("DATE").position, code,
                         cutOff, [&](const std::string& r, long n) {
                             // Goods in without the supplier's invoice yet: still to be finished.
                             if (si.get(r, "UNFINISHED") == "1") return;
                             if (all)
                                 balance += core::FieldVal8(r, si.field("TOTALEX").position) +
                                            core::FieldVal8(r, si.field("GST").position);
                             dropInvoice(n);
                             removed.invoiceNumbers.insert(si.get(r, "INVNUM"));
                             removed.invoices.push_back(r);
                         });
    if (!all) return;
    auto dropPayment = remove(kSpaymentSlot);
    OwnerRecordsInPeriod(kSpaymentSlot, sp.code, sp.date, code, cutOff, [&](const std::string& r, long n) {
        balance -= core::FieldVal10(r, sp.amount);
        dropPayment(n);
        SupplierPaymentMoves(r, carry(r, sp.date));
    });
    auto dropExpense = remove(kExpenseSlot);
    OwnerRecordsInPeriod(kExpenseSlot, e.field("SUPPCODE").position, e.field("DATE").position, code, cutOff,
                         [&](const std::string& r, long n) {
                             balance += core::FieldVal10(r, e.field("TOTAL").position);
                             dropExpense(n);
                             const int date = e.field("DATE").position;
                             ExpenseMoves(r, carry(r, date), carry(r, date));
                         });
    // An outstanding order is still counted on order: it stays. A completed one may still have lines
    // to come; those are seen once every supplier is read.
    const auto& o = records::Sorder;
    if (Find(tables, kSorderSlot))
        OwnerRecordsInPeriod(kSorderSlot, o.field("SUPPCODE").position, o.field("DATE").position, code,
                             cutOff, [&](const std::string& r, long n) {
                                 if (!core::Trim(o.get(r, "FINDATE")).empty())
                                     removed.completedOrders[o.get(r, "ORDERNUM")].push_back(n);
                             });
    if (std::fabs(balance) > kSmallestBalance) {
        if (SideTable* t = Find(tables, kSadjustSlot)) {
            std::string r(static_cast<size_t>(table::d4recWidth_v(core::Slot(kSadjustSlot))), ' ');
            records::Put(r, sa.code, code);
            records::Put(r, sa.date, cutOff);
            records::Put(r, sa.date + 8, cutOff);
            records::Put(r, sa.total, core::FormatMoney(balance, 10));
            records::Put(r, sa.gst, core::FormatMoney(0, 10));
            records::Put(r, sa.gst + 10, BalanceForwardDetails(cutOff));
            records::Put(r, sa.adjType, "1");
            records::Put(r, sa.period, "0");
            records::Put(r, sa.glCode, "1010");
            records::Put(r, sa.number, core::NextNumber(12, 1));
            t->append.push_back(r);
            SupplierAdjustmentMoves(r, carry(r, sa.date, -1), carry(r, sa.date, -1));
        }
    }
}

// A removed supplier invoice's lines go only when no invoice that stays bears its number: the
// lines carry the number alone. The lines of every removed number are read in the same walk, for
// what the removed invoices made of the ledger.
void DropSupplierInvoiceLines(Tables& tables, SupplierRemovals& removed) {
    SideTable* invoices = Find(tables, kSinvoiceSlot);
    if (!invoices || !core::TakeTag(kSinvoiceSlot, "INVNUM", kSinvoiceNumberTag)) return;
    core::SelectTag(kSinvoiceSlot, kSinvoiceNumberTag);
    table::Data4* d = core::Slot(kSinvoiceSlot);
    std::set<std::string> goneNumbers;
    for (const std::string& number : removed.invoiceNumbers) {
        bool kept = false;
        for (int result = table::d4seek(d, number); result == 0 && !kept; result = table::d4skip(d, 1)) {
            if (records::Sinvoice.get(core::GetRecord(kSinvoiceSlot), "INVNUM") != number) break;
            kept = invoices->drop.count(table::d4recNoLow(d)) == 0;
        }
        if (!kept) goneNumbers.insert(number);
    }
    core::SelectTag(kSinvoiceSlot, 4);
    std::map<std::string, double> products;
    std::map<std::string, std::vector<std::string>> services;
    DocumentLines(Find(tables, kSinvProdSlot), removed.invoiceNumbers, goneNumbers,
                  [&](const std::string& number, const std::string& line) {
                      products[number] += SupplierProductAmount(line);
                  });
    DocumentLines(
        Find(tables, kSinvServSlot), removed.invoiceNumbers, goneNumbers,
        [&](const std::string& number, const std::string& line) { services[number].push_back(line); });
    const auto& si = records::Sinvoice;
    static const std::vector<std::string> kNoLines;
    for (const std::string& invoice : removed.invoices) {
        const std::string number = si.get(invoice, "INVNUM");
        const auto p = products.find(number);
        const auto l = services.find(number);
        const LedgerMove into = IntoCarry(removed.carry, si.get(invoice, "DATE"));
        SupplierInvoiceMoves(invoice, p == products.end() ? 0.0 : p->second,
                             l == services.end() ? kNoLines : l->second, into, into);
    }
}

// The completed orders go with their lines unless a line is not yet received (its DELIVDATE blank):
// the supplier's value on order and the products' stock on order still count such a line, so its
// order stays whole. One walk of each line table.
void DropReceivedOrders(Tables& tables, const CompletedOrders& orders) {
    SideTable* headers = Find(tables, kSorderSlot);
    if (!headers || orders.empty()) return;
    std::map<std::string, std::vector<std::pair<SideTable*, long>>> lines;
    std::set<std::string> open;
    for (auto [slot, layout] :
         {std::pair{kSordProdSlot, &records::SordProd}, std::pair{kSordServSlot, &records::SordServ}}) {
        SideTable* t = Find(tables, slot);
        if (!t) continue;
        table::Data4* d = core::Slot(slot);
        for (int result = table::d4top(d); result == 0; result = table::d4skip(d, 1)) {
            const std::string line = core::GetRecord(slot);
            const std::string number = layout->get(line, "ORDNUM");
            if (orders.count(number) == 0) continue;
            lines[number].push_back({t, table::d4recNoLow(d)});
            if (core::Trim(layout->get(line, "DELIVDATE")).empty()) open.insert(number);
        }
    }
    for (const auto& [number, recordNos] : orders) {
        if (open.count(number) != 0) continue;
        headers->drop.insert(recordNos.begin(), recordNos.end());
        for (const auto& [t, n] : lines[number])
            t->drop.insert(n);
    }
}

// Every owner of the table in `slot` in code order, shown and handed to `purge`.
template <class Purge>
void ForEachOwner(int slot, const records::Layout& layout, const std::function<void(const std::string&)>& progress,
                  const std::function<std::string(const std::string&)>& shown, Purge purge) {
    table::Data4* d = core::Slot(slot);
    for (int result = table::d4top(d); result == 0; result = table::d4skip(d, 1)) {
        const long recordNo = table::d4recNoLow(d);
        const std::string r = core::GetRecord(slot);
        if (progress) progress(shown(r));
        purge(layout.get(r, "CODE"));
        // The screen may have moved the table while it repainted.
        table::d4go(d, recordNo);
        if (!core::Slot(slot)) return;
    }
}

} // namespace

std::string CutOffRefusal(const std::string& cutOff, std::string_view today) {
    const std::string latest = std::to_string(CurrentFinancialYearStart(today)) + "0630";
    if (cutOff <= latest) return {};
    return "Cut-off date must not be after " + core::DateToDisplay(latest) +
           ", the end of the last financial year!";
}

std::string PurgeBefore(const PurgeChoice& choice, const std::function<void(const std::string&)>& progress) {
    if (std::string refused = CutOffRefusal(choice.cutOff, core::SystemDate()); !refused.empty())
        return refused;
    Tables customerTables = CustomerTables();
    Tables supplierTables = SupplierTables(choice.invoicesOnly);
    core::LockUpdates();
    RemoveLeftCopies();
    // The supplier side's balances forward go into Sadjust: without it the side would drop them.
    std::string message;
    bool suppliers = choice.suppliers;
    if (suppliers && !choice.invoicesOnly && !DataFileExists("SAdjust")) {
        suppliers = false;
        message = kMissingSadjustMessage;
    }
    if ((choice.customers && !NoOtherDeskHolds(customerTables)) ||
        (suppliers && !NoOtherDeskHolds(supplierTables))) {
        core::CloseFile(core::kUpdateLockFile);
        return std::string(kOtherUsersMessage);
    }
    if (choice.customers) {
        if (!OpenSide(customerTables)) return {};
        const auto& c = records::Customer;
        RemovedDocuments removed;
        ForEachOwner(
            kCustomer, c, progress, [&](const std::string& r) { return c.get(r, "NAME"); },
            [&](const std::string& code) { PurgeCustomer(customerTables, code, choice.cutOff, removed); });
        if (!core::Slot(kCustomer)) return {};
        DropJobsNoLongerNamed(customerTables, removed);
        if (!core::Slot(kCustomer)) return {};
        DropCustomerDocumentLines(customerTables, removed);
        if (progress) progress("Packing files ...");
        WriteSide(customerTables);
        if (!core::IsFileOpen(core::kUpdateLockFile)) return {};
        AddToLedgerCarry(removed.carry);
        if (!core::IsFileOpen(core::kUpdateLockFile)) return {};
    }
    if (suppliers) {
        if (!OpenSide(supplierTables)) return {};
        const auto& s = records::Supplier;
        SupplierRemovals removed;
        ForEachOwner(
            kSupplier, s, progress,
            [&](const std::string& r) { return s.get(r, "CODE") + " " + s.get(r, "NAME"); },
            [&](const std::string& code) { PurgeSupplier(supplierTables, code, choice, removed); });
        if (!core::Slot(kSupplier)) return {};
        DropSupplierInvoiceLines(supplierTables, removed);
        DropReceivedOrders(supplierTables, removed.completedOrders);
        WriteSide(supplierTables);
        if (!core::IsFileOpen(core::kUpdateLockFile)) return {};
        AddToLedgerCarry(removed.carry);
        if (!core::IsFileOpen(core::kUpdateLockFile)) return {};
    }
    core::CloseAllTables();
    core::CloseFile(core::kUpdateLockFile);
    return message;
}

} // namespace supervisor
