#include "report_settings.h"

#include "formats.h"
#include "numbered_files.h"
#include "update_lock.h"

namespace core {
namespace {
constexpr int kSettingsFile = 3;
} // namespace

std::string ReadReportSettings(long recordNo) {
    OpenDataFile("config2", kSettingsFile, kReportSettingsLength);
    if (!IsFileOpen(kSettingsFile)) return std::string(kReportSettingsLength, ' ');
    std::string record = ReadTextRecord(kSettingsFile, recordNo);
    CloseFile(kSettingsFile);
    return PadRight(record, kReportSettingsLength);
}

void WriteReportSettings(long recordNo, std::string_view settings) {
    UpdateLockHold lock;
    OpenDataFile("config2", kSettingsFile, kReportSettingsLength);
    if (!IsFileOpen(kSettingsFile)) return;
    // Records the file does not reach yet are written as blanks (what they read as), so that the
    // file never holds zero bytes where a form expects text.
    const long whole = FileLength(kSettingsFile) / kReportSettingsLength;
    for (long r = whole + 1; r < recordNo; ++r)
        WriteFileRecord(kSettingsFile, r, ReadTextRecord(kSettingsFile, r));
    WriteFileRecord(kSettingsFile, recordNo, PadRight(settings, kReportSettingsLength));
    CloseFile(kSettingsFile);
}

std::string StoredSettingText(std::string_view field) {
    return TrimRight(field.substr(0, field.find('\0')));
}

} // namespace core
