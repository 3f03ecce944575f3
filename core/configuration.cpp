#include "configuration.h"

#include "core/numbered_files.h"

namespace core {
namespace {

constexpr int kScratchFile = 1;

} // namespace

std::optional<std::string> ReadConfigRecord(long recordNo) {
    OpenDataFile("config1", kScratchFile, kConfigRecordLength);
    if (!IsFileOpen(kScratchFile)) return std::nullopt;
    std::string record = ReadTextRecord(kScratchFile, recordNo);
    CloseFile(kScratchFile);
    return record;
}

} // namespace core
