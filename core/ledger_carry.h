#pragma once
// What the transactions removed by the housekeeping purge had made of the ledger, less what the
// balance-forward records written in their place make of it, by account and month. The ledger
// rebuild adds it to what it makes of the transactions that are left, so that a purge followed by
// a rebuild leaves every ledger cell as it was.
//
// It is kept in Ledcarry.dat in the data folder: one 24-byte record per account and month, in
// code and month order: the account code (4), the month (yyyymm, 6; blanks for records that bore
// no date), the amount as a ledger cell (FormatMoney, 12), CR LF. Only the holder of the update
// lock writes it, through the update's journal.
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace core {

class LedgerCarry {
  public:
    using Key = std::pair<std::string, std::string>; // account code, month yyyymm

    // Adds `amount` to `code`'s amount of the month of `date` (yyyymmdd).
    void Add(std::string_view code, std::string_view date, double amount);
    bool Empty() const { return amounts_.empty(); }
    const std::map<Key, double>& Amounts() const { return amounts_; }

  private:
    std::map<Key, double> amounts_;
};

// The carry kept in the data folder; empty when there is none.
LedgerCarry ReadLedgerCarry();

// Adds `more` to the carry kept in the data folder. The caller holds the update lock.
void AddToLedgerCarry(const LedgerCarry& more);

// What the documents the purge removed put into the ledger accounts that the BAS figures stand
// for, by the day of each document: its sales with GST (4010) and their GST (6510) for a customer
// document, its purchases with GST (3110) and their GST (out of 3120) for a supplier document.
// Receipts, payments and opening balances (the purge's own balances forward among them) feed no
// BAS figure and are not among them.
//
// It is kept in Purgebas.dat in the data folder: one 23-byte record per figure and day, in that
// order: the figure's letter (1), the day (yyyymmdd, 8; blanks for records that bore no date), the
// amount as a ledger cell (FormatMoney, 12), CR LF. Only the holder of the update lock writes it,
// through the update's journal. A folder purged before the file was kept has none.
class PurgedFigures {
  public:
    enum Figure : char { SalesWithGst = 'S', GstOnSales = 'G', PurchasesWithGst = 'P', GstOnPurchases = 'T' };

    void Add(Figure figure, std::string_view date, double amount);
    bool Empty() const { return amounts_.empty(); }
    // The figure's amounts of the days `from` to `to` (yyyymmdd) added up.
    double Total(Figure figure, std::string_view from, std::string_view to) const;
    const std::map<std::pair<char, std::string>, double>& Amounts() const { return amounts_; }

  private:
    std::map<std::pair<char, std::string>, double> amounts_;
};

// The figures kept in the data folder; nothing when there are none (`kept` false when the folder
// has no Purgebas.dat).
PurgedFigures ReadPurgedFigures(bool* kept = nullptr);

// Adds `more` to the figures kept in the data folder. The caller holds the update lock.
void AddToPurgedFigures(const PurgedFigures& more);

} // namespace core
