#include "configuration_saves.h"

#include <utility>

#include "core/configuration.h"
#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/record_merge.h"
#include "core/run_state.h"
#include "core/update_lock.h"
#include "records/config1.h"

namespace supervisor {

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
    std::string written = core::MergeEdits(records::DocumentLayout, loaded2, record2, *fresh);
    written.resize(static_cast<size_t>(records::DocumentLayout.recordWidth()), ' ');
    for (const char* kept : {"Reserved2A", "OverLimitPctSmall", "OverLimitPctLarge", "Reserved2B"})
        records::DocumentLayout.set(written, kept, records::DocumentLayout.get(*fresh, kept));
    core::WriteConfigRecord(2, written);
    core::ConfigRecord2 = std::move(written);
}

} // namespace supervisor
