#include "ledger_rebuild.h"

#include <optional>
#include <vector>

#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/ledger_posting.h"
#include "core/numbered_files.h"
#include "core/periods.h"
#include "core/run_state.h"
#include "core/stored_invoice_totals.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "platform/table/table.h"
#include "records/adjust.h"
#include "records/expense.h"
#include "records/genled.h"
#include "records/invoice.h"
#include "records/posting.h"
#include "records/receipt.h"
#include "records/sinvoice.h"
#include "records/sinvprod.h"
#include "records/sinvserv.h"
#include "supervisor/ledger_moves.h"
#include "supervisor/transaction_tables.h"

namespace supervisor {
namespace {

constexpr int kGenledSlot = 7;
constexpr int kGenledTag = 17;
constexpr int kInvoiceSlot = 4; // sinvoice too
constexpr int kDateTag4 = 21;
constexpr int kLineSlot = 5;
constexpr int kLineTag = 15;
constexpr int kSixthSlot = 6; // sinvserv, expense
constexpr int kSixthTag = 16;
constexpr int kNinthSlot = 9; // ADJUST, sadjust, spayment, receipt, posting
constexpr int kNinthTag = 19;
constexpr int kCode2Tag = 22;

constexpr int kCell = records::kGenledCellWidth;

int CellPosition(int offset, int month) {
    return offset + 26 + kCell * month;
}

// The financial month of a date: July 1 .. June 12; a month that is no month counts as 6 + its
// value read as digits, kept within the year.
int MonthOf(const std::string& date) {
    const int m = core::ParseInt(records::Mid(date, 5, 2));
    const int f = m > 6 ? m - 6 : m + 6;
    return f < 1 ? 1 : f > 12 ? 12 : f;
}

// Calls `each` for every record of the slot's date-ordered tag dated within the block: from a
// seek on the block's first date to the first record after its last.
template <class Each> void ReadBlock(int slot, int datePosition, const std::string& start, const std::string& end, Each each) {
    table::Data4* d = core::Slot(slot);
    if (!d) return;
    for (int result = table::d4seek(d, start); core::Positioned(result); result = table::d4skip(d, 1)) {
        const std::string record = core::GetRecord(slot);
        const std::string date = records::Mid(record, datePosition, 8);
        if (date > end) break;
        each(record, MonthOf(date));
    }
}

double Cell(const std::string& record, int offset, int month) {
    return core::NumericValue(records::Mid(record, CellPosition(offset, month), kCell));
}

double BlockSum(const std::string& record, int offset) {
    double sum = 0;
    for (int f = 1; f <= 12; ++f)
        sum += Cell(record, offset, f);
    return sum;
}

} // namespace

// The ledger is read once after the clearing; the adders, carries and balancing change the
// accounts in memory, and the changed ones are written back before another table is opened (a
// table that cannot be opened ends the program with the ledger as far as the run came) and at the
// end. Under the update lock nobody else writes the ledger meanwhile.
void LedgerRebuild::LoadLedger() {
    accounts_.clear();
    codes_.clear();
    table::Data4* d = core::Slot(kGenledSlot);
    for (int result = table::d4top(d); result == 0; result = table::d4skip(d, 1)) {
        std::string record = core::GetRecord(kGenledSlot);
        std::string code = records::Genled.get(record, "CODE");
        codes_.push_back(code);
        accounts_.emplace(std::move(code), Account{std::move(record), table::d4recNoLow(d)});
    }
}

// The account of exactly that code, as a seek on CODE finds the first of a code; never another.
LedgerRebuild::Account* LedgerRebuild::FindAccount(std::string_view code) {
    auto it = accounts_.find(code);
    return it == accounts_.end() ? nullptr : &it->second;
}

void LedgerRebuild::Rewrite(Account& a) {
    a.changed = true;
}

void LedgerRebuild::WriteBack() {
    for (auto& [code, a] : accounts_) {
        if (!a.changed) continue;
        if (!core::Slot(kGenledSlot)) return; // a write failed: the program has ended
        core::RecordBuffer = a.record;
        core::WriteRecord(kGenledSlot, a.recordNo);
        a.changed = false;
    }
}

void LedgerRebuild::Open(const char* name, int slot, const char* tag, int tagSlot) {
    WriteBack();
    core::OpenTable(name, slot, tag, tagSlot);
}

void LedgerRebuild::Stage(const char* text) {
    if (stage_) stage_(text);
}

void LedgerRebuild::ClearArrays() {
    GLAmounts1 = {};
    GLAmounts2 = {};
    GLLineAmounts = {};
}

void LedgerRebuild::AddCells(std::string_view code, const MonthAmounts& amounts, int offset) {
    if (!core::Slot(kGenledSlot)) return; // a table could not be opened: the program has ended
    Account* account = FindAccount(code);
    if (!account) return;
    for (int f = 1; f <= GLMonthCount && f <= 12; ++f)
        records::Put(account->record, CellPosition(offset, f),
                     core::FormatMoney(Cell(account->record, offset, f) + amounts[static_cast<size_t>(f)], kCell));
    Rewrite(*account);
}

void LedgerRebuild::WriteGenLed(std::string_view code1, std::string_view code2, int offset) {
    AddCells(code1, GLAmounts1, offset);
    if (!core::Trim(code2).empty()) AddCells(code2, GLAmounts2, offset);
}

void LedgerRebuild::WriteGenLed2(std::string_view code, int offset) {
    AddCells(code, GLLineAmounts, offset);
}

LedgerMove LedgerRebuild::Into(Sums& sums, int month) {
    return [&sums, month](std::string_view code, double amount) {
        sums[std::string(code)][static_cast<size_t>(month)] += amount;
    };
}

LedgerMove LedgerRebuild::AtOnce(int month, int offset) {
    return [this, month, offset](std::string_view code, double amount) {
        GLLineAmounts = {};
        GLLineAmounts[static_cast<size_t>(month)] = amount;
        WriteGenLed2(code, offset);
    };
}

void LedgerRebuild::Write(const Sums& sums, const std::vector<std::string>& codes, int offset) {
    for (const std::string& code : codes) {
        const auto it = sums.find(code);
        GLAmounts1 = it == sums.end() ? MonthAmounts{} : it->second;
        WriteGenLed(code, "", offset);
    }
}

void LedgerRebuild::ClearLedger() {
    table::Data4* d = core::Slot(kGenledSlot);
    for (int result = table::d4top(d); result == 0 && core::Slot(kGenledSlot); result = table::d4skip(d, 1)) {
        const long recordNo = table::d4recNoLow(d);
        core::RecordBuffer = core::GetRecord(kGenledSlot);
        records::Put(core::RecordBuffer, 38, std::string(472 - 38 + 1, ' '));
        core::WriteRecord(kGenledSlot, recordNo);
    }
    if (core::Slot(kGenledSlot)) LoadLedger();
}

void LedgerRebuild::SalesInvoices(const Block& b) {
    Open("invoice", kInvoiceSlot, "DATE", kDateTag4);
    Open("ADJUST", kNinthSlot, "DATE", kNinthTag);
    Stage("Getting Invoice totals..");
    Sums sales;
    const auto& a = records::Adjust;
    ReadBlock(kInvoiceSlot, records::Invoice.field("DATE").position, b.start, b.end,
              [&](const std::string& r, int f) { SalesInvoiceMoves(r, Into(sales, f)); });
    ReadBlock(kNinthSlot, a.field("DATE").position, b.start, b.end, [&](const std::string& r, int f) {
        if (a.get(r, "ADJTYPE") == "0") CustomerAdjustmentMoves(r, Into(sales, f));
    });

    Stage("Writing Invoice totals..");
    Write(sales, {"2140", "3120", "4010", "6510"}, b.offset);
    core::CloseTable(kInvoiceSlot, {kDateTag4});
    Write(sales, {"2160", "4910"}, b.offset);
    Sums openings;
    ReadBlock(kNinthSlot, a.field("DATE").position, b.start, b.end, [&](const std::string& r, int f) {
        if (a.get(r, "ADJTYPE") == "1") CustomerAdjustmentMoves(r, Into(openings, f));
    });
    core::CloseTable(kNinthSlot, {kNinthTag});
    Write(openings, {"2140"}, b.offset);
}

// The lines of a supplier invoice carry its number alone. Each line table is walked once along its
// INVNUM tag, so that every invoice's lines are summed and posted in the order a seek on its
// number would find them, without a seek per invoice.
void LedgerRebuild::ReadSupplierInvoiceLines() {
    if (linesRead_) return;
    linesRead_ = true;
    auto walk = [](int slot, auto each) {
        table::Data4* d = core::Slot(slot);
        if (!d) return;
        for (int result = table::d4top(d); result == 0; result = table::d4skip(d, 1)) {
            const std::string line = core::GetRecord(slot);
            each(records::Mid(line, 2, 8), line);
        }
    };
    walk(kLineSlot, [&](const std::string& number, const std::string& line) {
        productTotals_[number] += SupplierProductAmount(line);
    });
    walk(kSixthSlot, [&](const std::string& number, const std::string& line) { serviceLines_[number].push_back(line); });
}

void LedgerRebuild::SupplierInvoices(const Block& b) {
    Stage("Getting Purchases...");
    Sums purchases;
    Open("sinvoice", kInvoiceSlot, "DATE", kDateTag4);
    Open("sinvprod", kLineSlot, "INVNUM", kLineTag);
    Open("sinvserv", kSixthSlot, "INVNUM", kSixthTag);
    const auto& h = records::Sinvoice;
    ReadSupplierInvoiceLines();
    static const std::vector<std::string> kNoLines;
    ReadBlock(kInvoiceSlot, h.field("DATE").position, b.start, b.end, [&](const std::string& r, int f) {
        const std::string number = h.get(r, "INVNUM");
        const auto products = productTotals_.find(number);
        const auto services = serviceLines_.find(number);
        SupplierInvoiceMoves(r, products == productTotals_.end() ? 0.0 : products->second,
                             services == serviceLines_.end() ? kNoLines : services->second,
                             Into(purchases, f), AtOnce(f, b.offset));
    });
    core::CloseTable(kInvoiceSlot, {kDateTag4});
    core::CloseTable(kLineSlot, {kLineTag});
    core::CloseTable(kSixthSlot, {kSixthTag});

    Stage("Writing Supplier Invoices....");
    Write(purchases, {"2160", "5020", "4910", "3110", "3120"}, b.offset);
}

void LedgerRebuild::Expenses(const Block& b) {
    Sums expenses;
    Open("expense", kSixthSlot, "DATE", kSixthTag);
    ReadBlock(kSixthSlot, records::Expense.field("DATE").position, b.start, b.end,
              [&](const std::string& r, int f) { ExpenseMoves(r, Into(expenses, f), AtOnce(f, b.offset)); });
    Write(expenses, {"3110", "3120"}, b.offset);
    core::CloseTable(kSixthSlot, {kSixthTag});
}

void LedgerRebuild::SupplierAdjustmentsAndPayments(const Block& b) {
    Stage("Getting Supplier info...");
    if (TableInDataFolder("sadjust")) Open("sadjust", kNinthSlot, "DATE", kNinthTag);
    const auto& s = kSadjust;
    Sums adjustments;
    ReadBlock(kNinthSlot, s.date, b.start, b.end, [&](const std::string& r, int f) {
        if (records::Mid(r, s.adjType, 1) == "0")
            SupplierAdjustmentMoves(r, Into(adjustments, f), AtOnce(f, b.offset));
    });
    Write(adjustments, {"3110", "3120"}, b.offset);
    Sums openings;
    ReadBlock(kNinthSlot, s.date, b.start, b.end, [&](const std::string& r, int f) {
        if (records::Mid(r, s.adjType, 1) == "1")
            SupplierAdjustmentMoves(r, Into(openings, f), AtOnce(f, b.offset));
    });
    core::CloseTable(kNinthSlot, {kNinthTag});
    Write(openings, {"3110"}, b.offset);

    Sums payments;
    if (TableInDataFolder("spayment")) Open("spayment", kNinthSlot, "DATE", kNinthTag);
    ReadBlock(kNinthSlot, kSpayment.date, b.start, b.end,
              [&](const std::string& r, int f) { SupplierPaymentMoves(r, Into(payments, f)); });
    core::CloseTable(kNinthSlot, {kNinthTag});
    Write(payments, {"3110", "2110"}, b.offset);
}

void LedgerRebuild::Receipts(const Block& b) {
    Stage("Getting customer payments...");
    Sums receipts;
    Open("receipt", kNinthSlot, "DATE", kNinthTag);
    ReadBlock(kNinthSlot, records::Receipt.field("DATE").position, b.start, b.end,
              [&](const std::string& r, int f) { ReceiptMoves(r, Into(receipts, f)); });
    core::CloseTable(kNinthSlot, {kNinthTag});
    Write(receipts, {"2140", "2110"}, b.offset);
}

// What the purges carried forward of the block's months, as the transactions they removed would
// have added it.
void LedgerRebuild::Carried(const Block& b) {
    Sums carried;
    std::vector<std::string> codes;
    for (const auto& [key, amount] : carry_.Amounts()) {
        const std::string date = key.second + "01";
        if (date < b.start || date > b.end) continue;
        if (carried.count(key.first) == 0) codes.push_back(key.first);
        carried[key.first][static_cast<size_t>(MonthOf(date))] += amount;
    }
    Write(carried, codes, b.offset);
}

void LedgerRebuild::Postings(const Block& b) {
    Stage("Getting Postings ..");
    Open("posting", kNinthSlot, "CODE1", kNinthTag);
    if (!core::Slot(kNinthSlot) || !core::TakeTag(kNinthSlot, "CODE2", kCode2Tag)) return;
    const auto& p = records::Posting;
    const std::vector<std::string>& codes = codes_;
    table::Data4* d = core::Slot(kNinthSlot);
    // One pass per tag: each account's postings under it, from the block's first date to its last.
    auto pass = [&](const char* codeField, auto amountOf) {
        for (const std::string& code : codes) {
            ClearArrays();
            for (int result = table::d4seek(d, code + b.start); core::Positioned(result); result = table::d4skip(d, 1)) {
                const std::string r = core::GetRecord(kNinthSlot);
                if (p.get(r, codeField) != code || p.get(r, "DATE") > b.end) break;
                GLAmounts1[static_cast<size_t>(MonthOf(p.get(r, "DATE")))] += amountOf(r);
            }
            WriteGenLed(code, "", b.offset);
        }
    };
    // Each ledger takes the amount with the sign the posting's save gave it.
    const int amount = p.field("AMOUNT").position;
    auto signs = [&](const std::string& r) {
        return core::PostingSigns(p.get(r, "CODE1"), p.get(r, "CODE2"), p.get(r, "ADDTAKE"));
    };
    pass("CODE1", [&](const std::string& r) { return signs(r).first * core::FieldVal10(r, amount); });
    core::SelectTag(kNinthSlot, kCode2Tag);
    pass("CODE2", [&](const std::string& r) { return signs(r).second * core::FieldVal10(r, amount); });
    core::CloseTable(kNinthSlot, {kNinthTag, kCode2Tag});
}

std::vector<std::pair<LedgerRebuild::Account*, double>> LedgerRebuild::YearEndOpenings(int offset) {
    std::vector<std::pair<Account*, double>> openings;
    double profit = 0;
    Account* equity = nullptr;
    for (const std::string& code : codes_) {
        auto a = FindAccount(code);
        if (!a) continue;
        const double sum = BlockSum(a->record, offset);
        if (code <= "3999") {
            if (code == "1020")
                equity = a;
            else
                openings.emplace_back(a, sum);
        } else {
            profit += code <= "4999" ? sum : -sum;
        }
    }
    if (equity) openings.emplace_back(equity, BlockSum(equity->record, offset) + profit);
    // The closing stock carries its own year total into July, and opens 5010 with it, as the
    // year-end roll-over and a save's carry of an earlier year do: 2160 moves without it (a manual
    // posting), so its total is not 4910's. Without 4910, 5010 opens with 0, as in the roll-over.
    const Account* closing = FindAccount("4910");
    const double stock = closing ? BlockSum(closing->record, offset) : 0;
    for (const char* code : {"5010", "4910"})
        if (auto a = FindAccount(code)) openings.emplace_back(a, stock);
    return openings;
}

void LedgerRebuild::SetJulyCells(const std::vector<std::pair<Account*, double>>& openings, int offset) {
    for (const auto& [a, value] : openings) {
        records::Put(a->record, CellPosition(offset, 1), core::FormatMoney(value, kCell));
        Rewrite(*a);
    }
}

void LedgerRebuild::YearEndCarry(const Block& from, const Block& into) {
    SetJulyCells(YearEndOpenings(from.offset), into.offset);
}

// The live ledger keeps three years: a year that falls off at a roll-over lives on only in the
// July opening of the oldest block. The transactions of those years are read into the oldest
// block, which is then emptied and opened with what they carry.
void LedgerRebuild::CarryOlderYears(const Block& older) {
    if (!ReadSources(older)) return;
    const auto openings = YearEndOpenings(older.offset);
    for (auto& [code, a] : accounts_) {
        records::Put(a.record, CellPosition(older.offset, 1), std::string(12 * kCell, ' '));
        Rewrite(a);
    }
    SetJulyCells(openings, older.offset);
}

bool LedgerRebuild::ReadSources(const Block& b) {
    Carried(b);
    SalesInvoices(b);
    if (!core::Slot(kGenledSlot)) return false;
    SupplierInvoices(b);
    if (!core::Slot(kGenledSlot)) return false;
    Expenses(b);
    if (!core::Slot(kGenledSlot)) return false;
    SupplierAdjustmentsAndPayments(b);
    if (!core::Slot(kGenledSlot)) return false;
    Receipts(b);
    if (!core::Slot(kGenledSlot)) return false;
    Postings(b);
    return core::Slot(kGenledSlot) != nullptr;
}

void LedgerRebuild::BalanceEquity(const Block blocks[3]) {
    Stage("Balancing Equity....");
    auto equity = FindAccount("1010");
    if (!equity) return;
    records::Put(equity->record, 38, std::string(181 - 38 + 1, ' '));
    records::Put(equity->record, 182, std::string(325 - 182 + 1, ' '));
    records::Put(equity->record, 329, std::string(472 - 329 + 1, ' '));
    Rewrite(*equity);
    const std::vector<std::string>& codes = codes_;
    for (int i = 0; i < 3; ++i) {
        ClearArrays();
        for (const std::string& code : codes) {
            if (code < "1011") continue;
            auto a = FindAccount(code);
            if (!a) continue;
            const double sign = core::AccountSign(code);
            for (int f = 1; f <= 12; ++f)
                GLAmounts1[static_cast<size_t>(f)] += sign * Cell(a->record, blocks[i].offset, f);
        }
        WriteGenLed("1010", "", blocks[i].offset);
    }
}

void LedgerRebuild::Run(std::string_view today) {
    const int y = CurrentFinancialYearStart(today);
    auto year = [](int n) { return std::to_string(n); };
    const Block blocks[3] = {{kThisYearBlock, year(y) + "0701", year(y + 1) + "0630"},
                             {kLastYearBlock, year(y - 1) + "0701", year(y) + "0630"},
                             {kPriorYearBlock, year(y - 2) + "0701", year(y - 1) + "0630"}};
    const Block older{kPriorYearBlock, " ", year(y - 2) + "0630"};

    core::OpenDataFile("gst", core::kGstRateFile, 20);
    core::LockUpdates();
    carry_ = core::ReadLedgerCarry();
    Stage("Clearing Ledgers ..");
    Open("genled", kGenledSlot, "CODE", kGenledTag);
    if (core::Slot(kGenledSlot)) {
        ClearLedger();
        GLMonthCount = 12;
        CarryOlderYears(older);
        for (int i = 2; i >= 0 && core::Slot(kGenledSlot); --i) {
            const Block& b = blocks[i];
            if (!ReadSources(b)) break;
            if (i > 0) YearEndCarry(b, blocks[i - 1]);
        }
        if (core::Slot(kGenledSlot)) BalanceEquity(blocks);
        WriteBack();
        const bool whole = core::Slot(kGenledSlot) != nullptr;
        core::CloseTable(kGenledSlot, {kGenledTag});
        // The ledger now holds the clock's financial year: the main program's next start must
        // not roll it over again.
        if (whole) core::RecordLedgerYear(y);
    }
    core::CloseFile(core::kUpdateLockFile);
    core::CloseFile(core::kGstRateFile);
}

int CurrentFinancialYearStart(std::string_view today) {
    const int clockYear = std::stoi(std::string(today.substr(0, 4)));
    return records::Mid(today, 5, 2) <= "06" ? clockYear - 1 : clockYear;
}

void RebuildLedger(std::string_view today, const std::function<void(const std::string&)>& stage) {
    LedgerRebuild(stage).Run(today);
}

} // namespace supervisor
