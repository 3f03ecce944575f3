#include "balance_runs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/stored_invoice_totals.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "platform/table/file_io.h"
#include "platform/table/table.h"
#include "records/adjust.h"
#include "records/customer.h"
#include "records/expense.h"
#include "records/invoice.h"
#include "records/receipt.h"
#include "records/sinvoice.h"
#include "records/supplier.h"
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

void AddCustomerAdjustments(const std::string& code, const Ageing& a, Working& w) {
    const auto& l = records::Adjust;
    ForEachOfAccount(kAdjustRunSlot, l.field("CUSTCODE").position, code, [&](const std::string& r) {
        AddAged(w, a, l.get(r, "DATE"), core::FieldVal10(r, l.field("TOTAL").position),
                Period(r, l.field("PERIOD").position));
    });
}

void AddCustomerInvoices(const std::string& code, const Ageing& a, Working& w) {
    const auto& l = records::Invoice;
    ForEachOfAccount(kInvoiceRunSlot, l.field("CUSTCODE").position, code, [&](const std::string& r) {
        if (l.get(r, "INVTYPE2") != "0" || l.get(r, "UNFINISHED") == "1") return;
        const core::StoredDocumentTotals totals = core::StoredInvoiceTotals(r);
        AddAged(w, a, l.get(r, "DATE"), totals.nett + totals.gst, 0);
    });
}

void AddCustomerReceipts(const std::string& code, const Ageing& a, Working& w) {
    const auto& l = records::Receipt;
    ForEachOfAccount(kReceiptRunSlot, l.field("CUSTCODE").position, code, [&](const std::string& r) {
        const std::string date = l.get(r, "DATE");
        AddAged(w, a, date, -core::FieldVal8(r, l.field("PAID90").position), 3);
        AddAged(w, a, date, -core::FieldVal8(r, l.field("PAID60").position), 2);
        AddAged(w, a, date, -core::FieldVal8(r, l.field("PAID30").position), 1);
        AddAged(w, a, date, -core::FieldVal8(r, l.field("PAIDCUR").position), 0);
    });
}

void AddSupplierAdjustments(const std::string& code, const Ageing& a, Working& w) {
    const auto& f = kSadjust;
    ForEachOfAccount(kSadjustRunSlot, f.code, code, [&](const std::string& r) {
        AddAged(w, a, records::Mid(r, f.date, 8), core::FieldVal10(r, f.total), Period(r, f.period));
    });
}

void AddSupplierInvoices(const std::string& code, const Ageing& a, Working& w) {
    const auto& l = records::Sinvoice;
    ForEachOfAccount(kSinvoiceRunSlot, l.field("SUPPCODE").position, code, [&](const std::string& r) {
        const double total = core::FieldVal8(r, l.field("TOTALEX").position) + core::FieldVal8(r, l.field("GST").position);
        AddAged(w, a, l.get(r, "DATE"), total, 0);
    });
}

void AddSupplierPayments(const std::string& code, const Ageing& a, Working& w) {
    const auto& f = kSpayment;
    ForEachOfAccount(kSpaymentRunSlot, f.code, code, [&](const std::string& r) {
        AddAged(w, a, records::Mid(r, f.date, 8), -core::FieldVal10(r, f.amount), Period(r, f.period));
    });
}

void AddSupplierExpenses(const std::string& code, const Ageing& a, Working& w) {
    const auto& l = records::Expense;
    ForEachOfAccount(kExpenseRunSlot, l.field("SUPPCODE").position, code, [&](const std::string& r) {
        AddAged(w, a, l.get(r, "DATE"), core::FieldVal10(r, l.field("TOTAL").position), 0);
    });
}

// How the two runs differ, beyond their transactions.
struct AccountRun {
    int slot;
    const records::Layout* layout;
    int nameWidth;
    std::string afterName;
    double tolerance;
    std::string_view checkList;
    bool inactiveTest;
    void (*addTransactions)(const std::string& code, const Ageing& a, Working& w);
};

void AddCustomerTransactions(const std::string& code, const Ageing& a, Working& w) {
    AddCustomerAdjustments(code, a, w);
    AddCustomerInvoices(code, a, w);
    AddCustomerReceipts(code, a, w);
}

void AddSupplierTransactions(const std::string& code, const Ageing& a, Working& w) {
    AddSupplierAdjustments(code, a, w);
    AddSupplierInvoices(code, a, w);
    AddSupplierPayments(code, a, w);
    AddSupplierExpenses(code, a, w);
}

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

// One account under the update lock: read afresh at its number, recomputed, listed when its total
// moved, written back. False when the account was passed over (inactive or gone).
bool RecomputeAccount(const AccountRun& run, long recordNo, const Ageing& ageing, CheckList& list,
                      const BalanceRunHooks& hooks) {
    const auto& l = *run.layout;
    table::Data4* accounts = core::Slot(run.slot);
    if (table::d4go(accounts, recordNo) != 0) return false;
    std::string record = core::GetRecord(run.slot);
    if (record[0] == '*') return false;
    if (run.inactiveTest && l.get(record, "INACTIVE") == "X") return false;

    double oldTotal = 0;
    for (const char* field : kBucketFields)
        oldTotal += core::FieldVal10(record, l.field(field).position);
    const std::string code = l.get(record, "CODE");
    Working w;
    run.addTransactions(code, ageing, w);

    const double newTotal = core::NumericValue(core::FormatMoney(w.now[0] + w.now[1] + w.now[2] + w.now[3], kTotalWidth));
    // Compared in whole cents: 25.01 against 25.00 is one cent, not a hair above it.
    if (std::fabs(core::RoundCents(oldTotal - newTotal)) > run.tolerance + 1e-9) {
        const std::string line = code + " " + l.get(record, "NAME") + run.afterName +
                                 core::FormatMoney(oldTotal, kTotalWidth) + core::FormatMoney(newTotal, kTotalWidth);
        list.add(line);
        if (hooks.checkLine) hooks.checkLine(line);
    }
    MoveNegativeBuckets(w.now);
    for (size_t i = 0; i < 4; ++i)
        l.set(record, kBucketFields[i], core::FormatMoney(w.now[i], kBucketWidth));
    if (ageing.lastMonth) {
        MoveNegativeBuckets(w.lastMonth);
        for (size_t i = 0; i < 4; ++i)
            l.set(record, kLastMonthFields[i], core::FormatMoney(w.lastMonth[i], kBucketWidth));
    }
    core::RecordBuffer = record;
    core::WriteRecord(run.slot, recordNo);
    return true;
}

void EndRun(int lastSlot) {
    for (int slot = kFirstRunSlot; slot <= lastSlot; ++slot)
        core::CloseTable(slot);
    core::CloseFile(core::kGstRateFile);
}

std::string RunAccounts(const AccountRun& run, std::string_view chosenCode, Ageing ageing,
                        const BalanceRunHooks& hooks, int lastSlot) {
    ageing.starts = MonthStarts(core::SystemDate());
    core::Today = core::SystemDate();
    CheckList list(run.checkList);
    if (!list.open()) {
        EndRun(lastSlot);
        return "Could Not Open " + std::string(run.checkList);
    }
    const auto& l = *run.layout;
    table::Data4* accounts = core::Slot(run.slot);
    int result = chosenCode.empty() ? table::d4top(accounts) : core::FindRecord(chosenCode, run.slot);
    core::RunUpdateHold hold;
    hold.Take();
    list.clear();
    while (result == 0) {
        const long recordNo = table::d4recNoLow(accounts);
        const std::string shown = core::GetRecord(run.slot);
        hold.Yield();
        if (hooks.progress) hooks.progress(l.get(shown, "CODE") + " " + l.get(shown, "NAME"));
        hold.Take();
        RecomputeAccount(run, recordNo, ageing, list, hooks);
        if (!core::DataHandles[static_cast<size_t>(run.slot)]) return {}; // a write failed: the program ended
        if (!chosenCode.empty()) break;
        // The screen may have moved the table while it repainted.
        table::d4go(accounts, recordNo);
        result = table::d4skip(accounts, 1);
    }
    hold.Release();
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
    if (!OpenTransactionTable("Adjust", kAdjustRunSlot) || !OpenTransactionTable("Invoice", kInvoiceRunSlot) ||
        !OpenTransactionTable("receipt", kReceiptRunSlot))
        return {};
    const AccountRun run{kCustomerSlot,     &records::Customer, 32,   " ", 0.02, kCustomerCheckList,
                         true,              &AddCustomerTransactions};
    Ageing ageing;
    ageing.lastMonth = lastMonth;
    return RunAccounts(run, chosenCode, ageing, hooks, kReceiptRunSlot);
}

std::string RecomputeSupplierBalances(const BalanceRunHooks& hooks) {
    core::OpenDataFile("gst", core::kGstRateFile, 20);
    auto open = [](std::string_view name, int slot, bool always) {
        return (!always && !TableInDataFolder(name)) || OpenTransactionTable(name, slot);
    };
    if (!open("Sadjust", kSadjustRunSlot, false) || !open("Sinvoice", kSinvoiceRunSlot, true) ||
        !open("Spayment", kSpaymentRunSlot, false) || !open("Expense", kExpenseRunSlot, true))
        return {};
    const AccountRun run{kSupplierSlot, &records::Supplier, 30, "   ", 0.01, kSupplierCheckList,
                         false,         &AddSupplierTransactions};
    return RunAccounts(run, {}, Ageing{}, hooks, kExpenseRunSlot);
}

} // namespace supervisor
