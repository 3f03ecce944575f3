#include "balance_runs.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/ageing.h"
#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/numbered_files.h"
#include "core/run_failures.h"
#include "core/run_state.h"
#include "core/stored_invoice_totals.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "platform/table/file_io.h"
#include "platform/table/resolve_data_file.h"
#include "platform/table/table.h"
#include "records/adjust.h"
#include "records/customer.h"
#include "records/expense.h"
#include "records/invoice.h"
#include "records/receipt.h"
#include "records/sinvoice.h"
#include "records/supplier.h"
#include "supervisor/run_tables.h"
#include "supervisor/transaction_tables.h"

namespace supervisor {
namespace {

constexpr int kCustomerSlot = 1;
constexpr int kSupplierSlot = 2;
constexpr int kFirstRunSlot = 3;
constexpr int kBucketWidth = 10;
constexpr int kTotalWidth = 14;

const char* const kBucketFields[4] = {"CURRENT", "DAYS30", "DAYS60", "DAYS90"};
const char* const kLastMonthFields[4] = {"LMCURRENT", "LMDAYS30", "LMDAYS60", "LMDAYS90"};

std::string MonthStart(int year, int month) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d01", year, month);
    return text;
}

// What a run knows of dates: the month starts and whether the last-month buckets are rebuilt.
struct Ageing {
    MonthStartDates starts;
    bool lastMonth = false;
};

struct Working {
    Buckets now{};
    Buckets lastMonth{};
};

// Adds `amount` into the bucket of the date's age moved `older` buckets on (at most the oldest),
// and the same into the last-month buckets for a date before this month when they are rebuilt.
void AddAged(Working& w, const Ageing& a, const std::string& date, double amount, int older) {
    const auto& s = a.starts;
    const int age = std::min(3, AgeOfDate(date, s.s1, s.s2, s.s3) + older);
    w.now[static_cast<size_t>(age)] += amount;
    if (a.lastMonth && date < s.s1) {
        const int lmAge = std::min(3, AgeOfDate(date, s.s2, s.s3, s.s4) + older);
        w.lastMonth[static_cast<size_t>(lmAge)] += amount;
    }
}

int Period(const std::string& record, int position) {
    return std::clamp(static_cast<int>(core::ParseInt(records::Mid(record, position, 1))), 0, 3);
}

// Each amount a transaction adds to its account: its date, the amount, and how many buckets older
// than its date's it counts.
using Post = std::function<void(const std::string& date, double amount, int older)>;

void AdjustmentPostings(const std::string& r, const Post& post) {
    const auto& l = records::Adjust;
    post(l.get(r, "DATE"), core::FieldVal10(r, l.field("TOTAL").position), Period(r, l.field("PERIOD").position));
}

void InvoicePostings(const std::string& r, const Post& post) {
    const auto& l = records::Invoice;
    if (l.get(r, "INVTYPE2") != "0" || l.get(r, "UNFINISHED") == "1") return;
    const core::StoredDocumentTotals totals = core::StoredInvoiceTotals(r);
    post(l.get(r, "DATE"), totals.nett + totals.gst, 0);
}

void ReceiptPostings(const std::string& r, const Post& post) {
    const auto& l = records::Receipt;
    const std::string date = l.get(r, "DATE");
    post(date, -core::FieldVal8(r, l.field("PAID90").position), 3);
    post(date, -core::FieldVal8(r, l.field("PAID60").position), 2);
    post(date, -core::FieldVal8(r, l.field("PAID30").position), 1);
    post(date, -core::FieldVal8(r, l.field("PAIDCUR").position), 0);
}

void SupplierAdjustmentPostings(const std::string& r, const Post& post) {
    const auto& f = kSadjust;
    post(records::Mid(r, f.date, 8), core::FieldVal10(r, f.total), Period(r, f.period));
}

void SupplierInvoicePostings(const std::string& r, const Post& post) {
    const auto& l = records::Sinvoice;
    const double total = core::FieldVal8(r, l.field("TOTALEX").position) + core::FieldVal8(r, l.field("GST").position);
    post(l.get(r, "DATE"), total, 0);
}

void SupplierPaymentPostings(const std::string& r, const Post& post) {
    const auto& f = kSpayment;
    post(records::Mid(r, f.date, 8), -core::FieldVal10(r, f.amount), Period(r, f.period));
}

void ExpensePostings(const std::string& r, const Post& post) {
    const auto& l = records::Expense;
    post(l.get(r, "DATE"), core::FieldVal10(r, l.field("TOTAL").position), 0);
}

// A table of an account's transactions, read in this order for each account.
struct TransactionTable {
    std::string_view name;
    int slot;
    int codePosition;
    bool optional; // a data folder may lack it: read as empty
    void (*postings)(const std::string& record, const Post& post);
};

std::vector<TransactionTable> CustomerTransactions() {
    return {{"Adjust", kAdjustRunSlot, records::Adjust.field("CUSTCODE").position, false, &AdjustmentPostings},
            {"Invoice", kInvoiceRunSlot, records::Invoice.field("CUSTCODE").position, false, &InvoicePostings},
            {"receipt", kReceiptRunSlot, records::Receipt.field("CUSTCODE").position, false, &ReceiptPostings}};
}

std::vector<TransactionTable> SupplierTransactions() {
    return {{"Sadjust", kSadjustRunSlot, kSadjust.code, true, &SupplierAdjustmentPostings},
            {"Sinvoice", kSinvoiceRunSlot, records::Sinvoice.field("SUPPCODE").position, false,
             &SupplierInvoicePostings},
            {"Spayment", kSpaymentRunSlot, kSpayment.code, true, &SupplierPaymentPostings},
            {"Expense", kExpenseRunSlot, records::Expense.field("SUPPCODE").position, false, &ExpensePostings}};
}

// How the two runs differ, beyond their transactions.
struct AccountRun {
    int slot;
    const core::Party& party;
    int nameWidth;
    std::string afterName;
    double tolerance;
    std::string_view checkList;
    bool inactiveTest;
    std::vector<TransactionTable> transactions;
};

// The run's check list. It is emptied and written under the update lock, through the table
// layer's I/O, so that the journal of each hold keeps what it had: a run killed half way leaves the
// list as the accounts it wrote back left it, the last list where it wrote none.
class CheckList {
  public:
    explicit CheckList(std::string_view name)
        : fd_(table::Io().open(table::ResolveDataFile(core::DataFolder, name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC,
                               0666)) {}
    ~CheckList() {
        if (fd_ >= 0) table::Io().close(fd_);
    }
    CheckList(const CheckList&) = delete;
    CheckList& operator=(const CheckList&) = delete;
    bool open() const { return fd_ >= 0; }
    // The list of this run begins: the last one goes, under the lock.
    void clear() {
        table::Io().ftruncate(fd_, 0);
        at_ = 0;
    }
    void add(const std::string& line) {
        const std::string text = line + "\r\n";
        if (table::WriteAt(fd_, text.data(), text.size(), at_)) at_ += static_cast<off_t>(text.size());
    }

  private:
    int fd_;
    off_t at_ = 0;
};

// The account `record`, as stored, recomputed from its transactions (`addTransactions(code,
// working)`): its buckets rewritten in `record`, and its check list line in `line` when its total
// moved (else empty). False when the account is passed over (deleted or inactive).
template <class AddTransactions>
bool Recomputed(const AccountRun& run, std::string& record, const Ageing& ageing, AddTransactions addTransactions,
                std::string& line) {
    const auto& l = run.party.layout;
    line.clear();
    if (record[0] == '*') return false;
    if (run.inactiveTest && l.get(record, "INACTIVE") == "X") return false;

    const double oldTotal = core::AccountBalance(record, run.party);
    const std::string code = l.get(record, "CODE");
    Working w;
    addTransactions(code, w);

    const double newTotal = core::NumericValue(core::FormatMoney(w.now[0] + w.now[1] + w.now[2] + w.now[3], kTotalWidth));
    // Compared in whole cents: 25.01 against 25.00 is one cent, not a hair above it.
    if (std::fabs(core::RoundCents(oldTotal - newTotal)) > run.tolerance + 1e-9) {
        line = code + " " + l.get(record, "NAME") + run.afterName + core::FormatMoney(oldTotal, kTotalWidth) +
               core::FormatMoney(newTotal, kTotalWidth);
    }
    MoveNegativeBuckets(w.now);
    for (size_t i = 0; i < 4; ++i)
        l.set(record, kBucketFields[i], core::FormatMoney(w.now[i], kBucketWidth));
    if (ageing.lastMonth) {
        MoveNegativeBuckets(w.lastMonth);
        for (size_t i = 0; i < 4; ++i)
            l.set(record, kLastMonthFields[i], core::FormatMoney(w.lastMonth[i], kBucketWidth));
    }
    return true;
}

void ListLine(const std::string& line, CheckList& list, const BalanceRunHooks& hooks) {
    if (line.empty()) return;
    list.add(line);
    if (hooks.checkLine) hooks.checkLine(line);
}

// The fields a run reads and writes of an account.
std::vector<std::string_view> AccountFields(const AccountRun& run, const Ageing& ageing) {
    std::vector<std::string_view> names = {"CODE", "NAME"};
    if (run.inactiveTest) names.push_back("INACTIVE");
    names.insert(names.end(), std::begin(kBucketFields), std::end(kBucketFields));
    if (ageing.lastMonth) names.insert(names.end(), std::begin(kLastMonthFields), std::end(kLastMonthFields));
    return names;
}

// One account under the update lock, the old way: read afresh at its number, each transaction
// table sought at its code and walked, the account written back.
void RecomputeAccount(const AccountRun& run, long recordNo, const Ageing& ageing, CheckList& list,
                      const BalanceRunHooks& hooks) {
    if (table::d4go(core::Slot(run.slot), recordNo) != 0) return;
    std::string record = core::GetRecord(run.slot);
    const std::string before = record;
    auto add = [&](const std::string& code, Working& w) {
        for (const TransactionTable& t : run.transactions)
            ForEachOfAccount(t.slot, t.codePosition, code, [&](const std::string& r) {
                t.postings(r, [&](const std::string& date, double amount, int older) {
                    AddAged(w, ageing, date, amount, older);
                });
            });
    };
    // Written only when its buckets change, as the run over every account writes.
    std::string line;
    const bool counted = Recomputed(run, record, ageing, add, line);
    ListLine(line, list, hooks);
    if (!counted || record == before) return;
    core::RecordBuffer = record;
    core::WriteRecord(run.slot, recordNo);
}

// What a held transaction table keeps of a record: the account's code, then each posting as its
// date, amount and ageing.
constexpr size_t kPostingBytes = 8 + sizeof(double) + 1;

RunTable::Keep KeepPostings(const TransactionTable& t) {
    return [&t](std::string_view record, std::string& kept) {
        const std::string r(record);
        std::string code = records::Mid(r, t.codePosition, 6);
        code.resize(6, ' ');
        kept += code;
        t.postings(r, [&](const std::string& date, double amount, int older) {
            std::string bytes = date;
            bytes.resize(8, ' ');
            bytes.append(reinterpret_cast<const char*>(&amount), sizeof amount);
            bytes.push_back(static_cast<char>(older));
            kept += bytes;
        });
    };
}

void EndRun(int lastSlot) {
    for (int slot = kFirstRunSlot; slot <= lastSlot; ++slot)
        core::CloseTable(slot);
    core::CloseFile(core::kGstRateFile);
}

// The accounts of a chosen code, each read afresh and recomputed under the update lock.
void RunChosen(const AccountRun& run, std::string_view chosenCode, const Ageing& ageing, CheckList& list,
               const BalanceRunHooks& hooks) {
    const auto& l = run.party.layout;
    const bool found = core::FindRecord(chosenCode, run.slot) == 0;
    const long recordNo = table::d4recNoLow(core::Slot(run.slot));
    const std::string shown = core::GetRecord(run.slot);
    core::RunUpdateHold hold;
    hold.Take();
    list.clear();
    if (!found) return;
    hold.Yield();
    if (hooks.progress) hooks.progress(l.get(shown, "CODE") + " " + l.get(shown, "NAME"));
    hold.Take();
    RecomputeAccount(run, recordNo, ageing, list, hooks);
}

// The code a held transaction keeps first, or an account's, without its blanks.
std::string_view CodeOf(std::string_view kept) {
    kept = kept.substr(0, std::min<size_t>(kept.size(), 6));
    while (!kept.empty() && kept.back() == ' ')
        kept.remove_suffix(1);
    return kept;
}

// Every account, from the tables held in memory (run_tables.h): the accounts in the order of their
// slot's tag, and each transaction table by account. Every account is worked out from the tables
// read before the lock is taken, so that no desk waits for the working; under the lock, in the walk,
// only an account that other desks' saves changed since (it, or a transaction of its code) is worked
// out again. An account is written only when its buckets change, over the record as it stands
// (read under the table's lock as the writes of a hold are made together), and the table's stamp
// taken again before the hold lets go.
void RunEvery(const AccountRun& run, const Ageing& ageing, CheckList& list, const BalanceRunHooks& hooks) {
    const auto& l = run.party.layout;
    const KeptFields fields(l, AccountFields(run, ageing));
    RunTable accounts(run.slot, l.name(), fields.Keeper());
    std::vector<std::unique_ptr<RunTable>> transactions;
    for (const TransactionTable& t : run.transactions)
        transactions.push_back(std::make_unique<RunTable>(t.slot, t.name, KeepPostings(t)));
    auto add = [&](const std::string& code, Working& w) {
        for (auto& t : transactions) {
            for (size_t at = t->Seek(code + " "); at < t->size(); ++at) {
                const std::string_view kept = t->Kept(at);
                if (kept.substr(0, 6) != code) break;
                for (size_t p = 6; p + kPostingBytes <= kept.size(); p += kPostingBytes) {
                    double amount;
                    std::memcpy(&amount, kept.data() + p + 8, sizeof amount);
                    AddAged(w, ageing, std::string(kept.substr(p, 8)), amount, kept[p + 8 + sizeof amount]);
                }
            }
        }
    };
    std::vector<RunTable*> tables = {&accounts};
    for (auto& t : transactions)
        tables.push_back(t.get());

    std::vector<const records::Field*> written;
    for (const char* field : kBucketFields)
        written.push_back(&l.field(field));
    if (ageing.lastMonth)
        for (const char* field : kLastMonthFields)
            written.push_back(&l.field(field));
    // What an account comes to, worked out from what was kept of it (`kept`): its check list line,
    // and the bytes of the fields written (`written`, one after another), empty when its buckets
    // stay as they are or it is passed over.
    struct Worked {
        std::string kept, line, bytes;
    };
    auto workOut = [&](std::string_view kept, Worked& w) {
        w.kept.assign(kept);
        std::string record = fields.Record(kept);
        const std::string before = record;
        w.bytes.clear();
        if (!Recomputed(run, record, ageing, add, w.line) || record == before) return;
        for (const records::Field* f : written)
            w.bytes.append(record, static_cast<size_t>(f->position - 1), static_cast<size_t>(f->length));
    };
    // The codes whose transactions other desks wrote since the accounts were worked out, and the
    // tables read whole since.
    std::unordered_map<long, Worked> ahead;
    std::unordered_set<std::string> touched;
    std::vector<size_t> wholeReads;
    auto readWholeSince = [&] {
        for (size_t i = 0; i < transactions.size(); ++i)
            if (transactions[i]->wholeReads() != wholeReads[i]) return true;
        return false;
    };
    auto workOutEvery = [&] {
        if (!wholeReads.empty() && !readWholeSince()) return;
        ahead.clear();
        ahead.reserve(accounts.size());
        for (size_t at = 0; at < accounts.size(); ++at)
            workOut(accounts.Kept(at), ahead[accounts.RecordNo(at)]);
        touched.clear();
        wholeReads.clear();
        for (auto& t : transactions)
            wholeReads.push_back(t->wholeReads());
    };
    for (auto& t : transactions)
        t->OnTouched([&](std::string_view was, std::string_view now) {
            touched.emplace(CodeOf(was));
            touched.emplace(CodeOf(now));
        });
    core::RunUpdateHold hold;
    if (!ReadStamped(tables)) return;
    workOutEvery();

    QueuedWrites writes(run.slot, accounts);
    // The last check list goes in the update of the run's first account, so that a run that dies
    // before that is through leaves it, and the tables are read before the lock is taken, so that no
    // desk waits for the reading.
    bool cleared = false;
    auto clear = [&] {
        if (!cleared) list.clear();
        cleared = true;
    };
    auto show = [&](std::string_view kept) {
        hold.Yield();
        if (hooks.progress) hooks.progress(std::string(fields.Get(kept, 0)) + " " + std::string(fields.Get(kept, 1)));
    };
    Worked now;
    const bool walked = WalkHeld(
        accounts, tables, hold, show,
        [&](size_t at) {
            clear();
            const long recordNo = accounts.RecordNo(at);
            const std::string_view kept = accounts.Kept(at);
            auto it = ahead.find(recordNo);
            const bool current = it != ahead.end() && it->second.kept == kept &&
                                 (touched.empty() || !touched.count(std::string(CodeOf(fields.Get(kept, 0))))) &&
                                 !readWholeSince();
            if (!current) workOut(kept, now);
            const Worked& w = current ? it->second : now;
            ListLine(w.line, list, hooks);
            size_t from = 0;
            for (const records::Field* f : written) {
                if (w.bytes.empty()) break;
                if (!writes.Put(recordNo, f->position,
                                std::string_view(w.bytes).substr(from, static_cast<size_t>(f->length))))
                    return false;
                from += static_cast<size_t>(f->length);
            }
            return true;
        },
        [&] { return writes.Flush(); }, workOutEvery);
    // The last writes, under the walk's last hold.
    if (walked && hold.Held() && !writes.Flush()) return;
    if (walked && !cleared) {
        hold.Take();
        if (hold.Held()) clear();
    }
}

std::string RunAccounts(const AccountRun& run, std::string_view chosenCode, Ageing ageing,
                        const BalanceRunHooks& hooks, int lastSlot) {
    ageing.starts = MonthStarts(core::SystemDate());
    core::Today = core::SystemDate();
    CheckList list(run.checkList);
    if (!list.open()) {
        const int error = errno;
        EndRun(lastSlot);
        return "Could Not Open " + std::string(run.checkList) +
               core::FileFailureCause(table::ResolveDataFile(core::DataFolder, run.checkList), error);
    }
    if (chosenCode.empty())
        RunEvery(run, ageing, list, hooks);
    else
        RunChosen(run, chosenCode, ageing, list, hooks);
    if (!core::DataHandles[static_cast<size_t>(run.slot)]) return {}; // the program ended
    EndRun(lastSlot);
    return {};
}

} // namespace

MonthStartDates MonthStarts(std::string_view today) {
    int year = std::stoi(std::string(today.substr(0, 4)));
    int month = std::stoi(std::string(today.substr(4, 2)));
    MonthStartDates starts;
    std::string* each[] = {&starts.s1, &starts.s2, &starts.s3, &starts.s4};
    for (std::string* start : each) {
        *start = MonthStart(year, month);
        if (--month == 0) {
            month = 12;
            --year;
        }
    }
    return starts;
}

int AgeOfDate(std::string_view date, std::string_view a1, std::string_view a2, std::string_view a3) {
    if (date >= a1) return 0;
    if (date >= a2) return 1;
    if (date >= a3) return 2;
    return 3;
}

void MoveNegativeBuckets(Buckets& b) {
    for (size_t i = 0; i < 3; ++i)
        if (b[i] < 0) {
            b[i + 1] += b[i];
            b[i] = 0;
        }
    for (size_t i = 3; i > 0; --i)
        if (b[i] < 0) {
            b[i - 1] += b[i];
            b[i] = 0;
        }
}

std::string RecomputeCustomerBalances(std::string_view chosenCode, bool lastMonth, const BalanceRunHooks& hooks) {
    core::OpenDataFile("gst", core::kGstRateFile, 20);
    const AccountRun run{kCustomerSlot, core::kCustomerParty, 32,   " ",
                         0.02,          kCustomerCheckList,   true, CustomerTransactions()};
    for (const TransactionTable& t : run.transactions)
        if (!OpenTransactionTable(t.name, t.slot)) return {};
    Ageing ageing;
    ageing.lastMonth = lastMonth;
    return RunAccounts(run, chosenCode, ageing, hooks, kReceiptRunSlot);
}

std::string RecomputeSupplierBalances(const BalanceRunHooks& hooks) {
    core::OpenDataFile("gst", core::kGstRateFile, 20);
    const AccountRun run{kSupplierSlot, core::kSupplierParty, 30,    "   ",
                         0.01,          kSupplierCheckList,   false, SupplierTransactions()};
    for (const TransactionTable& t : run.transactions)
        if ((!t.optional || TableInDataFolder(t.name)) && !OpenTransactionTable(t.name, t.slot)) return {};
    return RunAccounts(run, {}, Ageing{}, hooks, kExpenseRunSlot);
}

} // namespace supervisor
