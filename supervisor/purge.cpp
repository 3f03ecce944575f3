#include "purge.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <unordered_set>
#include <vector>

#include "core/dates.h"
#include "core/formats.h"
#include "core/held_tags.h"
#include "core/ledger_carry.h"
#include "core/maintenance/index_catalogue.h"
#include "core/numbered_files.h"
#include "core/purge_cut_offs.h"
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
#include "supervisor/ledger_moves.h"
#include "supervisor/ledger_rebuild.h"
#include "supervisor/transaction_tables.h"

namespace supervisor {
namespace {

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

// The owners' tables read whole into memory once their side is open (core/held_tags.h): the run
// holds the update lock and the tables it rewrites throughout, so what it read stays as it is, and
// an owner's records cost no call where seeking and walking them cost tens.
using Held = core::HeldTags;

// Every record of the owner in the held tag of the slot (code first, then date) dated in the
// period: the scan stops at another owner or the first date after the period.
template <class Each>
void OwnerRecordsInPeriod(const Held& held, int slot, int codePosition, int datePosition, const std::string& code,
                          const std::string& cutOff, Each each) {
    const core::HeldTag* t = held.Of(slot);
    if (!t) return;
    for (std::size_t at = t->Seek(code + " "); at < t->size(); ++at) {
        const std::string r(t->Record(at));
        if (records::Mid(r, codePosition, 6) != code || !InPeriod(records::Mid(r, datePosition, 8), cutOff)) break;
        each(r, t->RecordNo(at));
    }
}

// Every line of the table of `lines` that bears one of `read` (the document number at position 2)
// handed to `each`, and those of `drop` marked: one read of the table in record order, in long
// runs, where a seek per document or a walk along the tag costs a call or more a line. The lines of
// one document come in record order, as their tag orders them.
template <class Each>
void DocumentLines(SideTable* lines, const std::set<std::string>& read, const std::set<std::string>& drop,
                   Each each) {
    if (!lines || read.empty()) return;
    core::ReadAlongTag(lines->slot, [&](const std::string& line, std::string_view, long recordNo) {
        const std::string number = records::Mid(line, 2, 8);
        if (read.count(number) == 0) return true;
        each(number, line);
        if (drop.count(number) != 0) lines->drop.insert(recordNo);
        return true;
    });
}

// The record numbers of the lines of the removed documents (or tasks of removed jobs).
void DocumentLines(SideTable* lines, const std::set<std::string>& numbers) {
    DocumentLines(lines, numbers, numbers, [](const std::string&, const std::string&) {});
}

// The balance-forward records of a side (what it appends to its adjustment table) numbered from
// document counter `counter` in the order they were made: the numbers that drawing one a record
// (core::NextNumber) would give, with one read and one write of number.dat for them all.
void NumberBalancesForward(int counter, SideTable* adjustments, int numberPosition) {
    constexpr int kCounterFile = 3;
    if (!adjustments || adjustments->append.empty()) return;
    core::OpenDataFile("number.dat", kCounterFile, 4);
    if (!core::IsFileOpen(kCounterFile)) return; // the program has ended
    std::int32_t number = core::ReadFileLong(kCounterFile, counter);
    for (std::string& r : adjustments->append) {
        number = number >= 99999999 || number < 0 ? 1 : number + 1;
        records::Put(r, numberPosition, core::ZeroPad(std::to_string(number), 8));
    }
    core::WriteFileLong(kCounterFile, counter, number);
    core::CloseFile(kCounterFile);
}

std::string CopyFolder() {
    return core::DataFolder + std::string(core::kPurgeCopyPrefix) + std::to_string(::getpid()) + "/";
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

enum class SideOpen { Opened, Held, Ended };

// Opens the side's tables, those it rewrites held against other desks' writing. A desk that opened
// one since the check (NoOtherDeskHolds) is met here, not as a table that cannot be opened: Held,
// the program going on.
SideOpen OpenSide(Tables& tables) {
    for (const auto& t : tables) {
        if (t.optional && !DataFileExists(t.name)) continue;
        table::code4accessMode(core::CodeBaseHandle, t.rewritten ? 1 : 0);
        bool opened = true;
        if (t.rewritten)
            opened = core::OpenTableUnlessHeld(t.name, t.slot, t.tag, t.tagSlot);
        else
            core::OpenTable(t.name, t.slot, t.tag, t.tagSlot);
        table::code4accessMode(core::CodeBaseHandle, 0);
        if (!opened && core::IsFileOpen(core::kUpdateLockFile)) return SideOpen::Held;
        if (!core::Slot(t.slot)) return SideOpen::Ended;
    }
    return SideOpen::Opened;
}

// Another desk has a table of the side open: nothing of the side is done.
std::string OtherUsers() {
    core::CloseAllTables();
    core::CloseFile(core::kUpdateLockFile);
    return std::string(kOtherUsersMessage);
}

const core::CatalogueEntry* CatalogueEntryOf(std::string_view name) {
    for (const auto& e : core::IndexCatalogue(core::CatalogueVariant::Supervisor))
        if (core::UpperCase(e.tableName) == core::UpperCase(name)) return &e;
    return nullptr;
}

// Writes each rewritten table's copy with its index into the copy folder, then lets the copies
// take the tables' names. A copy that cannot be written removes them all and ends the program; a
// copy that cannot take its table's name is left in the folder and ends it too.
void WriteSide(Tables& tables) {
    const std::string folder = CopyFolder();
    std::error_code ec;
    std::vector<std::string> names;
    const auto failed = [](const std::string& name) { core::EndAfterFailure(core::CouldNotWriteTo(name)); };
    // Made here, as a folder of its own: whatever stood under its name (a link planted to lead the
    // copies out of the data folder, what a dead run of this process number left) goes first, the
    // link itself and not what it names.
    std::filesystem::remove_all(std::filesystem::path(folder).parent_path(), ec);
    if (::mkdir(folder.c_str(), 0777) != 0) return failed(folder.substr(core::DataFolder.size()));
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
            // The run's update (its counter drawn) is rolled back with the message.
            failed(t.name);
            return;
        }
        names.push_back(name);
    }
    core::CloseAllTables();
    std::string notMoved;
    for (const auto& name : names)
        if (table::MoveTableInto(folder, name, core::DataFolder) != table::r4success && notMoved.empty())
            notMoved = name;
    // A table that could not be moved in stays in the folder rather than going with it.
    if (!notMoved.empty()) return failed(notMoved);
    std::filesystem::remove_all(folder, ec);
}

std::string BalanceForwardDetails(const std::string& cutOff) {
    return core::PadRight("Balance at " + core::DateToDisplay(cutOff), 32);
}

// Moves of a removed record into the carry, in the month of its date; a balance-forward record the
// run writes is taken back out (`sign` -1), as the rebuild counts it among what stays.
LedgerMove IntoCarry(core::LedgerCarry& carry, const std::string& date, double sign = 1) {
    return
        [&carry, date, sign](std::string_view code, double amount) { carry.Add(code, date, sign * amount); };
}

// Moves of a removed document into the carry, and those of the accounts its side's BAS figures
// stand for into `figures` on its date: 4010 and 6510 of a customer document, 3110 and 3120 (GST
// paid, so negated) of a supplier one.
LedgerMove IntoCarryAndFigures(core::LedgerCarry& carry, core::PurgedFigures& figures,
                               const std::string& date, bool supplier) {
    using F = core::PurgedFigures;
    return [into = IntoCarry(carry, date), &figures, date, supplier](std::string_view code, double amount) {
        into(code, amount);
        if (!supplier && code == "4010") figures.Add(F::SalesWithGst, date, amount);
        if (!supplier && code == "6510") figures.Add(F::GstOnSales, date, amount);
        if (supplier && code == "3110") figures.Add(F::PurchasesWithGst, date, amount);
        if (supplier && code == "3120") figures.Add(F::GstOnPurchases, date, -amount);
    };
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
constexpr int kQuoteJobTag = 9;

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
    core::LedgerCarry carry; // what the removed records made of the ledger
    core::PurgedFigures figures; // what the removed documents fed into the BAS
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
double GetBrFwd(Tables& tables, const Held& held, const std::string& code, const std::string& cutOff,
                RemovedDocuments& removed) {
    const auto& a = records::Adjust;
    const auto& i = records::Invoice;
    const auto& r = records::Receipt;
    double amount = 0;
    SideTable* adjust = Find(tables, kAdjust);
    OwnerRecordsInPeriod(held, kAdjust, a.field("CUSTCODE").position, a.field("DATE").position, code, cutOff,
                         [&](const std::string& rec, long n) {
                             amount += core::FieldVal10(rec, a.field("TOTAL").position);
                             adjust->drop.insert(n);
                             CustomerAdjustmentMoves(rec, IntoCarryAndFigures(removed.carry, removed.figures,
                                                                              a.get(rec, "DATE"), false));
                         });
    SideTable* invoices = Find(tables, kInvoice);
    OwnerRecordsInPeriod(held, kInvoice, i.field("CUSTCODE").position, i.field("DATE").position, code, cutOff,
                         [&](const std::string& rec, long n) {
                             if (StillInUse(rec)) return;
                             invoices->drop.insert(n);
                             removed.invoices.insert(i.get(rec, "INVNUM"));
                             SalesInvoiceMoves(rec, IntoCarryAndFigures(removed.carry, removed.figures,
                                                                        i.get(rec, "DATE"), false));
                             if (i.get(rec, "INVTYPE2") != "0") return;
                             const auto totals = core::StoredInvoiceTotals(rec);
                             amount += totals.nett + totals.gst;
                         });
    SideTable* receipts = Find(tables, kReceipt);
    OwnerRecordsInPeriod(held, kReceipt, r.field("CUSTCODE").position, r.field("DATE").position, code, cutOff,
                         [&](const std::string& rec, long n) {
                             for (const char* f : {"PAID90", "PAID60", "PAID30", "PAIDCUR"})
                                 amount -= core::FieldVal8(rec, r.field(f).position);
                             receipts->drop.insert(n);
                             ReceiptMoves(rec, IntoCarry(removed.carry, r.get(rec, "DATE")));
                         });
    return amount;
}

// The customer's records of the period marked, and its balance-forward record made, numbered once
// every customer is read.
void PurgeCustomer(Tables& tables, const Held& held, const std::string& code, const std::string& cutOff,
                   RemovedDocuments& removed) {
    const auto& a = records::Adjust;
    const double balance = GetBrFwd(tables, held, code, cutOff, removed);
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
        Find(tables, kAdjust)->append.push_back(r);
        CustomerAdjustmentMoves(r, IntoCarry(removed.carry, cutOff, -1));
    }

    // Jobs stand in worksheet order: every job of the customer is looked at, later ones kept. A
    // customer job waiting for its worksheet or its invoice is still in use; a quote job has neither
    // and goes by its quote.
    const auto& j = records::Job;
    const core::HeldTag* jobs = held.Of(kJob);
    if (!jobs) return;
    for (std::size_t at = jobs->Seek(code); at < jobs->size(); ++at) {
        const std::string job(jobs->Record(at));
        if (j.get(job, "CUSTCODE") != code) break;
        if (!InPeriod(j.get(job, "DATE"), cutOff)) continue;
        const bool quoteJob = j.get(job, "JOBTYPE") == std::string(1, records::kQuoteJob);
        const bool invoiced = !core::Trim(j.get(job, "INVOICENUM")).empty();
        const bool worked = !core::Trim(j.get(job, "WKSHTNUM")).empty();
        if (quoteJob || (invoiced && worked))
            removed.doneJobs.push_back({jobs->RecordNo(at), j.get(job, "JOBNUM"), j.get(job, "INVOICENUM")});
    }
}

// The done jobs go unless a document that stays names them: an invoice the run keeps (finished or
// not, by its JOBNUM or the job's INVOICENUM) or a quote, open or closed, since the purge keeps
// every quote and a quote shows its job's tasks.
void DropJobsNoLongerNamed(Tables& tables, const Held& held, RemovedDocuments& removed) {
    if (removed.doneJobs.empty()) return;
    // The job and invoice numbers the invoices that stay bear, and the jobs the quotes name.
    const auto& i = records::Invoice;
    const SideTable& invoices = *Find(tables, kInvoice);
    std::unordered_set<std::string> keptJobs, keptInvoices;
    if (const core::HeldTag* t = held.Of(kInvoice))
        for (std::size_t at = 0; at < t->size(); ++at) {
            if (invoices.drop.count(t->RecordNo(at)) != 0) continue;
            keptJobs.insert(i.get(t->Record(at), "JOBNUM"));
            keptInvoices.insert(i.get(t->Record(at), "INVNUM"));
        }
    const core::HeldTag* quotes = held.Of(kQuote); // JOBNUM tag
    auto quoteNames = [quotes](const std::string& job) {
        if (!quotes) return false;
        const std::size_t at = quotes->Seek(job);
        return at < quotes->size() && quotes->KeyAt(at).substr(0, job.size()) == job;
    };
    SideTable* jobs = Find(tables, kJob);
    for (const DoneJob& job : removed.doneJobs) {
        const bool named = quoteNames(job.number) || keptJobs.count(job.number) != 0 ||
                           (!core::Trim(job.invoice).empty() && keptInvoices.count(job.invoice) != 0);
        if (named) continue;
        jobs->drop.insert(job.recordNo);
        removed.jobs.insert(job.number);
    }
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
    core::LedgerCarry carry;
    core::PurgedFigures figures;
};

// The supplier's records of the period marked, and its balance-forward record made, numbered once
// every supplier is read.
void PurgeSupplier(Tables& tables, const Held& held, const std::string& code, const PurgeChoice& choice,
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
    auto document = [&removed](const std::string& r, int datePosition) {
        return IntoCarryAndFigures(removed.carry, removed.figures, records::Mid(r, datePosition, 8), true);
    };
    if (all) {
        auto drop = remove(kSadjustSlot);
        OwnerRecordsInPeriod(held, kSadjustSlot, sa.code, sa.date, code, cutOff, [&](const std::string& r, long n) {
            balance += core::FieldVal10(r, sa.total);
            drop(n);
            // An opening balance feeds no BAS figure.
            const bool ordinary = records::Mid(r, sa.adjType, 1) == "0";
            SupplierAdjustmentMoves(r, ordinary ? document(r, sa.date) : carry(r, sa.date),
                                    carry(r, sa.date));
        });
    }
    auto dropInvoice = remove(kSinvoiceSlot);
    OwnerRecordsInPeriod(held, kSinvoiceSlot, si.field("SUPPCODE").position, si.field("DATE").position, code,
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
    OwnerRecordsInPeriod(held, kSpaymentSlot, sp.code, sp.date, code, cutOff, [&](const std::string& r, long n) {
        balance -= core::FieldVal10(r, sp.amount);
        dropPayment(n);
        SupplierPaymentMoves(r, carry(r, sp.date));
    });
    auto dropExpense = remove(kExpenseSlot);
    OwnerRecordsInPeriod(held, kExpenseSlot, e.field("SUPPCODE").position, e.field("DATE").position, code, cutOff,
                         [&](const std::string& r, long n) {
                             balance += core::FieldVal10(r, e.field("TOTAL").position);
                             dropExpense(n);
                             const int date = e.field("DATE").position;
                             ExpenseMoves(r, document(r, date), carry(r, date));
                         });
    // An outstanding order is still counted on order: it stays. A completed one may still have lines
    // to come; those are seen once every supplier is read.
    const auto& o = records::Sorder;
    if (Find(tables, kSorderSlot))
        OwnerRecordsInPeriod(held, kSorderSlot, o.field("SUPPCODE").position, o.field("DATE").position, code,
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
            t->append.push_back(r);
            SupplierAdjustmentMoves(r, carry(r, sa.date, -1), carry(r, sa.date, -1));
        }
    }
}

// A removed supplier invoice's lines go only when no invoice that stays bears its number: the
// lines carry the number alone. The lines of every removed number are read in the same walk, for
// what the removed invoices made of the ledger.
void DropSupplierInvoiceLines(Tables& tables, const Held& held, SupplierRemovals& removed) {
    SideTable* invoices = Find(tables, kSinvoiceSlot);
    const core::HeldTag* all = held.Of(kSinvoiceSlot);
    if (!invoices || !all) return;
    std::unordered_set<std::string> keptNumbers;
    for (std::size_t at = 0; at < all->size(); ++at)
        if (invoices->drop.count(all->RecordNo(at)) == 0)
            keptNumbers.insert(records::Sinvoice.get(all->Record(at), "INVNUM"));
    std::set<std::string> goneNumbers;
    for (const std::string& number : removed.invoiceNumbers)
        if (keptNumbers.count(number) == 0) goneNumbers.insert(number);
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
        const std::string date = si.get(invoice, "DATE");
        SupplierInvoiceMoves(
            invoice, p == products.end() ? 0.0 : p->second, l == services.end() ? kNoLines : l->second,
            IntoCarryAndFigures(removed.carry, removed.figures, date, true), IntoCarry(removed.carry, date));
    }
}

// The completed orders go with their lines unless a line is not yet received (its DELIVDATE blank):
// the supplier's value on order and the products' stock on order still count such a line, so its
// order stays whole. One read of each line table in record order.
void DropReceivedOrders(Tables& tables, const CompletedOrders& orders) {
    SideTable* headers = Find(tables, kSorderSlot);
    if (!headers || orders.empty()) return;
    std::map<std::string, std::vector<std::pair<SideTable*, long>>> lines;
    std::set<std::string> open;
    for (auto [slot, layout] :
         {std::pair{kSordProdSlot, &records::SordProd}, std::pair{kSordServSlot, &records::SordServ}}) {
        SideTable* t = Find(tables, slot);
        if (!t) continue;
        core::ReadAlongTag(slot, [&](const std::string& line, std::string_view, long recordNo) {
            const std::string number = layout->get(line, "ORDNUM");
            if (orders.count(number) == 0) return true;
            lines[number].push_back({t, recordNo});
            if (core::Trim(layout->get(line, "DELIVDATE")).empty()) open.insert(number);
            return true;
        });
    }
    for (const auto& [number, recordNos] : orders) {
        if (open.count(number) != 0) continue;
        headers->drop.insert(recordNos.begin(), recordNos.end());
        for (const auto& [t, n] : lines[number])
            t->drop.insert(n);
    }
}

// Every owner held of the table in `slot`, in code order, shown and handed to `purge`.
template <class Purge>
void ForEachOwner(const Held& held, int slot, const records::Layout& layout,
                  const std::function<void(const std::string&)>& progress,
                  const std::function<std::string(const std::string&)>& shown, Purge purge) {
    const core::HeldTag* owners = held.Of(slot);
    if (!owners) return;
    for (std::size_t at = 0; at < owners->size(); ++at) {
        const std::string r(owners->Record(at));
        if (progress) progress(shown(r));
        purge(layout.get(r, "CODE"));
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
    const std::string today = core::SystemDate();
    if (std::string refused = CutOffRefusal(choice.cutOff, today); !refused.empty()) return refused;
    Tables customerTables = CustomerTables();
    Tables supplierTables = SupplierTables(choice.invoicesOnly);
    core::LockUpdates();
    core::RemoveLeftPurgeCopies();
    // The supplier side's balances forward go into Sadjust: without it the side would drop them.
    std::string message;
    bool suppliers = choice.suppliers;
    if (suppliers && !choice.invoicesOnly && !DataFileExists("SAdjust")) {
        suppliers = false;
        message = kMissingSadjustMessage;
    }
    if ((choice.customers && !NoOtherDeskHolds(customerTables)) ||
        (suppliers && !NoOtherDeskHolds(supplierTables)))
        return OtherUsers();
    if (choice.customers) {
        if (const SideOpen open = OpenSide(customerTables); open != SideOpen::Opened)
            return open == SideOpen::Held ? OtherUsers() : std::string();
        const auto& c = records::Customer;
        RemovedDocuments removed;
        const Held held({kCustomer, kAdjust, kInvoice, kReceipt, kJob, kQuote});
        ForEachOwner(
            held, kCustomer, c, progress, [&](const std::string& r) { return c.get(r, "NAME"); },
            [&](const std::string& code) { PurgeCustomer(customerTables, held, code, choice.cutOff, removed); });
        NumberBalancesForward(11, Find(customerTables, kAdjust), records::Adjust.field("NUMBER").position);
        if (!core::Slot(kCustomer)) return {};
        DropJobsNoLongerNamed(customerTables, held, removed);
        DropCustomerDocumentLines(customerTables, removed);
        if (progress) progress("Packing files ...");
        WriteSide(customerTables);
        if (!core::IsFileOpen(core::kUpdateLockFile)) return {};
        core::AddToLedgerCarry(removed.carry);
        core::AddToPurgedFigures(removed.figures);
        core::RecordPurge(core::PurgedDocuments::Customer, choice.cutOff, today);
        if (!core::IsFileOpen(core::kUpdateLockFile)) return {};
    }
    if (suppliers) {
        if (const SideOpen open = OpenSide(supplierTables); open != SideOpen::Opened)
            return open == SideOpen::Held ? OtherUsers() : std::string();
        const auto& s = records::Supplier;
        SupplierRemovals removed;
        const Held held({kSupplier, kSadjustSlot, kSinvoiceSlot, kSpaymentSlot, kExpenseSlot, kSorderSlot});
        ForEachOwner(
            held, kSupplier, s, progress,
            [&](const std::string& r) { return s.get(r, "CODE") + " " + s.get(r, "NAME"); },
            [&](const std::string& code) { PurgeSupplier(supplierTables, held, code, choice, removed); });
        NumberBalancesForward(12, Find(supplierTables, kSadjustSlot), supervisor::kSadjust.number);
        if (!core::Slot(kSupplier)) return {};
        DropSupplierInvoiceLines(supplierTables, held, removed);
        DropReceivedOrders(supplierTables, removed.completedOrders);
        WriteSide(supplierTables);
        if (!core::IsFileOpen(core::kUpdateLockFile)) return {};
        core::AddToLedgerCarry(removed.carry);
        core::AddToPurgedFigures(removed.figures);
        core::RecordPurge(core::PurgedDocuments::SupplierInvoices, choice.cutOff, today);
        if (!choice.invoicesOnly) core::RecordPurge(core::PurgedDocuments::Supplier, choice.cutOff, today);
        if (!core::IsFileOpen(core::kUpdateLockFile)) return {};
    }
    core::CloseAllTables();
    core::CloseFile(core::kUpdateLockFile);
    return message;
}

} // namespace supervisor
