#include "transaction_merge.h"

#include "dates.h"
#include "formats.h"
#include "platform/table/table.h"
#include "run_state.h"
#include "table_access.h"

namespace core {
namespace {

// Sorts after every date.
const std::string kNone = "z";

} // namespace

TransactionMerge::TransactionMerge(std::vector<TransactionSource> sources)
    : sources_(std::move(sources)), pending_(sources_.size()) {}

void TransactionMerge::Start() {
    for (size_t s = 0; s < sources_.size(); ++s)
        Examine(s, table::d4seek(Slot(sources_[s].slot), sources_[s].code + PeriodFrom));
}

int TransactionMerge::Next() const {
    int next = -1;
    std::string earliest = kNone;
    for (size_t s = 0; s < pending_.size(); ++s)
        if (pending_[s].date < earliest) {
            earliest = pending_[s].date;
            next = static_cast<int>(s);
        }
    return next;
}

void TransactionMerge::Advance(int source) {
    const auto s = static_cast<size_t>(source);
    table::Data4* d = Slot(sources_[s].slot);
    table::d4go(d, pending_[s].recordNo);
    Examine(s, table::d4skip(d, 1));
}

void TransactionMerge::Examine(size_t s, int result) {
    const TransactionSource& source = sources_[s];
    Pending& p = pending_[s];
    p = {kNone, {}, 0};
    table::Data4* d = Slot(source.slot);
    for (; result != table::r4eof && Positioned(result); result = table::d4skip(d, 1)) {
        const std::string r = GetRecord(source.slot);
        const std::string date = source.layout->get(r, "DATE");
        if (source.layout->get(r, source.codeField) != source.code || date > PeriodTo) return;
        if (!source.listed || source.listed(r)) {
            p = {date, r, table::d4recNoLow(d)};
            return;
        }
    }
}

std::string TransactionLine(std::string_view date, std::string_view kind, std::string_view number, double amount,
                            bool credit, double balance, std::string_view reference) {
    const std::string money = FormatMoney(amount, 12);
    const std::string blank(12, ' ');
    return " " + DateToDisplay(date) + " " + std::string(kind) + " " + std::string(number) + " " +
           (credit ? money : blank) + (credit ? blank : money) + FormatMoney(balance, 12) + " " +
           std::string(reference);
}

std::string BroughtForwardLine(double balance) {
    return " Br Forward" + std::string(38, ' ') + FormatMoney(balance, 12);
}

} // namespace core
