#pragma once
// The last day up to which the housekeeping purge removed each kind of document, so that a report
// over a period the purge reached can say so instead of showing what is left as if it were all.
//
// Kept in Purged.dat in the data folder: one 19-byte record per kind of document a purge removed,
// the kind's letter (1), the cut-off day (yyyymmdd, 8), the day of the purge that removed up to it
// (yyyymmdd, 8), CR LF. A folder no purge has written it for (never purged, or purged before the
// file was kept) has no cut-off: its reports are as they always were. Only the holder of the
// update lock writes it, through the update's journal.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace core {

enum class PurgedDocuments : char {
    Customer = 'C',         // invoices, adjustments, receipts and jobs
    SupplierInvoices = 'I', // supplier invoices with their lines
    Supplier = 'S',         // supplier adjustments, payments, expenses and purchase orders
};

struct PurgeCutOff {
    std::string cutOff;   // yyyymmdd; empty when no purge is recorded
    std::string purgedOn; // yyyymmdd: the day of that purge
};

// The cut-off of the last purge of `kind` recorded in the data folder.
PurgeCutOff LastPurge(PurgedDocuments kind);

// Records that the purge of `purgedOn` removed documents of `kind` up to `cutOff` (yyyymmdd). An
// earlier or equal cut-off than the one recorded changes nothing: the documents before it are gone
// already. The caller holds the update lock.
void RecordPurge(PurgedDocuments kind, std::string_view cutOff, std::string_view purgedOn);

// A purged part of a report's period: what was removed up to which day, by the purge of which day.
struct PurgedPart {
    std::string what; // "Documents", or the kind's documents when another kind asked for has another cut-off
    PurgeCutOff cutOff;
};

// The purged parts of a period from `from` (yyyymmdd; blank: from the first document) over
// documents of `kinds`: one for each cut-off on or after `from`, the kinds of one cut-off together.
std::vector<PurgedPart> PurgedParts(std::initializer_list<PurgedDocuments> kinds, std::string_view from);

// The report line that says so: "# 1Documents dated to 30-06-2027 were removed by the purge of
// 01-08-2027: this report shows only those kept."
std::string PurgedPartLine(const PurgedPart& part);

// The lines a report over documents of `kinds` from `from` starts its body with: one per purged
// part; none when no purge reached into the period.
std::vector<std::string> PurgedPeriodLines(std::initializer_list<PurgedDocuments> kinds,
                                           std::string_view from);

} // namespace core
