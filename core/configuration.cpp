#include "configuration.h"

#include <algorithm>

#include "core/numbered_files.h"

namespace core {
namespace {

constexpr int kScratchFile = 1;

} // namespace

std::optional<std::string> ReadConfigRecord(long recordNo) {
    OpenDataFile("config1", kScratchFile, kConfigRecordLength);
    if (!IsFileOpen(kScratchFile)) return std::nullopt;
    std::string record = ReadFileRecord(kScratchFile, recordNo);
    const long held = FileLength(kScratchFile) - (recordNo - 1) * kConfigRecordLength;
    CloseFile(kScratchFile);
    const size_t kept = static_cast<size_t>(std::clamp<long>(held, 0, kConfigRecordLength));
    record.replace(kept, record.size() - kept, record.size() - kept, ' ');
    return record;
}

} // namespace core
