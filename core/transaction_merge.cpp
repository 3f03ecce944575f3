/*
 * Merges one party's transactions from several sources into date order, holding one pending record
 * per source. Start fills the pending entries; the caller then takes a source from Next, reads its
 * Date and Record, and calls Advance on it, until Next gives -1. Table sources and held ones
 * follow the same rules for where a period ends. The two functions at the end lay out the
 * statement lines.
 */
#include "transaction_merge.h"

#include <algorithm>

#include "dates.h"
#include "formats.h"
#include "held_tags.h"
#include "platform/table/table.h"
#include "run_state.h"
#include "table_access.h"

namespace core {
namespace {

// Sorts after every date.
const std::string kNone = "z";

} // namespace

// The sizes come from the member sources_, declared first and so already filled; the parameter has
// been moved from.
TransactionMerge::TransactionMerge(std::vector<TransactionSource> sources, const HeldTags* held)
    : sources_(std::move(sources)), held_(sources_.size()), pending_(sources_.size()), fields_(sources_.size()) {
    if (held)
        for (size_t s = 0; s < sources_.size(); ++s) held_[s] = held->Of(sources_[s].slot);
}

void TransactionMerge::Start() {
    for (size_t s = 0; s < sources_.size(); ++s) {
        const std::string key = sources_[s].code + PeriodFrom;
        if (held_[s])
            ExamineHeld(s, held_[s]->Seek(key));
        else
            Examine(s, table::d4seek(Slot(sources_[s].slot), key));
    }
}

int TransactionMerge::Next() const {
    int next = -1;
    std::string earliest = kNone;
    // Pending dates 20240305, 20240302 and 20240302 give source 1, as an equal date does not
    // replace an earlier find. A finished source holds kNone, which is never less than itself.
    for (size_t s = 0; s < pending_.size(); ++s)
        if (pending_[s].date < earliest) {
            earliest = pending_[s].date;
            next = static_cast<int>(s);
        }
    return next;
}

void TransactionMerge::Advance(int source) {
    const auto s = static_cast<size_t>(source);
    if (held_[s]) return ExamineHeld(s, pending_[s].at + 1);
    table::Data4* d = Slot(sources_[s].slot);
    const int back = table::d4go(d, pending_[s].recordNo);
    Examine(s, back == table::r4success ? table::d4skip(d, 1) : back);
}

void TransactionMerge::Examine(size_t s, int result) {
    const TransactionSource& source = sources_[s];
    Pending& p = pending_[s];
    // Reset first, so that every way out without a match leaves the source finished.
    p = {kNone, {}, 0};
    table::Data4* d = Slot(source.slot);
    for (; result != table::r4eof && Positioned(result); result = table::d4skip(d, 1)) {
        const std::string r = GetRecord(source.slot);
        const std::string date = source.layout->get(r, "DATE");
        // The tag runs by code, then date, so the first record outside either bound ends the
        // source.
        if (source.layout->get(r, source.codeField) != source.code || date > PeriodTo) return;
        if (!source.listed || source.listed(r)) {
            p = {date, r, table::d4recNoLow(d)};
            return;
        }
    }
}

// As Examine, along the held entries from `at`.
void TransactionMerge::ExamineHeld(size_t s, std::size_t at) {
    const TransactionSource& source = sources_[s];
    const HeldTag& held = *held_[s];
    auto& [codeField, dateField] = fields_[s];
    if (!codeField) {
        codeField = &source.layout->field(source.codeField);
        dateField = &source.layout->field("DATE");
    }
    const records::Field& codeAt = *codeField;
    const records::Field& dateAt = *dateField;
    // Positions count from 1. The min keeps substr from throwing on a record shorter than the
    // field's start. Padding stays in the view, so source.code must have the field's full width to
    // match.
    auto field = [](std::string_view r, const records::Field& f) {
        return r.substr(std::min(static_cast<size_t>(f.position - 1), r.size()), static_cast<size_t>(f.length));
    };
    Pending& p = pending_[s];
    p.date = kNone;
    p.recordNo = 0;
    for (; at < held.size(); ++at) {
        const std::string_view r = held.Record(at);
        const std::string_view date = field(r, dateAt);
        if (field(r, codeAt) != source.code || date > PeriodTo) break;
        p.record.assign(r);
        if (!source.listed || source.listed(p.record)) {
            p.date.assign(date);
            p.recordNo = held.RecordNo(at);
            p.at = at;
            return;
        }
    }
    // Records that `listed` refused were copied here too.
    p.record.clear();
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
    // These 11 + 38 characters put the balance after column 49, where TransactionLine puts it for
    // a number 8 characters wide.
    return " Br Forward" + std::string(38, ' ') + FormatMoney(balance, 12);
}

} // namespace core
