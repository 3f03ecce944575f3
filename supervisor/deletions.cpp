#include "deletions.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/customer_fields.h"
#include "core/formats.h"
#include "core/maintenance/index_catalogue.h"
#include "core/maintenance/maintenance_runs.h"
#include "core/notes_files.h"
#include "core/numbered_files.h"
#include "core/run_failures.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "platform/table/file_io.h"
#include "platform/table/folder_files.h"
#include "platform/table/table.h"
#include "records/customer.h"
#include "records/invoice.h"
#include "records/invprod.h"
#include "records/job.h"
#include "records/prodgrp.h"
#include "records/product.h"
#include "records/quote.h"
#include "records/sinvprod.h"
#include "records/sordprod.h"
#include "records/task.h"
#include "supervisor/run_tables.h"

namespace supervisor {
namespace {

bool SameLetters(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Packs one table through the pack run's step: held against writers, its index built at once.
void Pack(std::string_view tableName) {
    const auto variant = core::CatalogueVariant::Supervisor;
    for (const core::PackStep& step : core::PackOrder(variant))
        if (SameLetters(step.tableName, tableName)) {
            core::PackOneTable(step);
            return;
        }
    // Tables outside the pack run's order (prodmore, Product3) are packed the same way.
    for (const core::CatalogueEntry& entry : core::IndexCatalogue(variant))
        if (SameLetters(entry.tableName, tableName)) {
            core::PackOneTable(core::PackStep{entry.tableName, &entry});
            return;
        }
}

bool Open(const char* name, int slot, const char* tag, int tagSlot) {
    core::OpenTable(name, slot, tag, tagSlot);
    return core::Slot(slot) != nullptr;
}

bool Finds(std::string_view key, int slot) {
    return core::FindRecord(key, slot) == 0;
}

// Goes through the table of `slot` in the order of its selected tag; `visit` runs under the update
// lock (kept across records until a desk waits for it) on each record read afresh and says
// whether it deleted it. `lockTaken` is told each time the lock is taken anew, other desks having
// been free to write before. The scan goes on from the key of a deleted record, which has left the
// tag.
void ScanUnderLock(int slot, int keyPosition, int keyLength, const DeletionProgress& progress,
                   const std::function<std::string(const std::string&)>& shown,
                   const std::function<bool(const std::string&)>& visit,
                   const std::function<void()>& lockTaken = {}) {
    table::Data4* d = core::Slot(slot);
    int result = table::d4top(d);
    core::RunUpdateHold hold;
    while (result == 0) {
        const long recordNo = table::d4recNoLow(d);
        hold.Yield();
        if (progress) progress(shown(core::GetRecord(slot)));
        const bool taking = !core::IsFileOpen(core::kUpdateLockFile);
        hold.Take();
        if (taking && lockTaken) lockTaken();
        bool deleted = false;
        std::string key;
        if (table::d4go(d, recordNo) == 0) {
            const std::string record = core::GetRecord(slot);
            key = records::Mid(record, keyPosition, keyLength);
            if (record[0] != '*') deleted = visit(record);
        }
        if (!core::Slot(slot)) return;
        if (deleted) {
            result = table::d4seek(d, key);
            if (result == table::r4after) result = 0;
        } else {
            result = table::d4go(d, recordNo);
            if (result == table::r4success) result = table::d4skip(d, 1);
        }
    }
}

// Product codes that the records of some tables name, gathered by one read and kept while those
// tables stay as they were, so that a test of use costs no call per product. While this desk holds
// the update lock no other desk writes; each time the lock is taken anew the tables' change counts
// tell whether to gather afresh. What is gathered lies in keys (a line's product code, a quote's or
// an invoice's state, a job's invoice number) or in records appended and deleted (lines, and tasks,
// which a job save writes anew), all of which move a table's change count.
class NamedProducts {
  public:
    using Gather = std::function<void(std::unordered_set<std::string>& codes)>;
    NamedProducts(std::vector<int> tableSlots, Gather gather)
        : slots_(std::move(tableSlots)), gather_(std::move(gather)) {}

    bool Names(const std::string& code) {
        if (!checked_) {
            std::vector<long long> counts;
            bool readable = true;
            for (int slot : slots_) {
                counts.push_back(table::d4changeCount(core::Slot(slot)));
                readable = readable && counts.back() >= 0;
            }
            if (!gathered_ || !readable || counts != counts_) {
                codes_.clear();
                gather_(codes_);
                counts_ = std::move(counts);
                gathered_ = true;
            }
            checked_ = true;
        }
        return codes_.count(code) != 0;
    }
    void LockTakenAnew() { checked_ = false; }

  private:
    std::vector<int> slots_;
    Gather gather_;
    std::unordered_set<std::string> codes_;
    std::vector<long long> counts_;
    bool gathered_ = false;
    bool checked_ = false;
};

// Table slots of the unused-product run.
constexpr int kProductSlot = 1, kProdmoreSlot = 2, kInvprodSlot = 3, kSinvProdSlot = 4, kSordProdSlot = 5,
              kQuoteSlot = 6, kQprodSlot = 7, kJobSlot = 8, kInvoiceSlot = 9, kTaskSlot = 10;
constexpr int kCodeLength = 9;

// Calls `each` with every live record of the table in `slot`, in record order: one read of the
// whole table, in long runs.
template <class Each> void EachRecord(int slot, Each each) {
    table::Data4* d = core::Slot(slot);
    if (!d) return;
    table::Tag4* tag = table::d4tagSelected(d);
    table::d4tagSelect(d, nullptr);
    for (int result = table::d4top(d); core::Positioned(result); result = table::d4skip(d, 1)) {
        const std::string& record = table::d4recordLow(d);
        if (!record.empty() && record[0] != '*') each(record);
    }
    table::d4tagSelect(d, tag);
}

// The product codes of the lines of a line table (invoice, supplier invoice or order lines).
NamedProducts::Gather LineProducts(int slot, const records::Layout& lines) {
    const int position = lines.field("PRODCODE").position;
    return [slot, position](std::unordered_set<std::string>& codes) {
        EachRecord(slot,
                   [&](const std::string& line) { codes.insert(records::Mid(line, position, kCodeLength)); });
    };
}

// The product codes on open quotes: those not closed by conversion (UNFINISHED, which CONVERTED
// always matches, is not "1"). Converted lines ("X") count too: they stay with the quote.
void OpenQuoteProducts(std::unordered_set<std::string>& codes) {
    const auto& q = records::Quote;
    const int number = q.field("INVNUM").position, state = q.field("UNFINISHED").position;
    std::unordered_set<std::string> open;
    table::Data4* quotes = core::Slot(kQuoteSlot); // UNFINISHED tag: state, then date
    for (int result = table::d4top(quotes); core::Positioned(result);) {
        const std::string& quote = table::d4recordLow(quotes);
        if (records::Mid(quote, state, 1) == "1") {
            result = table::d4seek(quotes, "2"); // past the closed quotes at once
            continue;
        }
        open.insert(records::Mid(quote, number, 8));
        result = table::d4skip(quotes, 1);
    }
    if (open.empty()) return;
    const int lineNumber = records::Qprod.field("INVNUM").position;
    const int code = records::Qprod.field("PRODCODE").position;
    EachRecord(kQprodSlot, [&](const std::string& line) {
        if (open.count(records::Mid(line, lineNumber, 8)))
            codes.insert(records::Mid(line, code, kCodeLength));
    });
}

// Where a task names a product: the finished item of a stock job, and every component costed from a
// product (all but the two special instructions and the two costs).
constexpr int kTaskProductPositions[] = {12,
                                         86,
                                         records::TaskMattPosition(1),
                                         records::TaskMattPosition(2),
                                         records::TaskMattPosition(3),
                                         194,
                                         records::TaskMouldingPosition(1),
                                         records::TaskMouldingPosition(2),
                                         records::TaskMouldingPosition(3),
                                         records::TaskMouldingPosition(4),
                                         292,
                                         records::TaskFilletPosition(1),
                                         records::TaskFilletPosition(2),
                                         337,
                                         354,
                                         records::TaskItemPosition(1),
                                         records::TaskItemPosition(2),
                                         415};

// The product codes that the tasks of unfinished jobs name. A job is unfinished while its
// INVOICENUM is blank or names an unfinished invoice; one billed by a finished invoice, or closed
// as a finished stock job, is done with its products.
void UnfinishedJobProducts(std::unordered_set<std::string>& codes) {
    const auto& j = records::Job;
    const int jobNumber = j.field("JOBNUM").position, billedBy = j.field("INVOICENUM").position;
    std::vector<std::string> jobs;
    table::Data4* byInvoice = core::Slot(kJobSlot); // INVOICENUM tag
    auto jobsBilledBy = [&](const std::string& invoice) {
        for (int result = table::d4seek(byInvoice, invoice); result == 0;
             result = table::d4skip(byInvoice, 1)) {
            const std::string& job = table::d4recordLow(byInvoice);
            if (records::Mid(job, billedBy, 8) != invoice) break;
            jobs.push_back(records::Mid(job, jobNumber, 8));
        }
    };
    jobsBilledBy(std::string(8, ' '));
    const auto& i = records::Invoice;
    const int invoiceNumber = i.field("INVNUM").position, state = i.field("UNFINISHED").position;
    std::vector<std::string> unfinished;
    table::Data4* invoices = core::Slot(kInvoiceSlot); // UNFINISHED tag: state, then date
    for (int result = table::d4seek(invoices, "1"); result == 0; result = table::d4skip(invoices, 1)) {
        const std::string& invoice = table::d4recordLow(invoices);
        if (records::Mid(invoice, state, 1) != "1") break;
        unfinished.push_back(records::Mid(invoice, invoiceNumber, 8));
    }
    for (const std::string& invoice : unfinished)
        jobsBilledBy(invoice);

    // In job order, so that the seeks go along the tag.
    std::sort(jobs.begin(), jobs.end());
    jobs.erase(std::unique(jobs.begin(), jobs.end()), jobs.end());
    const int taskJob = records::Task.field("JOBNUM").position;
    table::Data4* tasks = core::Slot(kTaskSlot); // JOBNUM tag: job, then task number
    for (const std::string& job : jobs)
        for (int result = table::d4seek(tasks, job); result == 0; result = table::d4skip(tasks, 1)) {
            const std::string& task = table::d4recordLow(tasks);
            if (records::Mid(task, taskJob, 8) != job) break;
            for (int position : kTaskProductPositions) {
                std::string code = records::Mid(task, position, kCodeLength);
                if (code.find_first_not_of(' ') != std::string::npos) codes.insert(std::move(code));
            }
        }
}

} // namespace

std::string ReadKeepList(std::string_view fileName, const std::function<std::string(std::string_view)>& line,
                         bool* unreadable) {
    std::string bytes;
    const table::WholeFile read =
        table::ReadWholeFile(table::ResolveDataFile(core::DataFolder, fileName), bytes);
    if (unreadable) *unreadable = read != table::WholeFile::Read && read != table::WholeFile::Missing;
    std::istringstream in(bytes);
    std::string joined, text;
    while (std::getline(in, text)) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        joined += line(text);
    }
    return joined;
}

std::string ProductKeepList(bool* unreadable) {
    return ReadKeepList(
        "NewProd.txt", [](std::string_view l) { return core::PadRight(core::UpperCase(l), 9); }, unreadable);
}

std::string GroupKeepList(bool* unreadable) {
    return ReadKeepList(
        "Group.txt",
        [](std::string_view l) {
            const std::string four = "    " + core::Trim(l);
            return four.substr(four.size() - 4);
        },
        unreadable);
}

int DeleteUnusedProducts(const DeletionProgress& progress) {
    bool productsUnread = false, groupsUnread = false;
    const std::string keepProducts = ProductKeepList(&productsUnread);
    const std::string keepGroups = GroupKeepList(&groupsUnread);
    // A list it cannot read would protect nothing: nothing is deleted.
    if (productsUnread || groupsUnread) {
        core::EndAfterFailure(std::string("Could Not Read ") +
                              (productsUnread ? "NewProd.txt" : "Group.txt"));
        return -1;
    }
    if (!Open("Product", kProductSlot, "CODE", kProductSlot) ||
        !Open("Prodmore", kProdmoreSlot, "CODE", kProdmoreSlot) ||
        !Open("invprod", kInvprodSlot, "PROD", kInvprodSlot) ||
        !Open("Sinvprod", kSinvProdSlot, "PROD", kSinvProdSlot) ||
        !Open("Sordprod", kSordProdSlot, "PROD", kSordProdSlot) ||
        !Open("Quote", kQuoteSlot, "UNFINISHED", kQuoteSlot) ||
        !Open("Qprod", kQprodSlot, "INVNUM", kQprodSlot) || !Open("Job", kJobSlot, "INVOICENUM", kJobSlot) ||
        !Open("Invoice", kInvoiceSlot, "UNFINISHED", kInvoiceSlot) ||
        !Open("Task", kTaskSlot, "JOBNUM", kTaskSlot))
        return -1;
    // What uses a product, tried in this order once its stock and the keep-lists leave it free.
    NamedProducts uses[] = {
        {{kInvprodSlot}, LineProducts(kInvprodSlot, records::Invprod)},
        {{kSinvProdSlot}, LineProducts(kSinvProdSlot, records::SinvProd)},
        {{kSordProdSlot}, LineProducts(kSordProdSlot, records::SordProd)},
        {{kQuoteSlot, kQprodSlot}, OpenQuoteProducts},
        {{kJobSlot, kInvoiceSlot, kTaskSlot}, UnfinishedJobProducts},
    };
    const auto& p = records::Product;
    int count = 0;
    ScanUnderLock(
        kProductSlot, p.field("CODE").position, kCodeLength, progress,
        [&](const std::string& r) { return p.get(r, "DESCRIPTIN"); },
        [&](const std::string& r) {
            const std::string code = p.get(r, "CODE");
            if (core::FieldVal8(r, p.field("CURSTOCK").position) > 0.2) return false;
            if (keepProducts.find(code) != std::string::npos ||
                keepGroups.find(p.get(r, "GROUP")) != std::string::npos)
                return false;
            for (NamedProducts& use : uses)
                if (use.Names(code)) return false;
            core::DeleteRecord(kProductSlot);
            if (Finds(code, kProdmoreSlot)) core::DeleteRecord(kProdmoreSlot);
            ++count;
            return true;
        },
        [&] {
            for (NamedProducts& use : uses)
                use.LockTakenAnew();
        });
    if (!core::Slot(kProductSlot)) return -1;
    core::CloseAllTables();
    Pack("Product");
    Pack("prodmore");
    return count;
}

int DeleteUnusedGroups() {
    // A group stays while a product belongs to it or a job's task names it.
    constexpr int kGroupTaskSlot = 7;
    if (!Open("Product", 1, "GROUP", 1) || !Open("ProdGrp", 6, "GROUPNUM", 6) ||
        !Open("Task", kGroupTaskSlot, "GROUP", kGroupTaskSlot))
        return -1;
    const auto& g = records::ProdGrp;
    int count = 0;
    ScanUnderLock(
        6, g.field("GROUPNUM").position, 4, {}, [](const std::string&) { return std::string(); },
        [&](const std::string& r) {
            const std::string group = g.get(r, "GROUPNUM");
            if (Finds(group, 1) || Finds(group, kGroupTaskSlot)) return false;
            core::DeleteRecord(6);
            ++count;
            return true;
        });
    if (!core::Slot(6)) return -1;
    core::CloseAllTables();
    Pack("ProdGrp");
    return count;
}

int DeleteCustomersWithoutTransactions(const DeletionProgress& progress) {
    if (!Open("customer", 1, "CODE", 1) || !Open("Cdeliv", 2, "CODE", 2) || !Open("Adjust", 3, "CODE", 3) ||
        !Open("invoice", 4, "CODE", 4) || !Open("receipt", 5, "CODE", 5) || !Open("Job", 6, "CUST", 6))
        return -1;
    const auto& c = records::Customer;
    // Every table read whole into memory and read again at a new hold of the update lock only when
    // another desk has changed it: the tests of a customer cost no call, where seeking each code in
    // four tables and two more tags cost some thirty.
    RunTable customers(1, "customer", [](std::string_view record, std::string& kept) { kept += record; });
    const KeptFields branchField(records::Invoice, {"BRANCHCODE"});
    RunTable invoices(4, "invoice", branchField.Keeper());
    auto keyOnly = [](std::string_view, std::string&) {};
    RunTable adjustments(3, "Adjust", keyOnly), receipts(5, "receipt", keyOnly), jobs(6, "Job", keyOnly),
        deliveries(2, "Cdeliv", keyOnly);
    // Whether a record's key in the held tag begins with the code: the seek that finds one.
    auto has = [](const RunTable& t, const std::string& code) { return t.Begins(t.Seek(code), code); };

    // How many customers name each code as head office, and how many invoices name it as branch:
    // counted whole whenever their table has been read whole, and kept up with what other desks
    // wrote as the table is followed, so that a new hold costs no count of the whole table.
    std::unordered_map<std::string, int> headOffices, branches;
    std::size_t customersWhole = 0, invoicesWhole = 0;
    // Records of customers this run deleted: its held tag still has them until it reads the table
    // again, and they name no head office any more.
    std::unordered_set<long> deletedHere;
    auto countHeadOffices = [&](bool always) {
        if (!always && customers.wholeReads() == customersWhole) return;
        headOffices.clear();
        for (std::size_t at = 0; at < customers.size(); ++at)
            if (!deletedHere.count(customers.RecordNo(at)))
                ++headOffices[std::string(records::Customer.get(customers.Kept(at), "HEADOFFICE"))];
        customersWhole = customers.wholeReads();
    };
    auto countBranches = [&] {
        if (invoices.wholeReads() == invoicesWhole) return;
        branches.clear();
        for (std::size_t at = 0; at < invoices.size(); ++at)
            ++branches[std::string(branchField.Get(invoices.Kept(at), 0))];
        invoicesWhole = invoices.wholeReads();
    };
    customers.OnTouched([&](std::string_view was, std::string_view now) {
        if (!was.empty()) --headOffices[c.get(was, "HEADOFFICE")];
        if (!now.empty()) ++headOffices[c.get(now, "HEADOFFICE")];
    });
    invoices.OnTouched([&](std::string_view was, std::string_view now) {
        if (!was.empty()) --branches[std::string(branchField.Get(was, 0))];
        if (!now.empty()) ++branches[std::string(branchField.Get(now, 0))];
    });
    auto named = [](const std::unordered_map<std::string, int>& counts, const std::string& code) {
        const auto it = counts.find(code);
        return it != counts.end() && it->second > 0;
    };
    // Whether the customer of the record as held goes, the tables as held: no transaction, nothing
    // owed, named by no other customer as head office and by no invoice as branch.
    auto goes = [&](std::string_view record) {
        const std::string code = c.get(record, "CODE");
        // The invoice and quote editors take the cash customer for a cash sale, and the web import
        // files its quotes under the web customer: both stay, whatever they hold.
        if (code == records::kCashCustomerCode ||
            c.get(record, "SEARCHKEY").starts_with(records::kWebCustomerSearchKey))
            return false;
        if (has(adjustments, code) || has(invoices, code) || has(receipts, code) || has(jobs, code))
            return false;
        // What a customer still owes is never thrown away with it.
        if (std::fabs(core::RoundCents(core::CustomerBalance(record))) >= 0.005) return false;
        countHeadOffices(false);
        countBranches();
        // A customer that names itself as head office is named all the same.
        return !named(headOffices, code) && !named(branches, code);
    };

    // Worked out first from the tables read with the lock let go, while other desks go on saving:
    // the customers that go, in code order, each one's head office no longer named by it. A
    // customer that stays is shown here, one that goes once the lock is held.
    core::RunUpdateHold hold;
    const std::vector<RunTable*> tables = {&customers, &adjustments, &invoices,
                                           &receipts,  &jobs,        &deliveries};
    if (!ReadStamped(tables)) return -1;
    std::vector<long> chosen;
    for (std::size_t at = 0; at < customers.size(); ++at) {
        const std::string_view record = customers.Kept(at);
        if (goes(record)) {
            chosen.push_back(customers.RecordNo(at));
            --headOffices[c.get(record, "HEADOFFICE")];
        } else if (progress) {
            progress(std::string(c.get(record, "NAME")));
        }
    }

    // Then under the lock, in holds that let a waiting desk in at each hand-over: each chosen
    // customer tested again with whatever other desks saved since followed first, and deleted in the
    // same hold. Those a hold chose are deleted together (one write of each table, each index page
    // written once) just before it lets the lock go, or sooner when deleting them would take half
    // the screen's pace; what a deletion takes is measured as the run goes. What deleting them
    // together costs hardly grows with how many they are (the records and index pages lie
    // together in the file and go by a write a span), so a measure taken on few overstates
    // many: each time deletes at least four times as many as the time before.
    int count = 0;
    const auto pace = std::chrono::milliseconds(core::kRunEventsPaceMs);
    std::vector<long> customersGoing, deliveriesGoing;
    std::vector<std::string> notesGoing;
    std::chrono::duration<double> eachTakes = std::chrono::milliseconds(1);
    std::size_t lastDeleted = 0; // how many the last time deleted together
    // Instructions deleted since Cdeliv was last read: the next one for a code comes after them.
    std::unordered_set<long> deliveriesGone;
    std::size_t deliveriesRead = 0;
    // The notes files of the folder (upper case), listed at each new hold: only those there are removed.
    std::unordered_set<std::string> notesFiles;
    auto listNotes = [&] {
        notesFiles.clear();
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(core::DataFolder, ec))
            notesFiles.insert(core::UpperCase(entry.path().filename().string()));
    };
    auto deleteGoing = [&] {
        if (customersGoing.empty()) return core::Slot(1) != nullptr;
        const auto began = std::chrono::steady_clock::now();
        // A write that failed has ended the program.
        core::DeleteRecords(1, customersGoing);
        customers.Wrote();
        if (!core::Slot(1)) return false;
        if (!deliveriesGoing.empty()) {
            core::DeleteRecords(2, deliveriesGoing);
            deliveries.Wrote();
        }
        if (!core::Slot(2)) return false;
        for (const std::string& code : notesGoing)
            core::DeleteNotesFile(code);
        eachTakes = (std::chrono::steady_clock::now() - began) / static_cast<double>(customersGoing.size());
        lastDeleted = customersGoing.size();
        customersGoing.clear();
        deliveriesGoing.clear();
        notesGoing.clear();
        return true;
    };
    const RestampOnLettingGo restamped(tables, hold, deleteGoing);
    bool firstHold = true;
    for (long recordNo : chosen) {
        if (customersGoing.size() >= 4 * lastDeleted &&
            eachTakes * static_cast<double>(customersGoing.size()) >= pace / 2 && !deleteGoing())
            return -1;
        hold.Yield();
        std::size_t at = customers.OfRecord(recordNo);
        if (progress && at < customers.size()) progress(std::string(c.get(customers.Kept(at), "NAME")));
        if (hold.Take()) {
            bool read = false;
            if (!HeldAndCurrent(tables, hold, {}, &customers, read)) return -1;
            // Counted afresh as the deletions begin: the working out took off those it chose.
            countHeadOffices(firstHold);
            firstHold = false;
            listNotes();
            at = customers.OfRecord(recordNo);
        } else if (!hold.Held()) {
            return -1; // the lock could not be taken: nothing is deleted without it
        }
        if (!restamped.ok()) return -1;
        // Gone from the tag meanwhile (deleted at another desk), or no longer to go.
        if (at == customers.size()) continue;
        const std::string record(customers.Kept(at));
        if (!goes(record)) continue;
        const std::string code = c.get(record, "CODE");
        customersGoing.push_back(recordNo);
        deletedHere.insert(recordNo);
        if (deliveries.reads() != deliveriesRead) {
            deliveriesGone.clear();
            deliveriesRead = deliveries.reads();
        }
        for (std::size_t d = deliveries.Seek(code); deliveries.Begins(d, code); ++d)
            if (deliveriesGone.insert(deliveries.RecordNo(d)).second) {
                deliveriesGoing.push_back(deliveries.RecordNo(d));
                break;
            }
        if (notesFiles.count(core::UpperCase(code + ".txt"))) notesGoing.push_back(code);
        --headOffices[c.get(record, "HEADOFFICE")];
        ++count;
    }
    if (!deleteGoing()) return -1;
    hold.Release();
    core::CloseAllTables();
    Pack("customer");
    Pack("Cdeliv");
    return count;
}

int DeleteNotesBelow(char letter, std::string_view number) {
    const std::string limit = std::string(1, letter) + core::ZeroPad(number, 8);
    std::error_code ec;
    std::vector<std::filesystem::path> below;
    for (const auto& entry : std::filesystem::directory_iterator(core::DataFolder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const std::string name = entry.path().filename().string();
        if (name.size() != 13 || !SameLetters(name.substr(0, 1), std::string(1, letter)) ||
            !SameLetters(name.substr(9), ".txt"))
            continue;
        if (name < limit) below.push_back(entry.path());
    }
    // Through the table layer's I/O, so that an update undone puts them back.
    for (const auto& path : below)
        table::Io().unlink(path.c_str());
    return static_cast<int>(below.size());
}

int DeleteGroup6666(const DeletionProgress& progress) {
    core::LockUpdates();
    int count = -1;
    if (Open("Product", 2, "GROUP", 2) && Open("Prodmore", 3, "CODE", 3) && Open("Product3", 4, "CODE", 4)) {
        count = 0;
        const auto& p = records::Product;
        while (Finds("6666", 2) && p.get(core::RecordBuffer, "GROUP") == "6666") {
            const std::string record = core::RecordBuffer;
            const std::string code = p.get(record, "CODE");
            if (progress) progress(code + " " + p.get(record, "DESCRIPTIN"));
            core::DeleteRecord(2);
            if (Finds(code, 3)) core::DeleteRecord(3);
            if (Finds(code, 4)) core::DeleteRecord(4);
            ++count;
        }
        core::CloseAllTables();
        Pack("Product");
        Pack("prodmore");
        Pack("Product3");
    }
    core::CloseFile(core::kUpdateLockFile);
    return count;
}

} // namespace supervisor
