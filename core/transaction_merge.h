#pragma once
// The transactions of one customer or supplier in a period, merged by date across the tables that
// hold them (adjustments, invoices, receipts or payments, expenses), as the statements list them.
// Each table is read along its code + date tag from code + PeriodFrom up to PeriodTo, or along the
// tag held for the run (HeldTags).
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "records/layout.h"

namespace core {

class HeldTag;
class HeldTags;

// One table of the party's transactions.
struct TransactionSource {
    int slot = 0;
    const records::Layout* layout = nullptr;
    const char* codeField = nullptr; // the field holding the party's code
    std::string code;
    // Records of the party that the listing passes over; none when empty.
    std::function<bool(const std::string& record)> listed;
};

class TransactionMerge {
  public:
    // A source whose slot `held` holds is walked there, with no call to the table.
    explicit TransactionMerge(std::vector<TransactionSource> sources, const HeldTags* held = nullptr);

    // Seeks each source's first transaction of the period.
    void Start();
    // The source of the earliest pending transaction, the first source winning a tie; -1 when
    // every source is done.
    int Next() const;
    // The pending transaction of `source`: its date (yyyymmdd) and record.
    const std::string& Date(int source) const { return pending_[static_cast<size_t>(source)].date; }
    const std::string& Record(int source) const { return pending_[static_cast<size_t>(source)].record; }
    // Goes back to the source's pending record (the caller may have moved the table) and on to the
    // next transaction of the period.
    void Advance(int source);

  private:
    struct Pending {
        std::string date;
        std::string record;
        long recordNo = 0;
        std::size_t at = 0; // the entry of a held source
    };
    void Examine(size_t source, int result);
    void ExamineHeld(size_t source, std::size_t at);

    std::vector<TransactionSource> sources_;
    std::vector<const HeldTag*> held_;
    std::vector<Pending> pending_;
    // The code and date fields of a held source, looked up at its first examination.
    std::vector<std::pair<const records::Field*, const records::Field*>> fields_;
};

// A statement's transaction line: date (yyyymmdd, shown dd-mm-yyyy), a three-letter kind, the
// number, the amount under "Cr" (credit) or "Dr", the running balance and the reference.
std::string TransactionLine(std::string_view date, std::string_view kind, std::string_view number, double amount,
                            bool credit, double balance, std::string_view reference);

// The line that opens the running balance: " Br Forward" and the balance under "Balance".
std::string BroughtForwardLine(double balance);

} // namespace core
