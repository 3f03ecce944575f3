#pragma once
// The ledger rebuild of the Readjust screen: every month cell of every ledger account thrown away
// and worked out again from the sales invoices, customer adjustments and receipts, supplier
// invoices with their lines, expenses, supplier adjustments and payments, and the manual postings,
// for the three year blocks, together with what the purges carried forward of the transactions
// they removed; each older year carried into the next as opening balances (the years before the
// oldest block into its July, as the year-end roll-over leaves them), and 1010 balanced at the end.
// It runs under the update lock from the clearing to the balancing, so no save at another desk
// posts into a cell between the rebuild's read and its rewrite.
#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/ledger_carry.h"
#include "supervisor/ledger_moves.h"

namespace supervisor {

// The year blocks of a genled record: the offset of block 1 (this financial year), 2 and 3.
inline constexpr int kThisYearBlock = 0;
inline constexpr int kLastYearBlock = 144;
inline constexpr int kPriorYearBlock = 291;

class LedgerRebuild {
  public:
    // Amounts by financial month 1 (July) .. 12 (June); element 0 unused.
    using MonthAmounts = std::array<double, 13>;

    // `stage` shows each stage text as the run reaches it.
    explicit LedgerRebuild(std::function<void(const std::string&)> stage) : stage_(std::move(stage)) {}

    // The whole rebuild; the clock date `today` (yyyymmdd) places the year blocks.
    void Run(std::string_view today);

    // Adds GLAmounts1 to the cells of block `offset` of account code1, and GLAmounts2 to those of
    // code2 unless it is blank; an account not in the ledger is passed over.
    void WriteGenLed(std::string_view code1, std::string_view code2, int offset);
    // The same with GLLineAmounts for one account.
    void WriteGenLed2(std::string_view code, int offset);

    MonthAmounts GLAmounts1{}, GLAmounts2{}, GLLineAmounts{};
    std::int16_t GLMonthCount = 12;

  private:
    // A group of sources' month amounts by account, written to the ledger together.
    using Sums = std::map<std::string, MonthAmounts, std::less<>>;
    struct Block {
        int offset;
        std::string start, end;
    };
    // An account as the run holds it: read once, changed in memory and written back before the
    // run opens another table and at its end.
    struct Account {
        std::string record;
        long recordNo = 0;
        bool changed = false;
    };
    void LoadLedger();
    Account* FindAccount(std::string_view code);
    void Rewrite(Account& a);
    void WriteBack();
    void Open(const char* name, int slot, const char* tag, int tagSlot);
    void ReadSupplierInvoiceLines();
    void ClearArrays();
    // A move into the group's amounts of the month; one written into the ledger at once.
    static LedgerMove Into(Sums& sums, int month);
    LedgerMove AtOnce(int month, int offset);
    // Adds the group's amounts of each of `codes`, in that order (an account without any: 0).
    void Write(const Sums& sums, const std::vector<std::string>& codes, int offset);
    void Carried(const Block& b);
    void AddCells(std::string_view code, const MonthAmounts& amounts, int offset);
    void ClearLedger();
    void SalesInvoices(const Block& b);
    void SupplierInvoices(const Block& b);
    void Expenses(const Block& b);
    void SupplierAdjustmentsAndPayments(const Block& b);
    void Receipts(const Block& b);
    void Postings(const Block& b);
    bool ReadSources(const Block& b); // false when the program has ended
    std::vector<std::pair<Account*, double>> YearEndOpenings(int offset);
    void SetJulyCells(const std::vector<std::pair<Account*, double>>& openings, int offset);
    void YearEndCarry(const Block& from, const Block& into);
    void CarryOlderYears(const Block& older);
    void BalanceEquity(const Block blocks[3]);
    void Stage(const char* text);

    std::function<void(const std::string&)> stage_;
    // The ledger by code (the first account of a code in code order), and every account's code in
    // code order.
    std::map<std::string, Account, std::less<>> accounts_;
    std::vector<std::string> codes_;
    // The supplier invoice lines by invoice number, read once: the products' total, and the
    // service lines in the order of the INVNUM tag.
    bool linesRead_ = false;
    std::map<std::string, double> productTotals_;
    std::map<std::string, std::vector<std::string>> serviceLines_;
    // What the purges carried forward of the transactions they removed.
    core::LedgerCarry carry_;
};

// The calendar year in which the financial year of the clock date `today` (yyyymmdd) began: the
// rebuild's block 1 runs from 1 July of it.
int CurrentFinancialYearStart(std::string_view today);

// Runs the rebuild on the clock date `today`; a complete run records that the ledger holds the
// financial year of `today` (core::RecordLedgerYear), so that it is not rolled over again.
void RebuildLedger(std::string_view today, const std::function<void(const std::string&)>& stage);

} // namespace supervisor
