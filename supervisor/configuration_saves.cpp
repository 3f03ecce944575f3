#include "configuration_saves.h"

#include <utility>
#include <vector>

#include "core/configuration.h"
#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/record_merge.h"
#include "core/run_state.h"
#include "core/update_lock.h"
#include "records/config1.h"

namespace supervisor {

namespace {

// Record 2 with each of the sixteen heading items a field of its own in each of the three fields
// that place them (whether it prints, its column, its line), so that a save merges the items one
// by one, as it merges the other fields: two desks each changing an item keep both.
const records::Layout& DocumentLayoutByItem() {
    static const records::Layout byItem = [] {
        std::vector<records::FieldSpec> fields;
        for (const records::Field& f : records::DocumentLayout.fields()) {
            const int perItem = f.length / records::kHeadingItems;
            if (f.name != "HeadingShow" && f.name != "HeadingAlign" && f.name != "HeadingRow") {
                fields.push_back({f.name, f.type, f.length, f.decimals});
                continue;
            }
            for (int k = 0; k < records::kHeadingItems; ++k)
                fields.push_back({f.name + std::to_string(k + 1), f.type, perItem, 0});
        }
        return records::Layout(records::DocumentLayout.name(), fields, false);
    }();
    return byItem;
}

} // namespace

bool WriteStartingCounters(std::array<std::int32_t, kStartingNumbers>& counters,
                           const std::array<std::int32_t, kStartingNumbers>& shown) {
    core::LockUpdates();
    core::OpenDataFile("Number", kNumberFile, kCounterLength);
    const bool opened = core::IsFileOpen(kNumberFile);
    if (opened) {
        for (size_t i = 0; i < counters.size(); ++i) {
            const long record = static_cast<long>(i) + 1;
            if (counters[i] == shown[i]) counters[i] = core::ReadFileLong(kNumberFile, record);
            core::WriteFileLong(kNumberFile, record, counters[i]);
        }
        core::CloseFile(kNumberFile);
    }
    core::CloseFile(core::kUpdateLockFile);
    return opened;
}

void SaveBusinessConfiguration(const std::string& loaded1, const std::string& record1,
                               Tolerance overLimitSmall, Tolerance overLimitLarge) {
    core::LockUpdates();
    auto fresh1 = core::ReadConfigRecord(1);
    auto fresh2 = core::ReadConfigRecord(2);
    if (fresh1 && fresh2) {
        std::string written1 = core::MergeEdits(records::BusinessDetails, loaded1, record1, *fresh1);
        for (const char* untouched : {"Reserved", "Spare"})
            records::BusinessDetails.set(written1, untouched, records::BusinessDetails.get(*fresh1, untouched));
        std::string written2 = *fresh2;
        for (const auto& [field, tolerance] : {std::pair{"OverLimitPctSmall", overLimitSmall},
                                               std::pair{"OverLimitPctLarge", overLimitLarge}}) {
            const std::string typed = core::PadRight(tolerance.typed, 2);
            if (typed != core::PadRight(tolerance.shown, 2))
                records::DocumentLayout.set(written2, field, typed);
        }
        core::WriteConfigRecord(1, written1);
        core::WriteConfigRecord(2, written2);
        core::ConfigRecord1 = std::move(written1);
        core::ConfigRecord2 = std::move(written2);
    }
    core::CloseFile(core::kUpdateLockFile);
}

void SaveDocumentLayout(const std::string& loaded2, const std::string& record2) {
    // The tolerances belong to the other editor, the reserved bytes to nobody: take them as the
    // file holds them now, under the lock, so that a business configuration saved at another desk
    // at this moment keeps its tolerances; so does every field this editor left as it showed it.
    core::UpdateLockHold lock;
    auto fresh = core::ReadConfigRecord(2);
    if (!fresh) return;
    std::string written = core::MergeEdits(DocumentLayoutByItem(), loaded2, record2, *fresh);
    written.resize(static_cast<size_t>(records::DocumentLayout.recordWidth()), ' ');
    for (const char* kept : {"Reserved2A", "OverLimitPctSmall", "OverLimitPctLarge", "Reserved2B"})
        records::DocumentLayout.set(written, kept, records::DocumentLayout.get(*fresh, kept));
    core::WriteConfigRecord(2, written);
    core::ConfigRecord2 = std::move(written);
}

} // namespace supervisor
