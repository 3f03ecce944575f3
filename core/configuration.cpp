/*
 * Reads and writes single fixed-length records of config1, opening the file for each call and
 * closing it after.
 */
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

void WriteConfigRecord(long recordNo, std::string_view record) {
    OpenDataFile("config1", kScratchFile, kConfigRecordLength);
    if (!IsFileOpen(kScratchFile)) return;
    // Writing record 2 to an empty file finds length 0 below 256 and writes a blank record 1
    // first; a partly held record keeps its bytes.
    for (long before = 1; before < recordNo; ++before)
        if (FileLength(kScratchFile) < before * kConfigRecordLength)
            WriteFileRecord(kScratchFile, before, ReadTextRecord(kScratchFile, before));
    // Cut or padded to exactly 256.
    std::string whole(record.substr(0, kConfigRecordLength));
    whole.resize(kConfigRecordLength, ' ');
    WriteFileRecord(kScratchFile, recordNo, whole);
    CloseFile(kScratchFile);
}

} // namespace core
