/*
 * Keeps the purge cut-offs in a small fixed-width file and words them for reports. Nothing is
 * cached: each question reads the whole file into a map, and recording a purge changes one entry
 * of that map and writes the whole file again. For a report, PurgedParts picks and groups the
 * cut-offs that reach into its period, and PurgedPeriodLines turns each group into a line.
 */
#include "purge_cut_offs.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <utility>

#include "dates.h"
#include "numbered_files.h"
#include "platform/table/folder_files.h"
#include "platform/table/resolve_data_file.h"
#include "run_failures.h"
#include "run_state.h"

namespace core {
namespace {

constexpr const char* kFileName = "Purged.dat";
constexpr int kFileNumber = 1;
constexpr size_t kDateWidth = 8;
// This is also the step from one record to the next when reading, so it must match the bytes
// RecordPurge puts together for a kind.
constexpr size_t kRecordWidth = 1 + 2 * kDateWidth + 2;
constexpr PurgedDocuments kKinds[] = {PurgedDocuments::Customer, PurgedDocuments::SupplierInvoices,
                                      PurgedDocuments::Supplier};

std::string FilePath() {
    return table::ResolveDataFile(DataFolder, kFileName);
}

bool IsDate(std::string_view text) {
    return text.size() == kDateWidth &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Every kind's cut-off the file holds; a record that is not one of ours is passed over.
std::map<PurgedDocuments, PurgeCutOff> ReadCutOffs() {
    std::map<PurgedDocuments, PurgeCutOff> cutOffs;
    std::string bytes;
    // When no bytes come back the map stays empty, which callers treat as no purge recorded.
    table::ReadWholeFile(FilePath(), bytes);
    // A tail shorter than a record is ignored: of 45 bytes, the records at 0 and 19 are read, and
    // the loop stops at 38 because 57 is past the end.
    for (size_t at = 0; at + kRecordWidth <= bytes.size(); at += kRecordWidth) {
        const std::string_view record = std::string_view(bytes).substr(at, kRecordWidth);
        const std::string_view cutOff = record.substr(1, kDateWidth),
                               purgedOn = record.substr(1 + kDateWidth, kDateWidth);
        // If a kind occurs twice, the later valid record replaces the earlier one.
        for (PurgedDocuments kind : kKinds)
            if (record[0] == static_cast<char>(kind) && IsDate(cutOff) && IsDate(purgedOn))
                cutOffs[kind] = {std::string(cutOff), std::string(purgedOn)};
    }
    return cutOffs;
}

std::string KindsDocuments(PurgedDocuments kind) {
    switch (kind) {
    case PurgedDocuments::Customer:
        return "Customer invoices, adjustments and receipts";
    case PurgedDocuments::SupplierInvoices:
        return "Supplier invoices";
    case PurgedDocuments::Supplier:
        return "Supplier adjustments, payments and expenses";
    }
    return "Documents";
}

} // namespace

PurgeCutOff LastPurge(PurgedDocuments kind) {
    const auto cutOffs = ReadCutOffs();
    const auto it = cutOffs.find(kind);
    return it == cutOffs.end() ? PurgeCutOff{} : it->second;
}

void RecordPurge(PurgedDocuments kind, std::string_view cutOff, std::string_view purgedOn) {
    auto cutOffs = ReadCutOffs();
    // Creates an empty entry for a kind not recorded so far. The empty cut-off then skips the
    // comparison below, so a first purge is recorded whatever its date.
    PurgeCutOff& recorded = cutOffs[kind];
    // Dates as yyyymmdd text sort in calendar order. With 20270630 recorded, a purge up to
    // 20270331 returns here and the file is not touched.
    if (!recorded.cutOff.empty() && std::string_view(recorded.cutOff) >= cutOff) return;
    recorded = {std::string(cutOff), std::string(purgedOn)};
    // Kinds are only ever added or moved on, so the file never shrinks and is written in one go.
    std::string bytes;
    for (PurgedDocuments k : kKinds)
        if (const auto it = cutOffs.find(k); it != cutOffs.end() && !it->second.cutOff.empty())
            bytes += static_cast<char>(k) + it->second.cutOff + it->second.purgedOn + "\r\n";
    // The record length is the size of the whole content, so all kinds go out as record 1: two
    // kinds make one record of 38 bytes.
    if (!OpenRandomFile(kFileNumber, FilePath(), static_cast<int>(bytes.size()))) {
        const int error = errno; // before the path is resolved again
        EndAfterFailure(std::string("Could Not Open ") + kFileName + FileFailureCause(FilePath(), error));
        return;
    }
    WriteFileRecord(kFileNumber, 1, bytes);
    CloseFile(kFileNumber);
}

std::vector<PurgedPart> PurgedParts(std::initializer_list<PurgedDocuments> kinds, std::string_view from) {
    const auto cutOffs = ReadCutOffs();
    // The kinds of each cut-off reached, in the order asked.
    std::vector<std::pair<PurgeCutOff, std::vector<PurgedDocuments>>> reached;
    for (PurgedDocuments kind : kinds) {
        const auto it = cutOffs.find(kind);
        // A cut-off on the first day of the period still counts: 20270630 is reached from 20270630
        // but not from 20270701. A blank start sorts before any date, so each recorded cut-off is
        // reached.
        if (it == cutOffs.end() || from > std::string_view(it->second.cutOff)) continue;
        // Both dates must agree for kinds to share a part, since the report line names both.
        auto same = std::find_if(reached.begin(), reached.end(), [&](const auto& r) {
            return r.first.cutOff == it->second.cutOff && r.first.purgedOn == it->second.purgedOn;
        });
        if (same == reached.end())
            reached.push_back({it->second, {kind}});
        else
            same->second.push_back(kind);
    }
    std::vector<PurgedPart> parts;
    // A kind is named only when it stands alone in its part and others were asked for. Asking for
    // Customer and Supplier with different cut-offs gives two named parts; with the same dates it
    // gives one part called "Documents".
    for (const auto& [cutOff, reachedKinds] : reached)
        parts.push_back({reachedKinds.size() == 1 && kinds.size() > 1 ? KindsDocuments(reachedKinds.front())
                                                                      : "Documents",
                         cutOff});
    return parts;
}

std::string PurgedPartLine(const PurgedPart& part) {
    return "# 1" + part.what + " dated to " + DateToDisplay(part.cutOff.cutOff) +
           " were removed by the purge of " + DateToDisplay(part.cutOff.purgedOn) +
           ": this report shows only those kept.";
}

std::vector<std::string> PurgedPeriodLines(std::initializer_list<PurgedDocuments> kinds,
                                           std::string_view from) {
    std::vector<std::string> lines;
    for (const PurgedPart& part : PurgedParts(kinds, from))
        lines.push_back(PurgedPartLine(part));
    return lines;
}

} // namespace core
